// Animating objects: the image an object shows, picked each cycle from its
// animation (by its speed, or forced by an action) and direction, stepped
// at a frame speed that follows its movement; the appearing and
// disappearing animations that frame its life.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_parts.h"

namespace qvx::player {

// Whether the object's definition stores the animation itself.
bool HasAnimation(ObjectHeader* object, std::int32_t number);

// At creation (flag 0x20).
void InitObjectAnimation(ObjectHeader* object);
// advance 0 only selects and shows; 1 also steps the frames.
void AnimateObject(ObjectHeader* object, bool advance);
// Clears the animation part, asks for the moving animation and runs the
// default routine.
void ResetObjectAnimation(ObjectHeader* object);
// Destruction with the disappear transition or animation when there is one.
void StartObjectDestruction(ObjectHeader* object);

// Animation routines kept in the motion part.
std::int32_t QVX_STDCALL SaveMotionState(ObjectHeader* object);
std::int32_t QVX_STDCALL SaveStateAndAnimate(ObjectHeader* object);
std::int32_t QVX_STDCALL AnimateAppearing(ObjectHeader* object);
std::int32_t QVX_STDCALL AnimateDisappearingOnly(ObjectHeader* object);

// Service slot 32 (object, value): the animation request, then the
// animation routine.
Word QVX_CDECL SetAnimationValue(ObjectHeader* object, Word value);

}  // namespace qvx::player
