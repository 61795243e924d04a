// The three ways an object is seen: an image sprite of the library, an
// owner-draw sprite the library hands back to the object to draw, or an
// entry of the run header's redraw list; and the owner-draw sprite that
// shows an appear or disappear transition.
#include "objects/display_flags.h"
#include "objects/object_display_support.h"
#include "objects/object_sprites.h"
#include "objects/object_transitions.h"
#include "objects/sprite_callback.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kOwnerDrawAdded = kSpriteOwnerDrawn | kSpriteRetained;
// A transition sprite gets these on a copy of the part's flags, so the part still describes the
// object's ordinary sprite.
constexpr std::uint32_t kTransitionAdded = kSpriteOwnerDrawn | kSpriteOwnerSaves;
constexpr std::uint32_t kTransitionRemoved = kSpriteCollidable | kSpriteRetained;

Word UserDataOf(ObjectHeader* object) { return reinterpret_cast<Word>(object); }

// The user data is the object itself, which ObjectSpriteCallback casts back. The record must
// therefore last until the sprite's deletion callback, except for a sprite flagged
// kSpriteKeepObject, whose deletion does not touch it.
Sprite* AddObjectOwnerDrawSprite(ObjectHeader* object, const RECT& rect, std::int32_t zOrder,
                                 std::uint32_t flags) {
  const ObjectSprite* part = SpriteOf(object);
  return AddOwnerDrawSprite(WindowOf(*object), rect.left, rect.top, rect.right, rect.bottom, part->layer, zOrder,
                            part->backgroundColour, flags, UserDataOf(object), ObjectSpriteCallback);
}

RECT DisplayRectOf(ObjectHeader* object) {
  SetDisplayRect(*object);
  return {object->displayLeft, object->displayTop, object->displayRight, object->displayBottom};
}

// The first display just asks for a redraw, since the sprite was made with the current rectangle;
// later ones measure the object and set the rectangle again.
void UseOwnerDrawRoutines(ObjectHeader* object) {
  object->display = UpdateOwnerDrawSprite;
  object->firstDisplay = MarkOwnerDrawSpriteChanged;
}

// The display routines are set before the sprite is made and stay when that fails;
// UpdateImageSprite does nothing while motion->sprite is null. The display origin is subtracted
// from the object's position: x 500 with origin 200 gives 300.
Sprite* CreateImageSprite(ObjectHeader* object, Sprite* behind) {
  ObjectMotion* motion = MotionOf(object);
  const ObjectSprite* part = SpriteOf(object);
  PlayWindow* window = WindowOf(*object);
  const RunHeader& header = *object->runHeader;
  object->display = UpdateImageSprite;
  object->firstDisplay = UpdateImageSprite;
  Sprite* sprite = AddSprite(window, object->x - header.displayOriginX, object->y - header.displayOriginY,
                             motion->image, part->layer, part->zOrder, part->backgroundColour, part->spriteFlags,
                             UserDataOf(object));
  if (!sprite) return nullptr;
  object->state |= kStateSpriteExists;
  motion->sprite = sprite;
  SetSpriteInk(window, sprite, part->ink, part->inkParameter);
  if (behind) MoveSpriteBehind(window, sprite, behind);
  return sprite;
}

Sprite* CreateOwnerDrawSprite(ObjectHeader* object, Sprite* behind) {
  ObjectSprite* part = SpriteOf(object);
  // Kept so that the failure path can put the part's flags back.
  const std::uint32_t flags = part->spriteFlags;
  part->spriteFlags |= kOwnerDrawAdded;
  if (!(part->spriteFlags & kSpriteRectCollision)) part->spriteFlags |= kSpriteOwnerDrawExtra;
  part->visibility |= kVisibleStatic;
  // RecreateObjectSprite goes by this bit or kStateSpriteExists to decide whether there is a
  // display to make again.
  object->state |= kStateOwnerDraw;
  UseOwnerDrawRoutines(object);
  Sprite* sprite = AddObjectOwnerDrawSprite(object, DisplayRectOf(object), part->zOrder, part->spriteFlags);
  if (!sprite) {
    // Without a sprite no kill callback comes to free the destroyed object:
    // its destruction must free it at once.
    part->spriteFlags = flags;
    object->state &= ~kStateOwnerDraw;
    return nullptr;
  }
  MotionOf(object)->sprite = sprite;
  if (behind) MoveSpriteBehind(WindowOf(*object), sprite, behind);
  return sprite;
}

// Redraw-list objects stand for "made" with this value.
Sprite* const kRedrawListed = reinterpret_cast<Sprite*>(1);

// A non-zero 32-bit field in the property block means there is a transition; an object without the
// block has none.
bool HasTransition(const ObjectHeader& object, std::int32_t code) {
  const auto* properties = reinterpret_cast<const std::uint8_t*>(object.properties);
  if (!properties) return false;
  return Load<std::uint32_t>(properties + (code == kAppearTransition ? kPropertyFadeIn : kPropertyFadeOut)) != 0;
}

}  // namespace

// Returns 0 on success and 1 when no sprite came about. When an appear transition starts, its
// sprite is the one shown and the ordinary sprite is not made here.
std::int32_t CreateObjectDisplay(ObjectHeader* object) {
  if (CreateTransitionSprite(object, kAppearTransition)) return 0;
  return CreateObjectSprite(object, nullptr) ? 0 : 1;
}

