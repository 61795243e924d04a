// The appear and disappear transitions of objects, as the sprite side
// reaches them. The transition effects themselves are not part of the
// program yet: no transition starts, so objects appear and disappear at
// once, as they do when a transition cannot start.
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
// while a disappear transition runs).
Word StepObjectTransition(ObjectHeader& object, std::int32_t code, Word parameter);

}  // namespace qvx::player
