// The per-frame routine of each object, kept in its slot of the object
// table: the sprite step, the movement or the animation step, and the
// kind's handler, as the object's parts and handler call for.
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/object_walk.h"
#include "qvx/object_parts.h"

namespace qvx::player {

namespace {

// Bits of the 16-bit result of a handler or of the sprite step alone.
constexpr std::int32_t kStopCalling = 0x1;
constexpr std::int32_t kRedisplayNow = 0x2;

// A first step that changed the object counts as a request to redisplay it.
// The sprite step alone is the last routine: it leaves the flag to the
// display pass after the events.
std::int32_t TakeChangedFlag(ObjectHeader* object) {
  ObjectMotion* motion = MotionOf(object);
  if (!motion->changed) return 0;
  motion->changed = 0;
  return kRedisplayNow;
}

std::int32_t Finish(ObjectHeader* object, std::int32_t result) {
  result &= 0xFFFF;
  if (result & kStopCalling) {
    RunHeader& header = *object->runHeader;
    if (ObjectInSlot(header, object->number) == object) header.objects[object->number].frameRoutine = nullptr;
  }
  if ((result & kRedisplayNow) && object->display) object->display(object);
  return result;
}

std::int32_t QVX_STDCALL SpriteStep(ObjectHeader* object) { return Finish(object, StepSpriteObject(object)); }

std::int32_t QVX_STDCALL SpriteStepAndHandler(ObjectHeader* object) {
  StepSpriteObject(object);
  const std::int32_t changed = TakeChangedFlag(object);
  return Finish(object, object->handler(object) | changed);
}

std::int32_t QVX_STDCALL MovementAndHandler(ObjectHeader* object) {
  MotionOf(object)->movementRoutine(object);
  const std::int32_t changed = TakeChangedFlag(object);
  return Finish(object, object->handler(object) | changed);
}

std::int32_t QVX_STDCALL AnimationAndHandler(ObjectHeader* object) {
  MotionOf(object)->animationRoutine(object);
  const std::int32_t changed = TakeChangedFlag(object);
  return Finish(object, object->handler(object) | changed);
}

std::int32_t QVX_STDCALL HandlerOnly(ObjectHeader* object) { return Finish(object, object->handler(object)); }

ObjectRoutine FrameRoutineOf(const ObjectHeader& object) {
  if (!object.handler) return object.flags & kObjectHasSprite ? SpriteStep : nullptr;
  if (object.flags & kObjectHasSprite) return SpriteStepAndHandler;
  switch (object.flags & (kObjectHasMovement | kObjectHasAnimations)) {
    case kObjectHasMovement:
    case kObjectHasMovement | kObjectHasAnimations:
      return MovementAndHandler;
    case kObjectHasAnimations:
      return AnimationAndHandler;
    default:
      return HandlerOnly;
  }
}

}  // namespace

std::int32_t SetObjectFrameRoutine(ObjectHeader* object) {
  RunHeader& header = *object->runHeader;
  if (ObjectInSlot(header, object->number) == object) header.objects[object->number].frameRoutine = FrameRoutineOf(*object);
  return 0;
}

Word QVX_STDCALL SetObjectFrameRoutineService(ObjectHeader* object, Word, Word) {
  return object ? SetObjectFrameRoutine(object) : 0;
}

}  // namespace qvx::player
