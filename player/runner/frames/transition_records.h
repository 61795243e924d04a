// Stored transition records: a frame's fade-in and fade-out and the appear
// and disappear transitions of object definitions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvx::player {

// Offsets from the record's start.
inline constexpr std::size_t kTransitionIdentifierAt = 4;  // u32 handed to the library's creation
inline constexpr std::size_t kTransitionDurationAt = 8;    // u32 milliseconds
inline constexpr std::size_t kTransitionFlagsAt = 12;
inline constexpr std::size_t kTransitionColourAt = 16;     // COLORREF, with kTransitionHasColour
inline constexpr std::size_t kTransitionNameAt = 20;        // u32 offset of the library name
inline constexpr std::size_t kTransitionParametersAt = 24;  // u32 offset, then u32 size
inline constexpr std::size_t kTransitionRecordSize = 32;

inline constexpr std::uint32_t kTransitionHasColour = 0x1;
inline constexpr std::uint32_t kTransitionWideName = 0x2;

// True when the record's fields lie within its `size` bytes: its head, a
// library name terminated inside it (UTF-16 when `wideName`), and its
// parameter block.
bool TransitionRecordFits(const std::uint8_t* record, std::size_t size, bool wideName);

}  // namespace qvx::player
