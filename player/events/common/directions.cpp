/*
 * Turns vectors and masks into one of 32 directions, and pairs of points into degrees. A vector's
 * slope is matched in integers against a table for one quarter, and the result is mirrored into
 * the others. Drawing from a mask can advance the run header's seed, which changes later draws;
 * the other two functions depend on their arguments alone.
 */
#include "events/common/directions.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace qvx::player {

namespace {

struct Threshold {
  std::int64_t ratio;
  std::int32_t direction;
};
// From steep to flat, in the lower-right quarter.
constexpr std::array<Threshold, 9> kThresholds = {{{2599, 0},
                                                   {844, 31},
                                                   {479, 30},
                                                   {312, 29},
                                                   {210, 28},
                                                   {137, 27},
                                                   {78, 26},
                                                   {25, 25},
                                                   {0, 24}}};

std::uint16_t StepSeed(RunHeader& header) {
  header.randomSeed = static_cast<std::uint16_t>(header.randomSeed * 31415u + 1u);
  return header.randomSeed;
}

}  // namespace

std::int32_t DirectionFromVector(std::int64_t dx, std::int64_t dy) {
  if (dx == 0) return dy >= 0 ? 24 : 8;
  if (dy == 0) return dx >= 0 ? 0 : 16;
  // For (100, 100) the ratio is 256; the first threshold not above it is 210, so the direction is
  // 28. For (-100, -100) the vertical mirror makes that 4 and the horizontal one 12.
  const std::int64_t ratio = std::llabs(dx) * 256 / std::llabs(dy);
  std::int32_t direction = 24;
  for (const Threshold& threshold : kThresholds) {
    if (threshold.ratio <= ratio) {
      direction = threshold.direction;
      break;
    }
  }
  if (dy < 0) direction = (32 - direction) & 31;
  if (dx < 0) direction = (16 - direction) & 31;
  return direction;
}

std::int32_t PickDirectionFromMask(RunHeader& header, std::uint32_t mask) {
  // The top five of the seed's 16 bits give 0 to 31.
  if (mask == 0 || mask == 0xFFFFFFFFu) return StepSeed(header) >> 11;
  const int bits = std::popcount(mask);
  if (bits == 1) return std::countr_zero(mask);
  // Scales the seed to a rank below the bit count: seed 40000 with 3 bits gives 120000 >> 16 = 1,
  // the second set bit from the bottom.
  std::int32_t n = static_cast<std::int32_t>((std::uint32_t{StepSeed(header)} * static_cast<std::uint32_t>(bits)) >> 16);
  for (std::int32_t bit = 0; bit < 32; ++bit) {
    if ((mask >> bit & 1u) && n-- == 0) return bit;
  }
  return 0;
}

float DegreesToward(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY) {
  // The differences in 64 bits: far points would overflow 32.
  const auto dy = static_cast<float>(std::int64_t{fromY} - toY);
  const auto dx = static_cast<float>(std::int64_t{toX} - fromX);
  return std::atan2(dy, dx) * 180.0f / 3.1415927f;
}

}  // namespace qvx::player
