#include "objects/sprite_release.h"

#include <cstring>

#include "objects/display_flags.h"
#include "objects/object_display_support.h"
#include "objects/object_sprites.h"
#include "qvx/effect.h"
#include "qvx/object_parts.h"
#include "runner/banks/bank_usage.h"

namespace qvx::player {

namespace {

void UnprepareEffect(const ObjectSprite& part) {
  if (IsBankInkEffect(part.ink) && part.inkParameter)
    reinterpret_cast<CEffectEx*>(part.inkParameter)->Unprepare();
}

}  // namespace

void ForgetObjectSprite(ObjectHeader* object, bool now) {
  ObjectMotion* motion = MotionOf(object);
  ObjectSprite* part = SpriteOf(object);
  Sprite* sprite = motion->sprite;
  if (!sprite || !part) return;
  part->zOrder = sprite->zOrder;
  motion->sprite = nullptr;
  object->state &= ~(kStateSpriteExists | kStateOwnerDraw);
  if (now)
    DeleteSprite(WindowOf(*object), sprite);
  else
    DeleteSpriteLater(WindowOf(*object), sprite);
  UnprepareEffect(*part);
}

void KillObjectBackground(ObjectHeader* object) {
  if (object->flags & kObjectOwnBackground) {
    if (const ExtensionRunRoutines* routines = ExtensionRoutinesOf(*object); routines && routines->killBackground)
      routines->killBackground(object);
    return;
  }
  FreeSavedBackground(SavedBackgroundOf(*object));
}

void DeleteObjectSprite(ObjectHeader* object, std::int32_t fast) { ForgetObjectSprite(object, fast != 0); }

void ReleaseObjectSprite(ObjectHeader* object, std::int32_t) {
  // The state bits stay: they tell RecreateObjectSprite what to make again.
  const std::uint16_t state = object->state;
  ForgetObjectSprite(object, true);
  object->state = state;
  KillObjectBackground(object);
  if (object->flags & kObjectInRedrawList) RemoveFromRedrawList(object);
}

void RecreateObjectSprite(ObjectHeader* object, std::int32_t) {
  // A sprite made again while the fade-in held the frame (a display routine
  // that found none) would otherwise stay in the window beside the new one,
  // drawn where the object no longer is.
  if (const ObjectMotion* motion = MotionOf(object); motion && motion->sprite) ReleaseObjectSprite(object, 0);
  std::memset(object->savedBackground, 0, sizeof object->savedBackground);
  if (object->state & (kStateSpriteExists | kStateOwnerDraw)) {
    object->state &= ~(kStateSpriteExists | kStateOwnerDraw);
    CreateObjectDisplay(object);
  }
  if (object->firstDisplay) object->firstDisplay(object);
}

}  // namespace qvx::player
