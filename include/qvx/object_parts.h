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
  std::int32_t checkOnce;  // of the static movement; the position-set flag of actions
  std::int32_t previousX;  // before the last movement step
  std::int32_t previousY;
  std::int32_t previousImage;
  float previousAngle;
  std::int32_t previousDirection;
  // The box (left, top, right, bottom) before the step, which the play-area
  // events compare with the new one.
  std::int32_t previousLeft;
  std::int32_t previousTop;
  std::int32_t previousRight;
  std::int32_t previousBottom;
  void* appearTransition;     // running, null none
  void* disappearTransition;
};

QVX_ASSERT_SIZE_I686(ObjectMotion, 120);
QVX_ASSERT_OFFSET_I686(ObjectMotion, movementRoutine, 0xC0 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, sprite, 0xD4 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, scaleX, 0xE0 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, changed, 0xFC - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, previousDirection, 0x114 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, previousLeft, 0x118 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, previousBottom, 0x124 - 0xB8);
QVX_ASSERT_OFFSET_I686(ObjectMotion, appearTransition, 0x128 - 0xB8);

#pragma pack(push, 2)

// Directly after ObjectMotion (0x130) with flag 0x10: the current
// movement's state. The fields every type shares sit at fixed offsets;
// the bytes between them and the area after 0x17E are each type's own.
struct ObjectMovement {
  std::int32_t acceleration;  // as given
  std::int32_t deceleration;
  std::int32_t stepNumber;  // the run header's movement-step counter at the last step
  std::uint8_t typeBytes13C[0x140 - 0x13C];
  // The built-in types' stopped word: 0 moving; the ball and the path keep
  // the speed to resume OR 0x8000 while stopped.
  std::int32_t stopped;
  std::uint8_t typeBytes144[0x14C - 0x144];
  std::int32_t accelerationPerCycle;  // 1/256 pixel
  std::int32_t decelerationPerCycle;
  std::int32_t playAreaEvents;  // bit 0 entered, bit 1 left, at the last check
  std::uint8_t typeBytes158[0x16A - 0x158];
  std::int32_t stopFlag;  // nonzero: the rest of the current step is given up
  std::uint8_t wrapSides;  // from the ObjectInfo: bits 0-3 left, right, top, bottom
  std::uint8_t typeBytes16F[0x172 - 0x16F];
  std::int32_t reversing;  // the race car drives backwards
  std::int32_t bounced;    // 1 after a bounce action, 0 at the next step
  std::int32_t index;  // of the current movement in the definition's list
  // Each type's own fields; the pointers among them take their natural
  // size on a 64-bit target, within kObjectMovementBytes.
  std::uint8_t typeArea[qvx::kObjectMovementSize * (sizeof(void*) / 4) - (0x17E - 0x130)];
};

// After the movement part (or the motion part) with flag 0x20. Every field
// is 32 bits on every target: the animation and direction in use are kept
// as offsets in the definition's property block, not as addresses.
struct ObjectAnimation {
  std::int32_t forcedAnimation;  // number + 1, 0 none
  std::int32_t forcedDirection;  // + 1
  std::int32_t forcedSpeed;      // + 1
  std::int32_t framesFrozen;     // nonzero: the image is not changed
  std::int32_t animationNumber;
  std::int32_t animation;  // offset of the animation in the property block, 0 none
  std::int32_t direction;
  std::int32_t lastOwnDirection;  // the last direction with its own record, -1 none
  std::int32_t directionRecord;   // offset of the direction record in the block, 0 none
  std::int32_t lastSpeed;         // the speed the frame speed was computed for, -1 recompute
  std::int32_t minimumFrameSpeed;
  std::int32_t maximumFrameSpeed;
  std::int32_t frameSpeedRange;
  std::int32_t accumulator;  // 0 to 100
  std::int32_t frameSpeed;
  std::int32_t repeats;  // left, 0 for ever
  std::int32_t loopBackFrame;
  std::int32_t frame;
  std::int32_t frameCount;  // 0 once the sequence ended
  std::int32_t forcedFrame;  // + 1
};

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

