// The optional parts of a run-time object that follow ObjectHeader, each
// present when its object flag is set, each directly after the previous one.
// Movement and extension plug-ins read them in place, so their layouts are a
// contract on the release target. The parts after ObjectMotion start at
// 2-byte boundaries there (0x130, 0x1CE, 0x21E, 0x242 in an active object):
// they are packed to 2 and found through the offsets the record keeps
// (0xB8, 0xBC, 0x80), never by constant; take no references to their fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/extension_run_data.h"
#include "qvx/object_header.h"

struct RunValue;
struct Sprite;

// A movement or animation routine of the motion part.
using MotionRoutine = std::int32_t(QVX_STDCALL*)(ObjectHeader* object);

// Directly after ObjectHeader (0xB8) when any of flags 0x10, 0x20, 0x200.
struct ObjectMotion {
  std::int32_t animationOffset;  // of ObjectAnimation in the record, 0 none
  std::int32_t spriteOffset;     // of ObjectSprite in the record, 0 none
  MotionRoutine movementRoutine;
  MotionRoutine animationRoutine;
  std::int32_t player;        // 1 to 4, 0 none
  std::int32_t movementType;  // -1 none
  void* movementInstance;     // a movement plug-in's instance
  Sprite* sprite;             // the library sprite, null none
  std::int32_t animationRequest;
  std::int32_t image;
  float scaleX;
  float scaleY;
  float angle;  // degrees
  std::int32_t direction;  // 0 to 31
  std::int32_t speed;
  std::int32_t minimumSpeed;
  std::int32_t maximumSpeed;
  std::int32_t changed;  // the object must be redisplayed
  std::int32_t checkOnce;
  std::int32_t previousX;  // before the last movement step
  std::int32_t previousY;
  std::int32_t previousImage;
  std::int32_t previousAngle;
  std::int32_t previousDirection;
  std::uint8_t reserved118[0x128 - 0x118];
  void* appearTransition;     // running, null none
  void* disappearTransition;
};

QVX_ASSERT_SIZE_I686(ObjectMotion, 120);
QVX_ASSERT_OFFSET_I686(ObjectMotion, movementRoutine, 0xC0 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, sprite, 0xD4 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, scaleX, 0xE0 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, changed, 0xFC - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, previousDirection, 0x114 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, appearTransition, 0x128 - 0xB8);

#pragma pack(push, 2)

// After the motion part (and the movement and animation parts when
// present) with flag 0x200; its offset is kept in ObjectMotion.
struct ObjectSprite {
  std::int32_t flashInterval;   // ms, 0 not flashing
  std::int32_t flashCountdown;  // ms
  std::int32_t layer;
  std::int32_t zOrder;  // written back when the library sprite is deleted
  std::uint32_t spriteFlags;
  std::uint32_t backgroundColour;
  std::uint32_t ink;  // low 16 bits the effect, bit 28 transparent, bit 29 smoothing
  std::uintptr_t inkParameter;  // for effect 13 the effect object
  std::uint16_t visibility;  // qvx::kVisible*
  std::uint16_t savedFlags;  // low half of the sprite flags as first computed
};

// Last of the parts, with flag 0x100; its offset is kept at 0x80.
struct ObjectValues {
  RunValue* values;  // alterable values
  std::int32_t valueCount;
  std::uint8_t reserved8[96];
  std::uint32_t alterableFlags;
  std::uint8_t reserved108[26];
  wchar_t* strings[10];  // heap strings, null empty
};

#pragma pack(pop)

QVX_ASSERT_SIZE_I686(ObjectSprite, 36);
QVX_ASSERT_OFFSET_I686(ObjectSprite, spriteFlags, 16);
QVX_ASSERT_OFFSET_I686(ObjectSprite, ink, 24);
QVX_ASSERT_OFFSET_I686(ObjectSprite, visibility, 32);
QVX_ASSERT_OFFSET_I686(ObjectSprite, savedFlags, 34);
QVX_ASSERT_SIZE_I686(ObjectValues, 174);
QVX_ASSERT_OFFSET_I686(ObjectValues, alterableFlags, 104);
QVX_ASSERT_OFFSET_I686(ObjectValues, strings, 134);

namespace qvx {

// ObjectSprite::visibility.
inline constexpr std::uint16_t kVisibleHidden = 0x01;
inline constexpr std::uint16_t kVisibleStatic = 0x02;
inline constexpr std::uint16_t kVisibleInactive = 0x04;
inline constexpr std::uint16_t kVisibleResample = 0x08;
inline constexpr std::uint16_t kVisibleAntialias = 0x10;
inline constexpr std::uint16_t kVisibleFlashPhase = 0x20;

// Bytes of the movement and animation parts on the target being built: their
// release sizes, with room for every word to double on a 64-bit target, so
// that the parts never reach the fields that plug-ins place by
// ExtensionOwnFieldsOffset.
inline constexpr std::size_t kObjectMovementBytes = kObjectMovementSize * (sizeof(void*) / 4);
inline constexpr std::size_t kObjectAnimationBytes = kObjectAnimationSize * (sizeof(void*) / 4);

// The parts of an object, found through the offsets its record keeps. The
// motion part is there only with one of the flags 0x10, 0x20, 0x200.
inline constexpr std::uint32_t kObjectHasMotion = kObjectHasMovement | kObjectHasAnimations | kObjectHasSprite;
inline ObjectMotion* MotionOf(ObjectHeader* object) {
  return reinterpret_cast<ObjectMotion*>(reinterpret_cast<std::byte*>(object) + sizeof(ObjectHeader));
}
inline ObjectSprite* SpriteOf(ObjectHeader* object) {
  if (!(object->flags & kObjectHasSprite)) return nullptr;
  const std::int32_t offset = MotionOf(object)->spriteOffset;
  return offset ? reinterpret_cast<ObjectSprite*>(reinterpret_cast<std::byte*>(object) + offset) : nullptr;
}
inline ObjectValues* ValuesOf(ObjectHeader* object) {
  return object->valuesOffset
             ? reinterpret_cast<ObjectValues*>(reinterpret_cast<std::byte*>(object) + object->valuesOffset)
             : nullptr;
}

}  // namespace qvx
