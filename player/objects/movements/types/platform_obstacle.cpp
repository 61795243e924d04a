// The background test that the checks after a move make for objects of the
// platform movement: nothing on a ladder; the whole image against any
// obstacle, and the feet against obstacles alone, except while the object
// rises through platforms in a jump.
#include "events/event_engine.h"
#include "events/moved_object_checks.h"
#include "objects/movements/types/platform_support.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kAnyObstacle = 0;
constexpr std::int32_t kObstacle = 1;
constexpr std::int16_t kTouchedBackdrop = -13;

}  // namespace

void CheckPlatformObstacle(ObjectHeader& object) {
  ComputeFootPoint(&object);
  if (LadderAtFoot(&object)) return;
  const ObjectMotion& motion = *MotionOf(&object);
  const PlatformMovementState& state = *MovementStateOf<PlatformMovementState>(&object);
  MovedObjectChecks& checks = MovedChecks();
  auto touches = [&](std::int32_t bottomRows, std::int32_t obstacleType) {
    return checks.TestObstacleCollision(object, motion.image, motion.angle, motion.scaleX, motion.scaleY, object.x,
                                        object.y, bottomRows, obstacleType) != 0;
  };
  if (!touches(0, kAnyObstacle)) {
    if (state.state == kPlatformJumping && state.vertical < 0) return;
    if (!touches(state.footDepth, kObstacle)) return;
  }
  Events().RaiseObjectCondition(*object.runHeader, object, kTouchedBackdrop);
}

}  // namespace qvx::player
