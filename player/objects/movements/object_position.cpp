/*
 * Places an object at given coordinates and keeps its movement consistent with the jump. Plug-in
 * instances set the position themselves; for other types the coordinates are written here.
 */
#include "objects/movements/object_position.h"

#include "objects/movements/movement_types.h"
#include "objects/movements/plugin_movement.h"
#include "objects/movements/types/path_movement.h"
#include "qvx/object_parts.h"

namespace qvx::player {

void SetObjectPosition(ObjectHeader* object, std::int32_t x, std::int32_t y) {
  if (!(object->flags & kObjectHasMovement)) {
    object->x = x;
    object->y = y;
    return;
  }
  ObjectMotion& motion = *MotionOf(object);
  if (motion.movementType == kPluginMovement) {
    CMovementInstance* instance = PluginInstanceOf(object);
    if (!instance) return;
    instance->SetPosition(object, x, y);
  } else {
    // The path shifts by the distance jumped, so this must come before x and y are overwritten:
    // going from 100 to 130 shifts it by 30.
    if (motion.movementType == kPathMovement) ShiftPath(object, x - object->x, y - object->y);
    object->x = x;
    object->y = y;
  }
  motion.checkOnce = 1;
  // A nonzero flag makes a MoveObjectBySpeed in progress end after its current sub-step, so it
  // doesn't carry the object away from the new place.
  MovementOf(object)->stopFlag = -1;
  motion.changed = 1;
}

Word QVX_STDCALL SetPositionService(ObjectHeader* object, Word x, Word y) {
  if (object) SetObjectPosition(object, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  return 0;
}

}  // namespace qvx::player
