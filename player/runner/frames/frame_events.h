// A frame's events chunk: a walk of 4-byte markers, each opening a block.
// The events header ("ER>>") goes into the frame record; the event groups
// ("ERes" sizes the buffer, "ERev" blocks bring them one after the other,
// "<<ER" closes the chain) are kept as stored, widened for an application
// with 8-bit strings, and validated before anything walks them.
#pragma once

#include <cstdint>
#include <span>

#include "qvx/application_record.h"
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
// ends before the end marker, kErrorFile for a buffer larger than the body,
// event blocks before it or beyond it, or events the validator refuses
// (events/records/event_validation.h), or kErrorNotEnoughMemory.
std::int32_t ReadFrameEvents(const ApplicationRecord& application, FrameRecord& frame,
                             std::span<const std::uint8_t> body);

}  // namespace qvx::player
