// Choosing, starting and releasing an object's movement, the motion part
// as creation leaves it, and the direction an object faces.
#pragma once

#include <cstdint>

#include "qvx/object_create_params.h"
#include "qvx/object_parts.h"

namespace qvx::player {

// The motion part as creation leaves it: no movement (type -1, the empty
// routine), the default animation routine, unscaled.
void SetUpObjectMotion(ObjectMotion& motion);

// Starts movement n of the definition's list (-1: the launched-object
// movement); with `params` (creation) the direction is the caller's. An
// index beyond the list, or no list, gives the static movement.
void SetObjectMovement(std::int32_t n, ObjectHeader* object, const std::uint8_t* properties,
                       const ObjectCreateParams* params);
// Releases what the current movement holds (a plug-in's instance...).
void FreeObjectMovement(ObjectHeader* object);

// 0 to 31: a plug-in instance that keeps the direction itself is asked.
std::int32_t GetObjectDirection(ObjectHeader* object);

// Whether the object made the most recent movement step: an action runs
// from a collision event of that step.
bool MadeLastMovementStep(ObjectHeader* object);

}  // namespace qvx::player