// The redraw list is tested before animations, so an object with both flags gets no library
// sprite. The non-null result for it just means success and must not be dereferenced.
Sprite* CreateObjectSprite(ObjectHeader* object, Sprite* behind) {
  if (object->flags & kObjectInRedrawList) {
    object->display = AddToRedrawList;
    object->firstDisplay = AddToRedrawList;
    const ObjectSprite* part = SpriteOf(object);
    object->redrawLink = part && (part->spriteFlags & kSpriteInactive) ? kSkippedLastPass : kNotListed;
    return kRedrawListed;
  }
  if (object->flags & kObjectHasAnimations) return CreateImageSprite(object, behind);
  return CreateOwnerDrawSprite(object, behind);
}

// Replaces the object's sprite, if it has one, with an owner-draw sprite that plays the
// transition. Null means that none is playing, and both transition state bits are then clear.
Sprite* CreateTransitionSprite(ObjectHeader* object, std::int32_t code) {
  object->state &= ~(kStateAppearing | kStateDisappearing);
  if (!HasTransition(*object, code)) return nullptr;
  object->state |= code == kAppearTransition ? kStateAppearing : kStateDisappearing;
  // Started before the old sprite is touched, so a failure here leaves that sprite in place.
  if (!StartObjectTransition(*object, code)) {
    object->state &= ~(kStateAppearing | kStateDisappearing);
    return nullptr;
  }
  ObjectMotion* motion = MotionOf(object);
  ObjectSprite* part = SpriteOf(object);
  PlayWindow* window = WindowOf(*object);
  Sprite* old = motion->sprite;
  RECT rect;
  if (old) {
    GetSpritePendingRect(window, old, &rect);
    // The old sprite's order is kept in the part, for the transition sprite and for a sprite made
    // after it.
    part->zOrder = old->zOrder;
    // Only the sprite that shows the object last may free it.
    SetSpriteFlags(window, old, GetSpriteFlags(window, old) | kSpriteKeepObject);
    // Deletion is deferred, so old can still serve as the reference for MoveSpriteBehind below.
    DeleteSpriteLater(window, old);
  } else {
    rect = DisplayRectOf(object);
  }
  const std::uint32_t flags = (part->spriteFlags & ~kTransitionRemoved) | kTransitionAdded;
  Sprite* sprite = AddObjectOwnerDrawSprite(object, rect, part->zOrder, flags);
  if (!sprite) {
    // The old sprite is already due for deletion, so motion->sprite becomes null and does not
    // point back to it. CreateObjectDisplay then falls back to an ordinary sprite.
    EndObjectTransition(code == kAppearTransition ? motion->appearTransition : motion->disappearTransition);
    object->state &= ~(kStateAppearing | kStateDisappearing);
    motion->sprite = nullptr;
    return nullptr;
  }
  // With this flag set, ObjectSpriteCallback passes the sprite's callbacks to
  // StepObjectTransition.
  SetSpriteFlags(window, sprite, GetSpriteFlags(window, sprite) | kSpriteTransition);
  object->state |= kStateSpriteExists;
  SetSpriteInk(window, sprite, part->ink, part->inkParameter);
  if (old) MoveSpriteBehind(window, sprite, old);
  motion->sprite = sprite;
  // An animated object too is shown through the owner-draw routines during the transition;
  // CreateImageSprite sets the image routines again when it makes the ordinary sprite.
  UseOwnerDrawRoutines(object);
  // Paused once the sprite stands, so the failure returns above do not pause the extension.
  if (const ExtensionRunRoutines* routines = ExtensionRoutinesOf(*object); routines && routines->pauseRunObject)
    routines->pauseRunObject(object);
  part->visibility &= ~kVisibleInactive;
  return sprite;
}

// Position, image, scale and angle are all sent again on each call, so the caller need not say
// which of them changed.
std::int32_t QVX_STDCALL UpdateImageSprite(ObjectHeader* object) {
  const ObjectMotion* motion = MotionOf(object);
  if (!motion->sprite) return 0;
  const RunHeader& header = *object->runHeader;
  const std::uint16_t visibility = SpriteOf(object)->visibility;
  TransformSprite(WindowOf(*object), motion->sprite, object->x - header.displayOriginX,
                  object->y - header.displayOriginY, motion->image, motion->scaleX, motion->scaleY,
                  (visibility & kVisibleResample) != 0, motion->angle, (visibility & kVisibleAntialias) != 0);
  return 0;
}

// Measuring comes first because the rectangle handed over is read from the display fields.
std::int32_t QVX_STDCALL UpdateOwnerDrawSprite(ObjectHeader* object) {
  Sprite* sprite = MotionOf(object)->sprite;
  if (!sprite) return 0;
  MeasureObject(*object);
  SetOwnerDrawSpriteRect(WindowOf(*object), sprite, object->displayLeft, object->displayTop, object->displayRight,
                         object->displayBottom);
  return 0;
}

std::int32_t QVX_STDCALL MarkOwnerDrawSpriteChanged(ObjectHeader* object) {
  if (Sprite* sprite = MotionOf(object)->sprite) ChangeSpriteState(WindowOf(*object), sprite, kStateRedraw);
  return 0;
}

}  // namespace qvx::player