QVX_ASSERT_SIZE_I686(ObjectMovement, 158);
QVX_ASSERT_OFFSET_I686(ObjectMovement, acceleration, 0x130 - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, deceleration, 0x134 - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, stepNumber, 0x138 - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, accelerationPerCycle, 0x14C - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, decelerationPerCycle, 0x150 - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, playAreaEvents, 0x154 - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, stopped, 0x140 - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, stopFlag, 0x16A - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, reversing, 0x172 - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, bounced, 0x176 - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, wrapSides, 0x16E - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, index, 0x17A - 0x130);
QVX_ASSERT_OFFSET_I686(ObjectMovement, typeArea, 0x17E - 0x130);
static_assert(sizeof(ObjectMovement) == qvx::kObjectMovementSize * (sizeof(void*) / 4));
QVX_ASSERT_SIZE(ObjectAnimation, 80);
QVX_ASSERT_OFFSET(ObjectAnimation, animationNumber, 0x10);
QVX_ASSERT_OFFSET(ObjectAnimation, repeats, 0x3C);
QVX_ASSERT_OFFSET(ObjectAnimation, frame, 0x44);
QVX_ASSERT_OFFSET(ObjectAnimation, frameCount, 0x48);
QVX_ASSERT_OFFSET(ObjectAnimation, forcedFrame, 0x4C);
QVX_ASSERT_SIZE_I686(ObjectSprite, 36);
QVX_ASSERT_OFFSET_I686(ObjectSprite, spriteFlags, 16);
QVX_ASSERT_OFFSET_I686(ObjectSprite, ink, 24);
QVX_ASSERT_OFFSET_I686(ObjectSprite, visibility, 32);
QVX_ASSERT_OFFSET_I686(ObjectSprite, savedFlags, 34);
QVX_ASSERT_SIZE_I686(ObjectValues, 174);
QVX_ASSERT_OFFSET_I686(ObjectValues, alterableFlags, 104);
QVX_ASSERT_OFFSET_I686(ObjectValues, strings, 134);

namespace qvx {

// The alterable strings every object with values has.
inline constexpr std::size_t kAlterableStrings = sizeof(ObjectValues::strings) / sizeof(ObjectValues::strings[0]);

// ObjectSprite::visibility.
inline constexpr std::uint16_t kVisibleHidden = 0x01;
inline constexpr std::uint16_t kVisibleStatic = 0x02;
inline constexpr std::uint16_t kVisibleInactive = 0x04;
inline constexpr std::uint16_t kVisibleResample = 0x08;
inline constexpr std::uint16_t kVisibleAntialias = 0x10;
inline constexpr std::uint16_t kVisibleFlashPhase = 0x20;
inline constexpr std::uint16_t kVisibleOwnsEffect = 0x40;  // the ink's effect object is the object's own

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
// The motion part, or null for an object without one.
inline ObjectMotion* MotionIfAny(ObjectHeader* object) {
  return (object->flags & kObjectHasMotion) ? MotionOf(object) : nullptr;
}
// The movement part directly follows the motion part.
inline ObjectMovement* MovementOf(ObjectHeader* object) {
  if (!(object->flags & kObjectHasMovement)) return nullptr;
  return reinterpret_cast<ObjectMovement*>(reinterpret_cast<std::byte*>(object) + sizeof(ObjectHeader) +
                                           sizeof(ObjectMotion));
}
inline ObjectAnimation* AnimationOf(ObjectHeader* object) {
  if (!(object->flags & kObjectHasAnimations)) return nullptr;
  const std::int32_t offset = MotionOf(object)->animationOffset;
  return offset ? reinterpret_cast<ObjectAnimation*>(reinterpret_cast<std::byte*>(object) + offset) : nullptr;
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
