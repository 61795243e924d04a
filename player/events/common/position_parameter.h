// Position parameters of actions (codes 9, 16, 18, 21 and the first 22
// bytes of a shot): a point given absolutely, or relative to a parent
// object, by an offset or by a distance in a direction relative to the
// parent's, from its hot spot or its action point.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Request flags.
inline constexpr std::uint32_t kPositionWantsDirection = 0x01;
inline constexpr std::uint32_t kPositionInActivityArea = 0x02;

// The bytes of a position block, as a shot's data begins with one.
inline constexpr std::size_t kPositionBlockSize = 22;

struct PositionRead {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t direction = -1;  // -1: none
  bool repeat = false;          // the parent has more objects for another pass
  std::int32_t layer = -1;
};

// Reads the block of `size` bytes (the parameter's data); false when it is
// too short, the parent has no object, or (with kPositionInActivityArea)
// the point lies outside the activity rectangle.
bool ReadPositionParameter(RunHeader& header, const std::byte* data, std::size_t size, std::uint32_t request,
                           PositionRead& out);
// The same for a whole parameter, its head first.
bool ReadPositionParameterOf(RunHeader& header, const std::byte* parameter, std::uint32_t request, PositionRead& out);

// The position of a position parameter (code 16) packed as y << 16 | x
// (low 16 bits), for extension routines; 0 when it reads nothing.
std::int32_t ReadPackedPosition(RunHeader& header, const std::byte* parameter);

}  // namespace qvx::player
