/*
 * Sets one coordinate of an object in the way its movement demands. Without a special movement the
 * field is simply written; a plug-in movement is told instead, and a path movement has its path
 * shifted by the same distance. Both public setters share one template, with the axis chosen at
 * compile time.
 */
#include "events/collisions/axis_setters.h"

#include "objects/movements/movement_types.h"
#include "objects/movements/plugin_movement.h"
#include "objects/movements/types/path_movement.h"
#include "qvx/object_parts.h"

namespace qvx::player {

namespace {

enum class Axis { X, Y };

template <Axis axis>
void SetObjectCoordinate(ObjectHeader& object, std::int32_t value) {
  std::int32_t& coordinate = axis == Axis::X ? object.x : object.y;
  if (object.flags & kObjectHasMovement) {
    ObjectMotion& motion = *MotionOf(&object);
    if (motion.movementType == kPluginMovement) {
      // The plug-in places the object itself.
      if (CMovementInstance* instance = PluginInstanceOf(&object)) {
        if constexpr (axis == Axis::X) {
          instance->SetX(&object, value);
        } else {
          instance->SetY(&object, value);
        }
      }
      // Returns even when there is no instance, leaving the coordinate as it was.
      return;
    }
    if (motion.movementType == kPathMovement) {
      // Worked out before the coordinate is overwritten, and in unsigned arithmetic so that far
      // values wrap without signed overflow. Going from -20 to 620 shifts the path by 640.
      const std::int32_t shift = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) -
                                                           static_cast<std::uint32_t>(coordinate));
      ShiftPath(&object, axis == Axis::X ? shift : 0, axis == Axis::Y ? shift : 0);
      coordinate = value;
      MovementOf(&object)->stopFlag = -1;
      motion.changed = 1;
      return;
    }
  }
  coordinate = value;
}

}  // namespace

void SetObjectX(ObjectHeader& object, std::int32_t x) { SetObjectCoordinate<Axis::X>(object, x); }

void SetObjectY(ObjectHeader& object, std::int32_t y) { SetObjectCoordinate<Axis::Y>(object, y); }

}  // namespace qvx::player
