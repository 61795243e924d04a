// The engine in force by default: the frame's events prepared when its run
// starts and evaluated as the game cycle, the objects and the window
// procedures raise them (events/preparation/, events/evaluation/).
#pragma once

#include <cstdint>

#include "events/event_engine.h"

namespace qvx::player {

class FrameEventEngine : public EventsWithoutLists {
 public:
  void RaiseStoryboardEvent(RunHeader& header, std::uint32_t code) override;
  void RaiseControlEvent(RunHeader& header, std::int32_t argument) override;
  void RunCycleEvents(RunHeader& header) override;
  void FreeTemporaryStrings(RunHeader& header) override;
  void ScanEventsForFrameOptions(ApplicationRecord& application, FrameRecord& frame) override;
  std::int16_t PrepareFrameEvents(RunHeader& header) override;
  void FreeEventLists(RunHeader& header) override;
  void ResetPreparedEvents(RunHeader& header) override;
  const std::int32_t* EventListTableOf(RunHeader& header, const ObjectInfo& info) override;
  void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) override;
  bool RaiseMenuCommandEvent(std::uint16_t command, std::uint16_t value) override;
  bool RaiseCloseRequestEvent() override;
  void RaiseKeyPressedEvent(std::uint32_t key) override;
  void RaiseMouseClickEvents(UINT message) override;
  void RaiseMouseWheelEvent(WPARAM wheel) override;
  void RaiseFilesDroppedEvent(HDROP files) override;
  void ResetInactivityCounter() override;
};

}  // namespace qvx::player
