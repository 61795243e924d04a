/*
 * Gives a motion part two callable routines that do nothing and return 0, with unit scale and
 * movement type -1.
 */
#include "objects/motion_setup.h"

namespace qvx::player {

std::int32_t QVX_STDCALL EmptyMotionRoutine(ObjectHeader*) { return 0; }

std::int32_t QVX_STDCALL DefaultAnimationRoutine(ObjectHeader*) { return 0; }

void SetUpObjectMotion(ObjectMotion& motion) {
  motion.movementRoutine = EmptyMotionRoutine;
  motion.animationRoutine = DefaultAnimationRoutine;
  motion.scaleX = 1.0f;
  motion.scaleY = 1.0f;
  motion.movementType = -1;
}

}  // namespace qvx::player
