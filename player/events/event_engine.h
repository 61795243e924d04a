// What the rest of the program asks of the event engine: the storyboard's,
// the player object's and the objects' triggered conditions, the lists
// evaluated every game cycle, the strings freed after every frame cycle,
// the lists made and given back as frames start and end, and the window
// procedures' cancellable commands and input. The engine in force by default is
// events/frame_event_engine.h, which prepares and evaluates no lists yet;
// tests put their own in place to see what the run raises.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "events/object_info.h"
#include "qvx/application_record.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// Event codes: the condition's number in the high 16 bits, the object kind
// in the low ones.
inline constexpr std::uint32_t kFrameEndRequested = 0xFFFEFFFD;  // storyboard condition -2
inline constexpr std::uint32_t kApplicationEnding = 0xFFFCFFFD;  // storyboard condition -4
inline constexpr std::uint32_t kPauseEndedByJoystick = 0xFFF8FFFD;  // storyboard condition -8
inline constexpr std::uint32_t kPlayerControlChanged = 0xFFFCFFF9;  // player object condition -4

class EventEngine {
 public:
  virtual ~EventEngine() = default;

  // Evaluates the triggered condition's list with trigger argument 1.
  virtual void RaiseStoryboardEvent(RunHeader& header, std::uint32_t code) = 0;
  // Evaluates the player object's control-change list with the argument;
  // the run header holds the control-event context.
  virtual void RaiseControlEvent(RunHeader& header, std::int32_t argument) = 0;
  // The game cycle's pass: the event loop, the timers, the every-cycle
  // list (not while the frame fades in) and the deferred events.
  virtual void RunCycleEvents(RunHeader& header) = 0;
  // The strings that expressions and services made during the cycle.
  virtual void FreeTemporaryStrings(RunHeader& header) = 0;

  // At frame entry, before the play-field planes are made: what the
  // frame's events ask of the run (the collision kinds among it).
  virtual void ScanEventsForFrameOptions(ApplicationRecord& application, FrameRecord& frame) = 0;
  // The run's event lists, built once its objects exist; 0, or an error
  // number. Sets the frame's eventsPrepared when there are lists.
  virtual std::int16_t PrepareFrameEvents(RunHeader& header) = 0;
  // Gives the lists back and clears the frame's eventsPrepared.
  virtual void FreeEventLists(RunHeader& header) = 0;
  // Before a restart: the lists are kept, their run-time state is not.
  virtual void ResetPreparedEvents(RunHeader& header) = 0;

  // Objects: the table of their definition's event lists (entry n: the
  // offset of the list of condition -n, 0 none; null while the frame has
  // no trigger tables), and one of their conditions raised: the current
  // event code becomes (condition << 16) | the object's kind, then the
  // object's list of that (negative) condition is evaluated.
  virtual const std::int32_t* EventListTableOf(RunHeader& header, const ObjectInfo& info) = 0;
  virtual void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) = 0;

  // The window procedures' menu command and close request, whose actions
  // may cancel them (true). Nothing while the frame has no prepared events
  // or is paused.
  virtual bool RaiseMenuCommandEvent(std::uint16_t command, std::uint16_t value) = 0;
  virtual bool RaiseCloseRequestEvent() = 0;
  // The window procedures' input, on the current application's frame: a
  // key pressed (its virtual-key code; a paused frame may resume), a mouse
  // button (the message, WM_LBUTTONDOWN to WM_MBUTTONDBLCLK; its point is
  // the frame window's cursor), the wheel (the message's first parameter),
  // files dropped (the drop handle, which the caller keeps), and any mouse
  // movement or key, which clears the inactivity time.
  virtual void RaiseKeyPressedEvent(std::uint32_t key) = 0;
  virtual void RaiseMouseClickEvents(UINT message) = 0;
  virtual void RaiseMouseWheelEvent(WPARAM wheel) = 0;
  virtual void RaiseFilesDroppedEvent(HDROP files) = 0;
  virtual void ResetInactivityCounter() = 0;
};

// The engine of a frame without event lists: nothing is triggered, nothing
// waits and nothing is cancelled; a raised object condition only leaves its
// event code, as the engine's conditions will read it. The default engine
// and tests derive from it to see or change one call.
class EventsWithoutLists : public EventEngine {
 public:
  void RaiseStoryboardEvent(RunHeader&, std::uint32_t) override {}
  void RaiseControlEvent(RunHeader&, std::int32_t) override {}
  void RunCycleEvents(RunHeader&) override {}
  void FreeTemporaryStrings(RunHeader&) override {}
  void ScanEventsForFrameOptions(ApplicationRecord&, FrameRecord&) override {}
  std::int16_t PrepareFrameEvents(RunHeader&) override { return 0; }
  void FreeEventLists(RunHeader&) override {}
  void ResetPreparedEvents(RunHeader&) override {}
  const std::int32_t* EventListTableOf(RunHeader&, const ObjectInfo&) override { return nullptr; }
  void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) override;
  bool RaiseMenuCommandEvent(std::uint16_t, std::uint16_t) override { return false; }
  bool RaiseCloseRequestEvent() override { return false; }
  void RaiseKeyPressedEvent(std::uint32_t) override {}
  void RaiseMouseClickEvents(UINT) override {}
  void RaiseMouseWheelEvent(WPARAM) override {}
  void RaiseFilesDroppedEvent(HDROP) override {}
  void ResetInactivityCounter() override {}
};

EventEngine& Events();

// Puts another engine in force until it goes out of scope.
class ScopedEventEngine {
 public:
  explicit ScopedEventEngine(EventEngine& engine);
  ~ScopedEventEngine();
  ScopedEventEngine(const ScopedEventEngine&) = delete;
  ScopedEventEngine& operator=(const ScopedEventEngine&) = delete;

 private:
  EventEngine* previous_;
};

}  // namespace qvx::player
