/*
 * Reduces a box to the set of play-area sides it crosses; the object form first turns a hot-spot
 * position into a box and passes that on.
 */
#include "objects/movements/play_area.h"

#include "runner/header/run_header_state.h"

namespace qvx::player {

std::int32_t PlayAreaWidth(const RunHeader& header) { return header.state->virtualWidth; }

std::int32_t PlayAreaHeight(const RunHeader& header) { return header.state->virtualHeight; }

std::uint32_t GetOutOfPlayAreaFlags(const RunHeader& header, std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom) {
  std::uint32_t sides = 0;
  if (left < 0) sides |= kSideLeft;
  if (right > PlayAreaWidth(header)) sides |= kSideRight;
  if (top < 0) sides |= kSideTop;
  if (bottom > PlayAreaHeight(header)) sides |= kSideBottom;
  // In a play area 640 wide, left -10 and right 700 give set 3, which the table turns into 0. With
  // the top out too the set is 7, also 0, so the top is dropped as well.
  return kPlayAreaSides[sides];
}

std::uint32_t ObjectOutOfPlayArea(const ObjectHeader& object, std::int32_t x, std::int32_t y) {
  const std::int32_t left = x - object.hotSpotX;
  const std::int32_t top = y - object.hotSpotY;
  return GetOutOfPlayAreaFlags(*object.runHeader, left, top, left + object.width, top + object.height);
}

}  // namespace qvx::player
