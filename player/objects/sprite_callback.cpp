#include "objects/sprite_callback.h"

#include "objects/display_flags.h"
#include "objects/object_display_support.h"
#include "objects/object_instances.h"
#include "objects/object_transitions.h"

namespace qvx::player {

Word WINAPI ObjectSpriteCallback(Sprite* sprite, std::int32_t code, Word parameter) {
  // A replaced transition sprite goes after the object's own sprite, which
  // it stands in front of: the object may be freed by then, and its own
  // sprite answers for it.
  if (code == kOwnerDeleted && (sprite->flags & kSpriteKeepObject)) return 0;
  auto* object = reinterpret_cast<ObjectHeader*>(sprite->userData);
  if (!object || !object->runHeader || !object->runHeader->frame) return 0;
  if (sprite->flags & kSpriteTransition) {
    const Word result = StepObjectTransition(*object, code, parameter);
    if (code != kOwnerDeleted) return result;
  }
  const ExtensionRunRoutines* routines = ExtensionRoutinesOf(*object);
  switch (code) {
    case kOwnerDraw:
      DrawObject(*object);
      return 0;
    case kOwnerRestore:
      if (routines && routines->restoreBackground) routines->restoreBackground(object);
      return 0;
    case kOwnerSave:
      if (routines && routines->saveBackground) routines->saveBackground(object);
      return 0;
    case kOwnerDeleted:
      if (routines && routines->killBackground) routines->killBackground(object);
      // A destroyed object whose sprite the library kept until now.
      if (object->creationNumber == 0)
        FreeObjectRecord(*object->runHeader, object);
      return 0;
    case kOwnerMask:
      return routines && routines->getRunObjectCollisionMask
                 ? reinterpret_cast<Word>(routines->getRunObjectCollisionMask(object, parameter))
                 : 0;
    default:
      return 0;
  }
}

}  // namespace qvx::player
