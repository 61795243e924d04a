// A frame's events chunk: a walk of 4-byte markers, each opening a block.
// The events header ("ER>>") goes into the frame record; the event groups
// ("ERes" sizes them, "ERev" blocks bring them, "<<ER" ends them) are
// walked over and checked, since nothing runs them yet.
#pragma once

#include <cstdint>
#include <span>

#include "runner/frames/frame_record.h"

namespace qvx::player {

inline constexpr std::uint32_t kEventsHeaderMarker = 0x3E3E5245;  // "ER>>"
inline constexpr std::uint32_t kEventsSizeMarker = 0x73655245;    // "ERes"
inline constexpr std::uint32_t kEventsBlockMarker = 0x76655245;   // "ERev"
inline constexpr std::uint32_t kEventsEndMarker = 0x52453C3C;     // "<<ER"

// A frame's object table never has fewer slots than this.
inline constexpr std::int16_t kMinimumFrameObjects = 300;

// Clears the frame's event fields before its chunks are read.
void ResetFrameEventState(FrameRecord& frame);

// Reads the chunk's body into the frame: 0, LibErrorEndOfFile when the body
// ends before the end marker, kErrorFile for event blocks that do not fit
// the size announced, or kErrorNotEnoughMemory.
std::int32_t ReadFrameEvents(FrameRecord& frame, std::span<const std::uint8_t> body);

}  // namespace qvx::player
