// What preparation learns about the objects' encounters: the collision
// partners of each ObjectInfo (the definitions a collision condition pairs
// it with), and from each group's stop and bounce actions, the partners and
// the play-area sides and background the stopped objects react to. Both
// end in one block of the FrameRecord.
#pragma once

#include <cstdint>
#include <vector>

#include "events/event_groups.h"
#include "events/selection/object_lists.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// Stop-and-bounce values with bit 15: event flags of the stopped object.
inline constexpr std::uint16_t kStopBounceFlagsBit = 0x8000;
inline constexpr std::uint16_t kStopBounceBackground = 0x8010;

// The first 16 bits of the record's first parameter: an object's resolved
// reference, or a word such as a side mask; -1 when it has none.
std::int16_t FirstParameterWord(const EventRecordView& record);

class PartnerLists {
 public:
  explicit PartnerLists(RunHeader& header);

  // Adds every ObjectInfo of reference b to the collision partners of every
  // ObjectInfo of reference a.
  void RegisterCollisionPartners(std::int16_t a, std::int16_t b);
  // The pairs a stop or bounce action on the ObjectInfo collects from the
  // conditions of its group.
  void CollectStopBouncePairs(const EventGroupView& group, std::int16_t index);
  // The final lists in one block (null when there are none): each
  // ObjectInfo's collisionPartners and stopBouncePartners, and the event
  // flags its stop-and-bounce values carry. False when no block could be had.
  bool Publish(FrameRecord& frame);

 private:
  RunHeader& header_;
  std::vector<std::vector<QualifierMember>> partners_;  // by ObjectInfo index
  std::vector<std::vector<std::uint16_t>> pairs_;       // numbers, or flags with bit 15
};

}  // namespace qvx::player
