// The events of applications stored with 8-bit strings, made UTF-16 as
// the engine holds them: every record copied in chain order, the strings
// of the layouts that hold them converted with the application's code
// page, sizes recomputed, and group references (code 39) aimed again at
// the groups they aimed at. The source is read as checked_walk.h checks
// it; the result is what ValidateEvents then judges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runner/frames/frame_record.h"

namespace qvx::player {

// The widened copy of a stored chain: the chain, its 16-bit 0, then 2
// bytes, in a new block of the library's heap. 0; kErrorFile when the
// stored chain does not hold together or a record would grow past what
// its size word can say; kErrorNotEnoughMemory.
std::int32_t WidenEvents(std::span<const std::byte> stored, std::uint32_t codePage, std::byte*& widened,
                         std::uint32_t& widenedSize);

// Replaces the frame's event buffer, whose first `storedSize` bytes hold
// the stored chain, by its widened copy; nothing changes on failure.
std::int32_t WidenEventStrings(FrameRecord& frame, std::uint32_t storedSize, std::uint32_t codePage);

}  // namespace qvx::player
