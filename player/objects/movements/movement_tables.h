// The tables every movement shares: the 32 directions' unit vectors, the
// directions of the player control bits, and the per-cycle amounts of the
// acceleration and deceleration values.
#pragma once

#include <array>
#include <cstdint>

namespace qvx::player {

inline constexpr std::int32_t kDirections = 32;

// 256 x the cosine and minus 256 x the sine of direction d (11.25 degrees
// a step counter-clockwise, screen y down), truncated.
inline constexpr std::array<std::int16_t, kDirections> kDirectionX = {
    256, 251, 236, 212, 181, 142, 97, 49, 0, -49, -97, -142, -181, -212, -236, -251,
    -256, -251, -236, -212, -181, -142, -97, -49, 0, 49, 97, 142, 181, 212, 236, 251};
inline constexpr std::array<std::int16_t, kDirections> kDirectionY = {
    0, -49, -97, -142, -181, -212, -236, -251, -256, -251, -236, -212, -181, -142, -97, -49,
    0, 49, 97, 142, 181, 212, 236, 251, 256, 251, 236, 212, 181, 142, 97, 49};

// The 64-bit step of direction d for one 1/256-pixel unit of distance, in
// 2^-32 pixel.
constexpr std::int64_t DirectionStepX(std::int32_t direction) {
  return std::int64_t{kDirectionX[static_cast<std::uint32_t>(direction) % kDirections]} * 65536;
}
constexpr std::int64_t DirectionStepY(std::int32_t direction) {
  return std::int64_t{kDirectionY[static_cast<std::uint32_t>(direction) % kDirections]} * 65536;
}

// The direction of a player's four direction bits (up, down, left, right);
// -1 where they give none.
inline constexpr std::array<std::int8_t, 16> kControlDirections = {-1, 8,  24, -1, 16, 12, 20, 16,
                                                                   0,  4,  28, 0,  -1, 8,  24, -1};
constexpr std::int32_t DirectionOfControls(std::uint8_t controls) { return kControlDirections[controls & 0x0F]; }

// 1/256 pixel per cycle of acceleration or deceleration values 0 to 100
// (81 is stored larger than 82); larger values are taken x 256.
std::int32_t PerCycleAmount(std::int32_t value);

}  // namespace qvx::player
