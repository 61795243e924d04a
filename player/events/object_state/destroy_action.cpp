/*
 * Carries out the destroy action along one of several routes. A text object that keeps its own
 * text is merely hidden, and other texts are marked for destruction at once. Objects with
 * animations or a sprite go through StartObjectDestruction, and the rest lose their frame routine
 * and are marked.
 */
#include "events/common/common_actions.h"
#include "events/object_state/display_actions.h"
#include "objects/animations/animation_routines.h"
#include "objects/kinds/text_object.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/object_slot.h"

namespace qvx::player {

namespace {

void HideKeptText(ObjectHeader& object) {
  HideObject(&object);
  // The object may have no sprite part, so the flash bit is cleared only where there is one.
  if (ObjectSprite* sprite = SpriteOf(&object)) sprite->visibility &= ~kVisibleFlashPhase;
  object.state |= kStateCreatedHidden;
}

}  // namespace

void ActionDestroy(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  if (object->kind == kKindText) {
    // Leaves before kStateDestroying is set, so the hidden text is not marked for destruction.
    if (TextObjectCreationFlags(*object) & kTextKeepsOwnText) return HideKeptText(*object);
    object->state |= kStateDestroying;
    MarkObjectForDestruction(header, object->number);
    return;
  }
  // Once is enough: a second destroy in the same cycle would start the
  // disappearing again.
  if (object->state & kStateDestroying) return;
  object->state |= kStateDestroying;
  if (object->flags & (kObjectHasAnimations | kObjectHasSprite)) {
    StartObjectDestruction(object);
    return;
  }
  // The number is checked against the capacity before it indexes the object slots.
  if (object->number >= 0 && object->number < header.objectCapacity) {
    header.objects[object->number].frameRoutine = nullptr;
  }
  MarkObjectForDestruction(header, object->number);
}

}  // namespace qvx::player
