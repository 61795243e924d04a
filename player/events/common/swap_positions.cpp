#include "events/common/swap_positions.h"

#include <utility>

#include "events/common/common_actions.h"
#include "events/event_state.h"
#include "events/selection/object_lists.h"
#include "objects/movements/object_position.h"
#include "qvx/object_parts.h"
#include "runner/cycle/random_generator.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// The slice holds fixed values: an object destroyed since it was noted,
// or whose slot went to another, is not found again.
ObjectHeader* NotedObject(const RunHeader& header, std::uint32_t fixedValue) {
  ObjectHeader* object = LinkedObject(header, static_cast<std::int16_t>(fixedValue & 0xFFFF));
  if (!object || object->creationNumber == 0 || object->creationNumber != (fixedValue >> 16)) return nullptr;
  return object;
}

void MarkChanged(ObjectHeader& object) {
  if (object.flags & kObjectHasMotion) MotionOf(&object)->changed = 1;
}

// Enough draws for any count of objects to give a second index; the seed's
// cycle gives one within a few steps, so the bound only guards the loop.
constexpr int kMostDraws = 65536;

}  // namespace

void ActionSwapPosition(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  EventState& state = header.state->events;
  // The slice has a slot per object slot of the frame; a group that notes
  // an object twice could fill it, and nothing is written past it.
  if (!state.swapSlice || state.swapSliceUsed >= header.objectCapacity) return;
  *state.swapSliceCursor++ = static_cast<std::uint32_t>(FixedValueOf(*object));
  ++state.swapSliceUsed;
  state.afterActions = SwapGatheredPositions;
}

void SwapGatheredPositions(RunHeader& header) {
  EventState& state = header.state->events;
  state.afterActions = nullptr;
  const std::int32_t count = state.swapSliceUsed;
  const std::uint32_t* slice = state.swapSlice;
  state.swapSliceCursor = state.swapSlice;
  state.swapSliceUsed = 0;
  if (!slice || count < 2) return;
  const std::uint32_t a = NextRandom(header, count);
  std::uint32_t b = NextRandom(header, count);
  for (int draws = 1; b == a && draws < kMostDraws; ++draws) b = NextRandom(header, count);
  if (b == a) b = (a + 1) % static_cast<std::uint32_t>(count);
  ObjectHeader* first = NotedObject(header, slice[a]);
  ObjectHeader* second = NotedObject(header, slice[b]);
  if (!first || !second || first == second) return;
  const std::pair<std::int32_t, std::int32_t> firstAt{first->x, first->y};
  SetObjectPosition(first, second->x, second->y);
  SetObjectPosition(second, firstAt.first, firstAt.second);
  MarkChanged(*first);
  MarkChanged(*second);
}

}  // namespace qvx::player
