// The appear and disappear transitions of objects, as the sprite side
// reaches them: started from the definition's stored transition, stepped
// by the transition sprite's owner-draw callback, ended by the object's
// sprite step when the transition reports that it is over.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"
#include "qvx/sprites.h"

namespace qvx::player {

inline constexpr std::int32_t kAppearTransition = 0;
inline constexpr std::int32_t kDisappearTransition = 1;

// Starts the transition of the object's definition (kAppearTransition or
// kDisappearTransition), keeping it in the motion part; false when it
// cannot start.
bool StartObjectTransition(ObjectHeader& object, std::int32_t code);

// True while the object's running transition (null: none) goes on.
bool ObjectTransitionRunning(const void* transition);

// Ends a running transition and forgets it; nothing for null.
void EndObjectTransition(void*& transition);

// One owner-draw call of a transition sprite (the fade in, or the fade out
// while a disappear transition runs): draw, restore or save the
// background, or the sprite's end, which frees the transition.
Word StepObjectTransition(ObjectHeader& object, std::int32_t code, Word parameter);

}  // namespace qvx::player
