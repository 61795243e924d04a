// The sides of the play area a box sticks out of. A box that sticks out
// on both sides of an axis counts as on neither: it is wider (or taller)
// than the play area, not outside it.
#pragma once

#include <array>
#include <cstdint>

#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Side bits.
inline constexpr std::uint32_t kSideLeft = 0x1;
inline constexpr std::uint32_t kSideRight = 0x2;
inline constexpr std::uint32_t kSideTop = 0x4;
inline constexpr std::uint32_t kSideBottom = 0x8;

// Maps a side set to itself, or to 0 when it holds both sides of an axis.
inline constexpr std::array<std::uint8_t, 16> kPlayAreaSides = {0, 1, 2, 0, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0, 0, 0};

// The play area: the frame's virtual width and height.
std::int32_t PlayAreaWidth(const RunHeader& header);
std::int32_t PlayAreaHeight(const RunHeader& header);

// The sides on which the box (frame coordinates) sticks out: left < 0,
// right > width, top < 0, bottom > height, through the side table.
std::uint32_t GetOutOfPlayAreaFlags(const RunHeader& header, std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom);
// The same for the object's box with its hot spot at (x, y).
std::uint32_t ObjectOutOfPlayArea(const ObjectHeader& object, std::int32_t x, std::int32_t y);

}  // namespace qvx::player
