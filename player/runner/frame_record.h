// A loaded frame: what the frame loader reads from the frame's chunks and
// what the frame's run keeps in it. Plug-ins read the first two words (the
// frame's width and height) through the run header; everything else is the
// program's own. Allocated zero-filled per loaded frame. Only the fields that
// running a frame reads so far are here, in the record's order; the frame
// loader adds the others in their places.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct RunHeader;

struct FrameRecord {
  // The frame header as stored.
  std::int32_t width;
  std::int32_t height;
  COLORREF backgroundColour;
  std::uint32_t flags;  // qvx::kFrame* below

  // The frame coordinates shown at the window's top-left corner: where the
  // display starts when the frame's run begins.
  std::int32_t scrollX;
  std::int32_t scrollY;

  // The play area; a right or bottom of -1 leaves that side unlimited.
  RECT virtualRect;

  // From the frame's events header: the size of the object table, the
  // number of object-info entries and of players.
  std::int16_t maximumObjects;
  std::int16_t objectInfoCount;
  std::int16_t players;

  std::int32_t endCode;
  qvx::Bool32 runHeaderExists;
  RunHeader* runHeader;

  // The size of the visible part of the frame.
  std::int32_t displayWidth;
  std::int32_t displayHeight;

  std::uint16_t randomSeed;  // kFrameSeedFromClock: seeded from the clock
};

QVX_ASSERT_OFFSET_I686(FrameRecord, width, 0);
QVX_ASSERT_OFFSET_I686(FrameRecord, height, 4);

namespace qvx {

// FrameRecord::flags read while the frame runs.
inline constexpr std::uint32_t kFrameRecordsInput = 0x4000;

inline constexpr std::uint16_t kFrameSeedFromClock = 0xFFFF;

// A right or bottom of the virtual rectangle that leaves the side open.
inline constexpr std::int32_t kUnlimitedVirtualSide = -1;

}  // namespace qvx
