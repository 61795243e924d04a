// The motion part as creation leaves it: no movement (type -1, an empty
// movement routine), the default animation routine, unscaled. The movement
// set-up of an object's first movement and the animation set-up are not
// built: an object keeps these creation values.
#pragma once

#include <cstdint>

#include "qvx/object_parts.h"

namespace qvx::player {

std::int32_t QVX_STDCALL EmptyMotionRoutine(ObjectHeader* object);
// Stands for the animation step until animations are built: it changes
// nothing.
std::int32_t QVX_STDCALL DefaultAnimationRoutine(ObjectHeader* object);

void SetUpObjectMotion(ObjectMotion& motion);

}  // namespace qvx::player
