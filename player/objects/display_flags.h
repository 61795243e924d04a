// The bits that decide how an object lives and is drawn: its object flags, the sprite
// flags the runtime hands the library (the library's own bits and the
// runtime's), and the redraw-list links.
#pragma once

#include <cstdint>

#include "qvx/sprites.h"

namespace qvx::player {

// ObjectHeader::flags.
inline constexpr std::uint32_t kObjectBackground = 0x0002;       // drawn by redrawing the background
inline constexpr std::uint32_t kObjectSavesBackground = 0x0004;  // the runtime saves what lies under it
inline constexpr std::uint32_t kObjectTakesFocus = 0x0040;
inline constexpr std::uint32_t kObjectFocusBits = 0x00C0;  // both: taken back from the focus count
inline constexpr std::uint32_t kObjectOwnBackground = 0x0400;    // the kind saves, restores, discards
inline constexpr std::uint32_t kObjectInRedrawList = 0x1000;     // drawn by the runtime, not the library
inline constexpr std::uint32_t kObjectKeptOutside = 0x2000;      // never destroyed for leaving the area
inline constexpr std::uint32_t kObjectAlwaysActive = 0x4000;     // never deactivated
inline constexpr std::uint32_t kObjectKeepsActivation = 0x8000;  // creation keeps 0x4000 as defined

// Sprite flags the runtime keeps in the library's caller bits.
inline constexpr std::uint32_t kSpriteKeepObject = 0x0004;        // its kill callback frees nothing
inline constexpr std::uint32_t kSpriteTransition = 0x8000;        // drawn by an object's transition
inline constexpr std::uint32_t kSpriteOwnerDrawExtra = 0x800000;  // owner-draw without rectangle collision

// ObjectProperties' second flag word.
inline constexpr std::uint16_t kPropertiesRestoresBackground = 0x0002;
inline constexpr std::uint16_t kPropertiesVisibleAtStart = 0x0008;

// ObjectHeader::redrawLink besides a next object number.
inline constexpr std::int16_t kNotListed = -1;
inline constexpr std::int16_t kSkippedLastPass = -2;
inline constexpr std::int16_t kLastListed = -3;

// The frame layer flags that make a layer's objects visible.
inline constexpr std::uint32_t kLayerVisible = 0x10;
inline constexpr std::uint32_t kLayerHiddenAtRun = 0x20000;

}  // namespace qvx::player
