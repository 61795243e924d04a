// Where an extension's own fields begin in its run data: after ObjectHeader
// and the optional parts that its object flags select, which the runtime
// lays out. The runtime and the plug-ins both place them by this rule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/object_header.h"

namespace qvx {

// ObjectHeader, the object flags that select parts, and the parts' sizes on
// the release target.
inline constexpr std::size_t kObjectHeaderReleaseSize = 184;
inline constexpr std::uint32_t kObjectHasMovement = 0x0010;
inline constexpr std::uint32_t kObjectHasAnimations = 0x0020;
inline constexpr std::uint32_t kObjectHasValues = 0x0100;
inline constexpr std::uint32_t kObjectHasSprite = 0x0200;
inline constexpr std::size_t kObjectMotionSize = 120;
inline constexpr std::size_t kObjectMovementSize = 158;
inline constexpr std::size_t kObjectAnimationSize = 80;
inline constexpr std::size_t kObjectSpriteSize = 36;
inline constexpr std::size_t kObjectValuesSize = 174;

// The bytes of the parts that the flags select, as laid out on the release
// target (ObjectMotion comes with a movement, animations or a sprite).
constexpr std::size_t ObjectPartsSize(std::uint32_t flags) {
  std::size_t size = 0;
  if (flags & (kObjectHasMovement | kObjectHasAnimations | kObjectHasSprite)) size += kObjectMotionSize;
  if (flags & kObjectHasMovement) size += kObjectMovementSize;
  if (flags & kObjectHasAnimations) size += kObjectAnimationSize;
  if (flags & kObjectHasSprite) size += kObjectSpriteSize;
  if (flags & kObjectHasValues) size += kObjectValuesSize;
  return size;
}

// The offset of an extension's first own field (its parameter reader) for an
// object with these flags on the release target: 360, 636 or 672.
constexpr std::size_t ReleaseOwnFieldsOffset(std::uint32_t flags) {
  return (kObjectHeaderReleaseSize + ObjectPartsSize(flags) + 3) / 4 * 4;
}

static_assert(ReleaseOwnFieldsOffset(0x901) == 360);
static_assert(ReleaseOwnFieldsOffset(0x911) == 636);
static_assert(ReleaseOwnFieldsOffset(0x910) == 636);
static_assert(ReleaseOwnFieldsOffset(0xB11) == 672);

// The same on the target being built. The parts hold pointers, so on a
// 64-bit target they get room for every word to double.
constexpr std::size_t ExtensionOwnFieldsOffset(std::uint32_t flags) {
  constexpr std::size_t kWordScale = sizeof(void*) / 4;
  const std::size_t end = sizeof(ObjectHeader) + ObjectPartsSize(flags) * kWordScale;
  return (end + alignof(void*) - 1) / alignof(void*) * alignof(void*);
}

#if defined(__i386__)
static_assert(sizeof(ObjectHeader) == kObjectHeaderReleaseSize);
static_assert(ExtensionOwnFieldsOffset(0x901) == ReleaseOwnFieldsOffset(0x901));
static_assert(ExtensionOwnFieldsOffset(0x911) == ReleaseOwnFieldsOffset(0x911));
static_assert(ExtensionOwnFieldsOffset(0xB11) == ReleaseOwnFieldsOffset(0xB11));
#endif

}  // namespace qvx
