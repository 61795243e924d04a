// The movement list of a definition's property block: an i32 count, then
// 16-byte entries {name offset, identifier, record offset, record size},
// offsets from the list's start. Every count, entry and record is checked
// against the block, which is read data.
#pragma once

#include <cstdint>

#include "objects/movements/movement_types.h"

namespace qvx::player {

struct MovementListEntry {
  MovementRecord record;
  std::uint32_t nameOffset;  // from the list start
  std::uint32_t identifier;
};

// The number of movements whose entries lie inside the block (0 without
// a list).
std::int32_t MovementCount(const std::uint8_t* properties);
// Entry n, when it and its record (of at least the 12-byte header) lie
// inside the block.
bool FindMovement(const std::uint8_t* properties, std::int32_t n, MovementListEntry& entry);

// The record header.
inline constexpr std::uint32_t kMovementHeaderSize = 12;
inline constexpr std::size_t kMovementPlayer = 0;
inline constexpr std::size_t kMovementType = 2;
inline constexpr std::size_t kMovementMovingAtStart = 4;
inline constexpr std::size_t kMovementOptions = 5;
inline constexpr std::size_t kMovementInitialDirections = 8;
// Type 14: the CMovementPlugin the runtime stores at load, and where the
// plug-in's own data starts.
inline constexpr std::size_t kMovementPluginObject = 12;
inline constexpr std::uint32_t kMovementPluginData = 26;
// Option bit 0: collisions are backed off precisely.
inline constexpr std::uint8_t kMovementBacksOffPrecisely = 0x01;

}  // namespace qvx::player
