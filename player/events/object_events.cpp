/*
 * Answers objects when there are no event lists: the table is null, and raising a condition just
 * records its code.
 */
#include "events/object_events.h"

#include "runner/run_header_state.h"

namespace qvx::player {

const std::int32_t* EventListTableOf(RunHeader&, const ObjectInfo&) { return nullptr; }

void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) {
  // Condition -2 on kind 2 gives 0xFFFE0002. The 16-bit cast keeps a negative kind from filling
  // the condition's half with ones.
  header.state->eventCode = static_cast<std::int32_t>(static_cast<std::uint32_t>(condition) << 16 |
                                                      static_cast<std::uint16_t>(object.kind));
}

}  // namespace qvx::player
