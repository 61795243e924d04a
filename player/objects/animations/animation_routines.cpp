/*
 * Moves an object through its appearing, normal and disappearing phases by swapping routine
 * pointers kept in its motion part. InitObjectAnimation installs the first routine, and the
 * appearing one hands over to the default or starts the destruction once its forced animation
 * ends. StartObjectDestruction puts the disappearing routine in the movement slot instead. The
 * phases share forcedAnimation, an animation number plus one, which the routines compare to tell
 * whether their animation still runs.
 */
#include "objects/animations/animation_routines.h"

#include <cstring>

#include "objects/animations/animation_block.h"
#include "objects/movements/movement_framework.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "qvx/sprites.h"

namespace qvx::player {

bool HasAnimation(ObjectHeader* object, std::int32_t number) {
  // Completion stores a borrowed animation as a negative offset, so only animations with data of
  // their own pass; a number outside the list reads as 0 and fails.
  return AnimationBlock(reinterpret_cast<const std::uint8_t*>(object->properties)).StoredOffset(number) > 0;
}

namespace {

constexpr std::uint16_t kStateDying = 0x0001;
// Animations 0, 1, 2 and 5 to 15: any of them makes an object more than
// its appearing or disappearing animation.
constexpr std::int32_t kLastRoleAnimation = 15;

bool HasLivingAnimation(ObjectHeader* object) {
  const AnimationBlock block(reinterpret_cast<const std::uint8_t*>(object->properties));
  for (std::int32_t i = 0; i <= kLastRoleAnimation; ++i) {
    if (i != kAnimationAppearing && i != kAnimationDisappearing && block.StoredOffset(i) > 0) return true;
  }
  return false;
}

// Plays the forced animation once from its first frame.
void ForceOnce(ObjectHeader* object, std::int32_t number) {
  ObjectAnimation& animation = *AnimationOf(object);
  // Stored plus one so that 0 can mean nothing forced: appearing, number 3, is kept as 4.
  animation.forcedAnimation = number + 1;
  AnimateObject(object, false);
  // A repeat count of 0 would not give a single play, so it becomes 1; a stored count such as 3
  // stays.
  if (animation.repeats == 0) animation.repeats = 1;
}

void ClearAnimation(ObjectAnimation& animation) {
  std::memset(&animation, 0, sizeof animation);
  // Zero is a real animation and a real direction, so -1 marks these three as not chosen yet.
  animation.animationNumber = -1;
  animation.direction = -1;
  animation.lastOwnDirection = -1;
}

}  // namespace

void InitObjectAnimation(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  // Set before the test for an animation part, so an object without one still has a routine to
  // call.
  motion.animationRoutine = SaveStateAndAnimate;
  ObjectAnimation* animation = AnimationOf(object);
  if (!animation) return;
  ClearAnimation(*animation);
  if (HasAnimation(object, kAnimationAppearing)) {
    motion.animationRoutine = AnimateAppearing;
    ForceOnce(object, kAnimationAppearing);
    SaveStateAndAnimate(object);
  } else if (!HasLivingAnimation(object) && HasAnimation(object, kAnimationDisappearing)) {
    motion.animationRoutine = AnimateDisappearingOnly;
    ForceOnce(object, kAnimationDisappearing);
    SaveStateAndAnimate(object);
  }
}

std::int32_t QVX_STDCALL SaveMotionState(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  // Has to run before the image, position or angle changes, since it copies the current values.
  // With x 100, hot spot 10 and width 32 the previous box runs from 90 to 122, right edge
  // excluded.
  motion.previousX = object->x;
  motion.previousY = object->y;
  motion.previousImage = motion.image;
  motion.previousAngle = motion.angle;
  motion.previousLeft = object->x - object->hotSpotX;
  motion.previousTop = object->y - object->hotSpotY;
  motion.previousRight = motion.previousLeft + object->width;
  motion.previousBottom = motion.previousTop + object->height;
  return 0;
}

std::int32_t QVX_STDCALL SaveStateAndAnimate(ObjectHeader* object) {
  SaveMotionState(object);
  AnimateObject(object, true);
  return 0;
}

std::int32_t QVX_STDCALL AnimateAppearing(ObjectHeader* object) {
  AnimateObject(object, true);
  ObjectAnimation& animation = *AnimationOf(object);
  // Still 4 while the appearing animation plays; any other value means it has ended. The part is
  // read without a null test because InitObjectAnimation installs this routine only after finding
  // one.
  if (animation.forcedAnimation == kAnimationAppearing + 1) return 0;
  if (!HasAnimation(object, kAnimationStopped) && !HasAnimation(object, kAnimationMoving) &&
      !HasAnimation(object, kAnimationFast)) {
    StartObjectDestruction(object);
    return 0;
  }
  MotionOf(object)->animationRoutine = SaveStateAndAnimate;
  animation.forcedAnimation = 0;
  AnimateObject(object, false);
  return 0;
}

std::int32_t QVX_STDCALL AnimateDisappearingOnly(ObjectHeader* object) {
  // Serves as animation routine and as movement routine. With this state bit set it neither steps
  // the frames nor marks the object.
  if (object->state & kStateDisappearing) return 0;
  AnimateObject(object, true);
  const ObjectAnimation* animation = AnimationOf(object);
  if (!animation || animation->forcedAnimation != kAnimationDisappearing + 1)
    MarkObjectForDestruction(*object->runHeader, object->number);
  return 0;
}

void ResetObjectAnimation(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  if (ObjectAnimation* animation = AnimationOf(object)) ClearAnimation(*animation);
  motion.animationRequest = kAnimationMoving;
  motion.animationRoutine = SaveStateAndAnimate;
  SaveStateAndAnimate(object);
}

Word QVX_CDECL SetAnimationValue(ObjectHeader* object, Word value) {
  if (!object || !(object->flags & kObjectHasMotion)) return 0;
  ObjectMotion& motion = *MotionOf(object);
  // The request is stored first because the routine called next picks the animation from it.
  motion.animationRequest = static_cast<std::int32_t>(value);
  motion.animationRoutine(object);
  return 0;
}

void StartObjectDestruction(ObjectHeader* object) {
  RunHeader& header = *object->runHeader;
  if (object->state & kStateAppearing) {
    MarkObjectForDestruction(header, object->number);
    return;
  }
  const bool transition = (object->flags & kObjectHasSprite) && CreateTransitionSprite(object, 1);
  // Tried only when no transition sprite was made, so the two never run together; with neither,
  // the object is marked at once.
  const bool animation = !transition && AnimationOf(object) && HasAnimation(object, kAnimationDisappearing);
  if (!transition && !animation) {
    MarkObjectForDestruction(header, object->number);
    return;
  }
  ObjectMotion& motion = *MotionOf(object);
  if (motion.sprite) EnableSpriteCollision(header.framePlayWindow, motion.sprite, 0);
  FreeObjectMovement(object);
  object->state |= kStateDying;
  // From here the movement slot steps the disappearing animation and marks the object when it
  // ends.
  motion.movementRoutine = AnimateDisappearingOnly;
  motion.speed = 0;
  if (animation) ForceOnce(object, kAnimationDisappearing);
}

}  // namespace qvx::player
