// Type 1: the object follows the mouse, within limits around the place it
// was set up at, by whole pixels.
#include <algorithm>
#include <cstdlib>

#include "events/moved_object_checks.h"
#include "objects/movements/back_off.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/types/builtin_movements.h"
#include "objects/movements/types/movement_support.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

// Named, so that the types' routines keep their short names side by side.
namespace {
namespace mouse {

// Cycles without mouse movement after which the object shows as still.
constexpr std::int32_t kStillAfter = 10;

// Each player from 1 to 4 owns one byte of the mask, so player 2 is read from bits 8 to 15. A
// player number outside that range counts as disabled, which leaves the object standing.
bool ControlsEnabled(const ObjectHeader* object) {
  const std::int32_t player = MotionOf(const_cast<ObjectHeader*>(object))->player;
  if (player < 1 || player > 4) return false;
  return (object->runHeader->state->controlMask >> ((player - 1) * 8) & 0xFF) != 0;
}

void Stop(ObjectHeader* object, bool collided) {
  MouseMovementState& state = StateOf<MouseMovementState>(object);
  if (collided) BackOffAfterCollision(object, (state.options & kMovementBacksOffPrecisely) != 0);
  MotionOf(object)->speed = 0;
}

// Only a stop during the object's own latest step counts as a collision and backs it off.
void StopRow(ObjectHeader* object, std::int32_t) { Stop(object, MadeLastMovementStep(object)); }

std::int32_t QVX_STDCALL Step(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  MouseMovementState& state = StateOf<MouseMovementState>(object);
  RunHeader& header = *object->runHeader;
  const std::int32_t x0 = object->x;
  const std::int32_t y0 = object->y;
  std::int32_t nx = x0;
  std::int32_t ny = y0;
  std::int32_t speed = 0;
  if (MovementOf(object)->stopped == 0 && ControlsEnabled(object)) {
    const POINT moved = header.state->mouseFrame;
    // The limits apply even when the mouse is still, so an object moved outside them is brought
    // back on its next enabled step.
    nx = std::min(std::max(x0 + static_cast<std::int32_t>(moved.x), state.left), state.right);
    ny = std::min(std::max(y0 + static_cast<std::int32_t>(moved.y), state.top), state.bottom);
    const std::int32_t dx = nx - x0;
    const std::int32_t dy = ny - y0;
    // A move of 3 right and 4 up gives (3 + 4) * 4 = 28, unless kFastest is lower. The sum is made
    // in 64 bits so that large sides cannot overflow.
    speed = static_cast<std::int32_t>(std::min<std::int64_t>((std::llabs(dx) + std::llabs(dy)) * 4, kFastest));
    // Speed is 0 only when both sides are 0. The last direction is then kept instead of being
    // worked out from an empty vector.
    if (speed != 0) {
      motion.direction = DirectionOfVector(dx, dy);
    } else {
      nx = x0;
      ny = y0;
    }
  }
  if (speed != 0) {
    state.stillCycles = 0;
    state.shownSpeed = speed;
  }
  // A moving cycle leaves the count at 1, so the last speed still shows for nine still cycles and
  // drops to 0 on the tenth, when the count is 11.
  if (++state.stillCycles > kStillAfter) state.shownSpeed = 0;
  motion.speed = state.shownSpeed;

  motion.animationRoutine(object);
  // The new place must be written before the check below, which looks at the object where it now
  // stands.
  object->x = nx;
  object->y = ny;
  motion.changed = 1;
  MovementOf(object)->stepNumber = ++header.state->cycleStamp;
  MovedChecks().CheckMovedObject(*object);
  return 0;
}

void SetUp(ObjectHeader* object, MovementRecord record) {
  ObjectMotion& motion = *MotionOf(object);
  MouseMovementState& state = StateOf<MouseMovementState>(object);
  motion.movementRoutine = Step;
  motion.player = RecordField<std::uint16_t>(record, kMovementPlayer);
  // The limits are signed offsets from the starting place: x 200 with -50 and 80 allows 150 to
  // 280. Fields missing from a short record read as 0 and pin the object there.
  state.left = object->x + RecordField<std::int16_t>(record, 12);
  state.right = object->x + RecordField<std::int16_t>(record, 14);
  state.top = object->y + RecordField<std::int16_t>(record, 16);
  state.bottom = object->y + RecordField<std::int16_t>(record, 18);
  state.options = RecordOptions(record);
  motion.speed = 0;
  state.shownSpeed = 0;
  state.stillCycles = 0;
  motion.minimumSpeed = 0;
  motion.maximumSpeed = kFastest;
  if (!MovingAtStart(record)) Stop(object, false);
  motion.changed = 1;
}

}  // namespace mouse
}  // namespace

const MovementTypeRoutines kMouseMovementRoutines{
    mouse::SetUp,
    {StartFromStoppedWord, NoMovementRow, NoMovementRow, mouse::StopRow, NoMovementRow, NoMovementRow, NoMovementRow},
    nullptr};

}  // namespace qvx::player
