// Where the optional parts of an object lie in its record: each present
// part follows the previous one from the end of ObjectHeader, in the order
// motion, movement, animation, sprite, values. Creation writes these
// offsets into the record, and every later reader takes them from there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/object_parts.h"

namespace qvx::player {

struct ObjectPartsLayout {
  std::size_t motion = 0;  // 0: no part
  std::size_t movement = 0;
  std::size_t animation = 0;
  std::size_t sprite = 0;
  std::size_t values = 0;
  std::size_t end = 0;  // the first byte after the parts
};

// The layout for the object flags on the target being built; on the release
// target it is the stored one (an active object's parts at 0x130, 0x1CE,
// 0x21E and 0x242, 752 bytes in all).
constexpr ObjectPartsLayout PartsLayoutOf(std::uint32_t flags) {
  ObjectPartsLayout layout;
  std::size_t offset = sizeof(ObjectHeader);
  if (flags & kObjectHasMotion) {
    layout.motion = offset;
    offset += sizeof(ObjectMotion);
  }
  if (flags & kObjectHasMovement) {
    layout.movement = offset;
    offset += kObjectMovementBytes;
  }
  if (flags & kObjectHasAnimations) {
    layout.animation = offset;
    offset += kObjectAnimationBytes;
  }
  if (flags & kObjectHasSprite) {
    layout.sprite = offset;
    offset += sizeof(ObjectSprite);
  }
  if (flags & kObjectHasValues) {
    layout.values = offset;
    offset += sizeof(ObjectValues);
  }
  layout.end = offset;
  return layout;
}

// The object flags a definition's properties ask for; 0 when the block is
// too short to hold them.
std::uint32_t ObjectFlagsOf(const std::uint8_t* properties);

// Every part an object can have: the layout of an active object.
inline constexpr std::uint32_t kAllObjectParts = kObjectHasMotion | kObjectHasValues;

#if defined(__i386__)
static_assert(PartsLayoutOf(kAllObjectParts).motion == 0xB8);
static_assert(PartsLayoutOf(kAllObjectParts).movement == 0x130);
static_assert(PartsLayoutOf(kAllObjectParts).animation == 0x1CE);
static_assert(PartsLayoutOf(kAllObjectParts).sprite == 0x21E);
static_assert(PartsLayoutOf(kAllObjectParts).values == 0x242);
static_assert(PartsLayoutOf(kAllObjectParts).end == 752);
// Without a sprite the values move up to where the sprite would be.
static_assert(PartsLayoutOf(0x130).values == 0x21E);
static_assert(PartsLayoutOf(0x130).end == 0x21E + 174);
// A sprite alone follows the motion part directly.
static_assert(PartsLayoutOf(0x200).sprite == 0x130);
static_assert(PartsLayoutOf(0x100).values == 0xB8);
#endif

// The release layout and the plug-ins' rule for their own fields agree.
static_assert(PartsLayoutOf(kAllObjectParts).end <= ExtensionOwnFieldsOffset(kAllObjectParts));
static_assert(PartsLayoutOf(0x911).end <= ExtensionOwnFieldsOffset(0x911));

}  // namespace qvx::player
