// The per-frame step of objects with a sprite part: transitions, flashing,
// the movement, and what happens as the object leaves the areas around the
// visible part of the frame.
#include "objects/display_flags.h"
#include "objects/object_display_support.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/object_transitions.h"
#include "objects/sprite_release.h"
#include "qvx/application_record.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// Objects that are never deactivated are still destroyed outside the
// destruction area when the application asks for it.
constexpr std::uint32_t kExtendedDestroyAlwaysActive = 0x04000000;

// Edges inclusive: an object touching the area is inside.
bool Meets(const ObjectHeader& object, const RECT& area) {
  // The hot spot lies inside the object, so the left edge is the position minus it. With x 100,
  // hotSpotX 10 and width 32 the object spans 90 to 122; an area starting at 122 still meets it,
  // one starting at 123 does not.
  const std::int32_t left = object.x - object.hotSpotX;
  const std::int32_t top = object.y - object.hotSpotY;
  return left + object.width >= area.left && left <= area.right && top + object.height >= area.top &&
         top <= area.bottom;
}

// Swaps the transition's sprite for the object's normal one, once StepSpriteObject finds that the
// transition no longer runs. The transition is ended and the appearing bit cleared before the new
// sprite is made.
void EndAppearTransition(ObjectHeader* object) {
  ObjectMotion* motion = MotionOf(object);
  ObjectSprite* part = SpriteOf(object);
  EndObjectTransition(motion->appearTransition);
  object->state &= ~kStateAppearing;
  Sprite* transitionSprite = motion->sprite;
  if (transitionSprite) {
    PlayWindow* window = WindowOf(*object);
    // The depth is taken over before the transition's sprite is given up for deletion, so it is
    // not lost with it.
    part->zOrder = transitionSprite->zOrder;
    SetSpriteFlags(window, transitionSprite, GetSpriteFlags(window, transitionSprite) | kSpriteKeepObject);
    DeleteSpriteLater(window, transitionSprite);
    motion->sprite = nullptr;
  }
  part->spriteFlags = part->savedFlags;
  CreateObjectSprite(object, transitionSprite);
  if (const ExtensionRunRoutines* routines = ExtensionRoutinesOf(*object); routines && routines->continueRunObject)
    routines->continueRunObject(object);
}

// Counts down by the duration of the last cycle and flips the phase when the count falls below
// zero. With an interval of 100 and cycles of 40 it goes 60, 20, -20: the third step flips it and
// restarts at 100, dropping the overshoot. A count of exactly 0 still waits.
void Flash(ObjectHeader* object, ObjectSprite& part) {
  part.flashCountdown -= static_cast<std::int32_t>(object->runHeader->state->lastCycleDuration);
  if (part.flashCountdown >= 0) return;
  part.flashCountdown = part.flashInterval;
  if (part.visibility & kVisibleFlashPhase) {
    part.visibility &= ~kVisibleFlashPhase;
    HideObject(object);
  } else {
    part.visibility |= kVisibleFlashPhase;
    ShowObject(object);
  }
}

}  // namespace

std::int32_t QVX_STDCALL StepSpriteObject(ObjectHeader* object) {
  RunHeader& header = *object->runHeader;
  const RunHeaderState& state = *header.state;
  ObjectMotion* motion = MotionOf(object);
  ObjectSprite* part = SpriteOf(object);
  if (!part) return 0;

  // An inactive object is neither flashed nor moved. It can only come back, which happens when the
  // activity area reaches it.
  if (part->visibility & kVisibleInactive) {
    if (Meets(*object, state.activityRect)) {
      part->visibility &= ~kVisibleInactive;
      CreateObjectDisplay(object);
    }
    return 0;
  }
  if (object->state & kStateAppearing) {
    if (!ObjectTransitionRunning(motion->appearTransition)) EndAppearTransition(object);
    return 0;
  }
  // While the disappearing transition still runs, the step goes on below, so the object keeps
  // flashing and moving until its end.
  if ((object->state & kStateDisappearing) && !ObjectTransitionRunning(motion->disappearTransition)) {
    EndObjectTransition(motion->disappearTransition);
    MarkObjectForDestruction(header, object->number);
    return 0;
  }
  if (part->flashInterval) Flash(object, *part);
  // Runs before the area tests, so that they judge the position it leaves behind.
  if (motion->movementRoutine) motion->movementRoutine(object);
  if (motion->player) return 0;

  if (object->flags & kObjectAlwaysActive) {
    if (!(object->flags & kObjectKeptOutside) && header.application &&
        (ExtendedHeaderFlags(*header.application) & kExtendedDestroyAlwaysActive) &&
        !Meets(*object, state.destructionRect))
      MarkObjectForDestruction(header, object->number);
    return 0;
  }
  // Inside the activity area nothing changes. Between it and the destruction area the object goes
  // inactive, and beyond both it is destroyed, unless it is kept outside: then it simply stays
  // active.
  if (Meets(*object, state.activityRect)) return 0;
  if (Meets(*object, state.destructionRect)) {
    part->visibility |= kVisibleInactive;
    if (motion->sprite)
      ForgetObjectSprite(object, true);
    else
      KillObjectBackground(object);
  } else if (!(object->flags & kObjectKeptOutside)) {
    MarkObjectForDestruction(header, object->number);
  }
  return 0;
}

}  // namespace qvx::player
