// Type 9: a character that walks on the backdrops, falls, jumps, climbs
// the ladders of its layer, crouches and rides on the object it stands on.
// Its landing and its pushing out of walls are the stop action's, which
// the application's collision events run.
#include <algorithm>
#include <cstdlib>

#include "events/moved_object_checks.h"
#include "events/object_info.h"
#include "events/selection/scratch_pool.h"
#include "objects/animations/animation_routines.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/play_area.h"
#include "objects/movements/position_tests.h"
#include "objects/movements/types/builtin_movements.h"
#include "objects/movements/types/movement_support.h"
#include "objects/movements/types/platform_support.h"

namespace qvx::player {

// Named, so that the types' routines keep their short names side by side.
namespace {
namespace platform {

// Bits of the player's control byte; several can be set at once, so they are tested with masks.
constexpr std::uint8_t kUp = 0x01;
constexpr std::uint8_t kDown = 0x02;
constexpr std::uint8_t kLeft = 0x04;
constexpr std::uint8_t kRight = 0x08;
constexpr std::uint8_t kFire1 = 0x10;
constexpr std::uint8_t kFire2 = 0x20;

// In the x 256 scale of the axis speeds: 250 * 256.
constexpr std::int32_t kFastestFall = 64000;
constexpr std::int32_t kLadderReach = 4;      // pixels above or below the feet
constexpr std::int32_t kLadderTopSearch = 32;  // pixels below the feet searched on leaving a ladder's top
// Pixels that must be free under the object before GroundTest lets it fall; less room than this
// counts as a slope to follow.
constexpr std::int32_t kGroundBelow = 10;
constexpr std::int32_t kPlatformBelow = 3;

// Jump controls.
constexpr std::int32_t kJumpWithUp = 1;
// These values are compared with the stored jump control; 0 matches none of them, so such an
// object does not jump.
constexpr std::int32_t kJumpWithFire1 = 2;
constexpr std::int32_t kJumpWithFire2 = 3;

// An object without this animation does not crouch; one without the next stands up at once.
constexpr std::int32_t kCrouchAnimation = 10;
constexpr std::int32_t kGetUpAnimation = 11;
// The animation each state asks for (1: moving, by speed).
constexpr std::int32_t kStateAnimations[] = {1, 9, 7, 8, 10, 11};

PlatformMovementState& Platform(ObjectHeader* object) { return StateOf<PlatformMovementState>(object); }

// Speeds x 256 along the axes, one pressed key accelerating toward the
// negative side and the other toward the positive one; pressing the other
// way turns the speed round at once.
void Accelerate(ObjectHeader* object, std::int32_t& speed, bool negative, bool positive) {
  // With a maximum of 50 the limit is 12800. The two blocks below run in sequence: a speed of
  // -1000 with only the positive key held, deceleration 200 and acceleration 300 becomes -800, is
  // turned to 800 and leaves the second block as 1100. With both keys held the speed ends on the
  // negative side.
  const std::int32_t fastest = MotionOf(object)->maximumSpeed * 256;
  const std::int32_t acceleration = ScaledByTime(object, MovementOf(object)->accelerationPerCycle);
  const std::int32_t deceleration = ScaledByTime(object, MovementOf(object)->decelerationPerCycle);
  if (speed <= 0) {
    if (negative) {
      speed = std::max(speed - acceleration, -fastest);
    } else if (speed < 0) {
      speed = std::min(speed + deceleration, 0);
    }
    if (positive) speed = -speed;
  }
  if (speed >= 0) {
    if (positive) {
      speed = std::min(speed + acceleration, fastest);
    } else if (speed > 0) {
      speed = std::max(speed - deceleration, 0);
    }
    if (negative) speed = -speed;
  }
}

// Up is the negative side of the vertical axis, down the positive one. Without either key the
// climb slows to a halt by the deceleration.
void LadderRule(ObjectHeader* object, PlatformMovementState& state, std::uint8_t controls) {
  std::int32_t vertical = state.vertical;
  Accelerate(object, vertical, controls & kUp, controls & kDown);
  state.vertical = vertical;
}

// Being on a ladder lifts the horizontal lock a blocked jump has set. The keys change the climbing
// speed only while a ladder is at the feet or 4 pixels above them; otherwise the speed stays for
// ChangeState to deal with.
void OnLadder(ObjectHeader* object, PlatformMovementState& state, std::uint8_t controls) {
  state.horizontalLock = 0;
  if (LadderAtFoot(object) || LadderAtFoot(object, -kLadderReach)) LadderRule(object, state, controls);
}

void ChangeVerticalSpeed(ObjectHeader* object, PlatformMovementState& state, std::uint8_t controls) {
  switch (state.state) {
    case kPlatformOnGround:
      // Up needs a ladder above the feet, down one below them, and up wins when both are held. The
      // first climbing acceleration is applied in the same step.
      if (((controls & kUp) && LadderAtFoot(object, -kLadderReach)) ||
          (!(controls & kUp) && (controls & kDown) && LadderAtFoot(object, kLadderReach))) {
        state.state = kPlatformOnLadder;
        OnLadder(object, state, controls);
      }
      break;
    case kPlatformOnLadder:
      OnLadder(object, state, controls);
      break;
    case kPlatformJumping:
    case kPlatformFalling:
      // Gravity adds an eighth of its value in speed per unscaled step. A jump of strength 50
      // starts at -12800; gravity 20 adds 640 a step, so the rise ends after 20 steps.
      state.vertical = std::min(state.vertical + ScaledByTime(object, state.gravity * 32), kFastestFall);
      break;
    default:
      break;
  }
}

// The direction of the move and its speed from the two axis speeds.
std::int32_t MoveDirection(std::int32_t h, std::int32_t v) {
  // Level moves are settled here: 16 is left, 0 is right, and standing still also gives 0.
  if (v == 0) return h < 0 ? 16 : 0;
  return DirectionOfVector(h, v);
}

// Recovers the speed along the direction from the axis where that direction has its larger
// component, which loses less to rounding and keeps a zero component out of the division. Where
// that component is 256, an axis speed of 12800 gives 50.
std::int32_t MoveSpeed(std::int32_t direction, std::int32_t h, std::int32_t v) {
  const std::int32_t ca = std::abs(kDirectionX[static_cast<std::size_t>(direction)]);
  const std::int32_t sa = std::abs(kDirectionY[static_cast<std::size_t>(direction)]);
  const std::int64_t speed = ca >= sa ? std::llabs(h) / ca : std::llabs(v) / sa;
  return static_cast<std::int32_t>(std::min<std::int64_t>(speed, kFastest));
}

// Sets the direction the object shows, which need not be the one it travels: a rising jump to the
// left faces 16 while f points up and left. Only a fall shows f itself. With no horizontal speed
// the last direction is kept.
void FaceMove(ObjectHeader* object, const PlatformMovementState& state, std::int32_t f) {
  std::int32_t& direction = MotionOf(object)->direction;
  if (state.state == kPlatformOnLadder && state.vertical != 0) {
    direction = state.vertical < 0 ? 8 : 24;
  } else if (state.state == kPlatformFalling) {
    direction = f;
  } else if (state.horizontal < 0) {
    direction = 16;
  } else if (state.horizontal > 0) {
    direction = 0;
  }
}

bool JumpKeys(std::int32_t jumpControl, std::uint8_t controls) {
  switch (jumpControl) {
    case kJumpWithUp:
      // Up alone does not jump; it needs left or right with it, which leaves plain up free for
      // taking a ladder.
      return (controls & kUp) && (controls & (kLeft | kRight));
    case kJumpWithFire1:
      return (controls & kFire1) != 0;
    case kJumpWithFire2:
      return (controls & kFire2) != 0;
    default:
      return false;
  }
}

// FindLastFreePosition works in window coordinates, while the object's position counts from the
// play area's origin; the display origin is the difference.
void PlaceAtWindow(ObjectHeader* object, std::int32_t wx, std::int32_t wy) {
  object->x = wx + object->runHeader->displayOriginX;
  object->y = wy + object->runHeader->displayOriginY;
}

// Falls when there is room under the feet; otherwise follows the ground
// down slopes of up to the platform depth.
void GroundTest(ObjectHeader* object, PlatformMovementState& state) {
  // This test takes the object's own coordinates, unlike the search below, which takes window
  // ones.
  if (TestPositionFree(object, object->x, object->y + kGroundBelow, state.footDepth, kObstaclesOnly, true)) {
    state.state = kPlatformFalling;
    return;
  }
  const RunHeader& header = *object->runHeader;
  const std::int32_t wx = object->x - header.displayOriginX;
  const std::int32_t wy = object->y - header.displayOriginY;
  std::int32_t x = wx;
  std::int32_t y = wy;
  // Searches from footDepth - 1 pixels lower back up to the present place, so the feet come down
  // with falling ground: with a depth of 8 the search starts 7 pixels down.
  FindLastFreePosition(object, wx, wy + state.footDepth - 1, wx, wy, state.footDepth, kObstaclesOnly, x, y);
  PlaceAtWindow(object, x, y);
  state.jumpLock = 0;
}

// Picks the state for the next step, after the object has moved. Speeds a new state must not
// inherit are cleared along with the change, since the next step builds on them.
void ChangeState(ObjectHeader* object, PlatformMovementState& state, std::uint8_t controls) {
  ObjectMotion& motion = *MotionOf(object);
  switch (state.state) {
    case kPlatformOnGround:
      // Here the ladder must be at the feet themselves, and a sideways key keeps the object
      // walking past it.
      if ((controls & (kUp | kDown)) && !(controls & (kLeft | kRight)) && LadderAtFoot(object)) {
        state.state = kPlatformOnLadder;
        state.horizontal = 0;
        break;
      }
      if ((controls & kDown) && HasAnimation(object, kCrouchAnimation)) {
        state.horizontal = 0;
        state.state = kPlatformCrouching;
      }
      // Runs after the crouch as well, so an object that crouches with no ground below it falls
      // instead. Over a ladder the test is skipped, and the ladder holds the object up.
      if (!LadderAtFoot(object)) GroundTest(object, state);
      break;
    case kPlatformOnLadder:
      // Past the end of the ladder the climb is halted, but the state stays on the ladder until
      // left or right is pressed.
      if (!LadderAtFoot(object)) {
        if (state.vertical < 0) {
          // Climbed off the top: down onto the ladder's last rung.
          for (std::int32_t dy = 0; dy < kLadderTopSearch; ++dy) {
            if (LadderAtFoot(object, dy)) {
              object->y += dy;
              break;
            }
          }
        }
        state.vertical = 0;
      }
      // Stepping off sideways goes to the ground state even in mid-air; the ground test of a later
      // step turns it into a fall.
      if (controls & (kLeft | kRight)) {
        state.state = kPlatformOnGround;
        state.vertical = 0;
      }
      break;
    case kPlatformJumping:
      // The top of the jump: gravity has used up the upward speed. A jump of strength 0 gets here
      // in the step that began it.
      if (state.vertical >= 0) state.state = kPlatformFalling;
      break;
    case kPlatformFalling:
      // A falling object catches any ladder at its feet without a key being pressed, and faces up.
      if (LadderAtFoot(object)) {
        state.vertical = 0;
        state.state = kPlatformOnLadder;
        motion.direction = 8;
      }
      break;
    case kPlatformCrouching:
      // Letting go of down ends the crouch. The ground test below follows in either case and may
      // replace the new state with falling.
      if (!(controls & kDown)) {
        if (!HasAnimation(object, kGetUpAnimation)) {
          state.state = kPlatformOnGround;
        } else {
          state.state = kPlatformGettingUp;
          motion.animationRequest = kGetUpAnimation;
          motion.animationRoutine(object);
          // One repeat only, because the getting-up state lasts until the animation has no frames
          // left to show.
          if (ObjectAnimation* animation = AnimationOf(object)) animation->repeats = 1;
        }
      }
      GroundTest(object, state);
      break;
    case kPlatformGettingUp:
      if (const ObjectAnimation* animation = AnimationOf(object); !animation || animation->frameCount == 0)
        state.state = kPlatformOnGround;
      break;
    default:
      break;
  }
}

// Carried by the one object it stands on, from the second step on that
// object.
void RideOnPlatform(ObjectHeader* object, PlatformMovementState& state) {
  RunHeader& header = *object->runHeader;
  ObjectHeader* platform = nullptr;
  // Room for one entry per live object and one more. When it cannot be had, no platform is found
  // and the ride ends.
  if (MakeScratchRoom(*header.state, (static_cast<std::size_t>(header.liveObjects) + 1) * sizeof(CollisionEntry))) {
    const ObjectMotion& motion = *MotionOf(object);
    const std::uint16_t* partners = object->objectInfo ? object->objectInfo->collisionPartners : nullptr;
    CollisionEntry* end = nullptr;
    // The list is read where the pool stands after the search, which may
    // have moved it to find room.
    if (MovedChecks().CollectObjectCollisions(*object, motion.image, motion.angle, motion.scaleX, motion.scaleY,
                                              object->x, object->y, end, partners) == 0 &&
        MovedChecks().CollectObjectCollisions(*object, motion.image, motion.angle, motion.scaleX, motion.scaleY,
                                              object->x, object->y + kPlatformBelow, end, partners) == 1)
      platform = reinterpret_cast<const CollisionEntry*>(header.state->scratchPosition)[0].object;
  }
  if (!platform) {
    state.platform = nullptr;
    return;
  }
  // First step on this object: only its position is noted, as there is no earlier one to measure
  // its movement from.
  if (platform != state.platform) {
    state.platform = platform;
    state.platformX = platform->x;
    state.platformY = platform->y;
    return;
  }
  // Moves by what the platform has moved since the last step: from x 100 to 104 adds 4. The new
  // position is noted before the collision check.
  object->x += platform->x - state.platformX;
  object->y += platform->y - state.platformY;
  state.platformX = platform->x;
  state.platformY = platform->y;
  MovedChecks().CheckMovedObject(*object);
  MotionOf(object)->changed = 1;
}

// One step of the movement. Keys change the axis speeds, the speeds give a direction and a speed,
// the object is animated and moved, and only then are the jump keys and the change of state looked
// at. The state seen by the move is thus the one the previous step left, apart from taking a
// ladder in ChangeVerticalSpeed.
std::int32_t QVX_STDCALL Step(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  PlatformMovementState& state = Platform(object);
  object->runHeader->state->movePending = 1;
  const std::uint8_t controls = PlayerControlsOf(object);
  ComputeFootPoint(object);

  // While the lock is on, left and right do not build up speed against the wall that stopped the
  // jump.
  if (!state.horizontalLock) {
    std::int32_t horizontal = state.horizontal;
    Accelerate(object, horizontal, controls & kLeft, controls & kRight);
    state.horizontal = horizontal;
  }
  ChangeVerticalSpeed(object, state, controls);

  const std::int32_t f = MoveDirection(state.horizontal, state.vertical);
  motion.speed = MoveSpeed(f, state.horizontal, state.vertical);
  FaceMove(object, state, f);

  // The state is the index into the table, so the table's order must follow the states' numbers;
  // the remainder keeps the index inside it.
  motion.animationRequest = kStateAnimations[static_cast<std::size_t>(state.state) % std::size(kStateAnimations)];
  motion.animationRoutine(object);
  // Computed again because the animation routine has run since the first time.
  ComputeFootPoint(object);
  MoveObjectBySpeed(object, motion.speed, f);

  // The jump is set up after this step's move, so it first lifts the object in the next step, with
  // one share of gravity already taken off. Crouching and getting up do not allow it, nor does the
  // jump lock set at the sides of the play area.
  if ((state.state == kPlatformOnGround || state.state == kPlatformOnLadder) && !state.jumpLock &&
      JumpKeys(state.jumpControl, controls)) {
    state.vertical = -state.jumpStrength * 256;
    state.state = kPlatformJumping;
  }
  ChangeState(object, state, controls);
  if (state.state == kPlatformOnGround || state.state == kPlatformCrouching || state.state == kPlatformGettingUp) {
    RideOnPlatform(object, state);
  } else {
    // Forgetting the platform makes a later landing on the same object start from its position at
    // that time, not from an old one.
    state.platform = nullptr;
  }
  return 0;
}

// Searches the segment in window coordinates with the platform test's
// depth or all rows; puts the object at what was found.
bool SearchAndPlace(ObjectHeader* object, std::int32_t wx, std::int32_t wy, std::int32_t tx, std::int32_t ty,
                    std::int32_t bottomRows) {
  std::int32_t x = wx;
  std::int32_t y = wy;
  // The object is left where it was when nothing is found, so callers can try one search after
  // another.
  const bool found = FindLastFreePosition(object, wx, wy, tx, ty, bottomRows, kObstaclesOnly, x, y);
  if (found) PlaceAtWindow(object, x, y);
  return found;
}

// Several sides can be reported together, as in a corner, so each is tested by itself. Top and
// bottom come last and clear the jump lock that a left or right side has set.
void StopAtPlayArea(ObjectHeader* object, PlatformMovementState& state) {
  const RunHeader& header = *object->runHeader;
  const std::uint32_t sides = ObjectOutOfPlayArea(*object, object->x, object->y);
  if (sides & kSideLeft) {
    state.horizontal = 0;
    state.jumpLock = 1;
    object->x = object->hotSpotX;
  }
  if (sides & kSideRight) {
    state.horizontal = 0;
    state.jumpLock = 1;
    // Puts the image's right edge on the border: in an area 640 wide, an object 32 wide with its
    // hot spot at 16 goes to x 624.
    object->x = PlayAreaWidth(header) - object->width + object->hotSpotX;
  }
  if (sides & kSideTop) {
    state.vertical = 0;
    state.jumpLock = 0;
    object->y = object->hotSpotY;
  }
  if (sides & kSideBottom) {
    state.vertical = 0;
    state.jumpLock = 0;
    object->y = PlayAreaHeight(header) - object->height + object->hotSpotY;
  }
  state.horizontalLock = 0;
  // A jump ends in a fall; each other state becomes walking, and a later ground test decides
  // whether there is a floor.
  state.state = state.state == kPlatformJumping ? kPlatformFalling : kPlatformOnGround;
}

// Lands, climbs a step or is pushed out of what it touched.
void StopAtObstacle(ObjectHeader* object, PlatformMovementState& state) {
  ObjectMotion& motion = *MotionOf(object);
  const RunHeader& header = *object->runHeader;
  state.jumpLock = 0;
  const std::int32_t wx = object->x - header.displayOriginX;
  const std::int32_t wy = object->y - header.displayOriginY;
  const std::int32_t sx = motion.previousX - header.displayOriginX;
  const std::int32_t sy = motion.previousY - header.displayOriginY;
  switch (state.state) {
    case kPlatformFalling: {
      std::int32_t x = wx;
      std::int32_t y = wy;
      // Goes back along the way it came, toward the position before the move, testing only the
      // foot rows so that a wall beside the body does not prevent the landing.
      FindLastFreePosition(object, wx, wy, sx, sy, state.footDepth, kObstaclesOnly, x, y);
      PlaceAtWindow(object, x, y);
      state.state = kPlatformOnGround;
      motion.changed = 1;
      // Asks with all rows whether one more pixel down is free. If not, the object stands on
      // something: the fall is over and the walking speed is carried on, so a horizontal speed of
      // -5120 gives speed 20.
      if (TestPositionFree(object, object->x, object->y + 1, 0, kObstaclesOnly, true)) {
        motion.speed = 0;
        state.horizontal = 0;
      } else {
        state.horizontalLock = 0;
        motion.speed = std::abs(state.horizontal / 256);
        state.vertical = 0;
      }
      return;
    }
    case kPlatformOnGround:
    case kPlatformCrouching:
    case kPlatformGettingUp:
      // First tries to climb: a free place up to footDepth pixels straight above is taken with the
      // speeds unchanged, which carries the object up steps and slopes. Only then is it sent back
      // toward its previous place and halted.
      if (SearchAndPlace(object, wx, wy, wx, wy - state.footDepth, 0)) return;
      if (SearchAndPlace(object, wx, wy, sx, sy, 0)) {
        motion.speed = state.horizontal = state.vertical = 0;
        return;
      }
      break;
    case kPlatformJumping:
      if (SearchAndPlace(object, wx, wy, wx, wy - state.footDepth, 0)) return;
      // The jump hit something too high to step onto. The lock holds until landing on solid
      // footing, reaching a ladder or meeting the play area's border.
      state.horizontalLock = 1;
      state.horizontal = 0;
      break;
    case kPlatformOnLadder:
      // No climbing step is tried here; a ladder move is only taken back along its way.
      if (SearchAndPlace(object, wx, wy, sx, sy, 0)) {
        motion.speed = state.horizontal = state.vertical = 0;
        return;
      }
      break;
    default:
      break;
  }
  // Last resort, when no search found a place: the obstacle may have been met by a change of image
  // or angle, so these are taken back first, and the position only if the object still does not
  // fit.
  motion.image = motion.previousImage;
  motion.angle = motion.previousAngle;
  if (!TestPositionFree(object, object->x, object->y, 0, kObstaclesOnly, true)) {
    object->x = motion.previousX;
    object->y = motion.previousY;
  }
  motion.changed = 1;
}

void Stop(ObjectHeader* object, bool collided) {
  PlatformMovementState& state = Platform(object);
  // A stop that is not an answer to a collision just clears the speeds and keeps the state, so a
  // falling object starts to fall anew from zero.
  if (!collided) {
    MotionOf(object)->speed = 0;
    state.horizontal = 0;
    state.vertical = 0;
    return;
  }
  // For a collision the rest of the step is given up first; the event's condition then tells the
  // border from an obstacle. Other conditions change nothing more.
  StopCurrentStep(object);
  const std::int16_t condition = ConditionOfEvent(object);
  if (condition == kLeftPlayArea) {
    StopAtPlayArea(object, state);
  } else if (condition == kTouchedBackdrop || condition == kTouchedObject) {
    StopAtObstacle(object, state);
  }
}

// The stop action counts as a collision answer only for the object that made the last movement
// step.
void StopRow(ObjectHeader* object, std::int32_t) { Stop(object, MadeLastMovementStep(object)); }

void MaximumSpeed(ObjectHeader* object, std::int32_t value) {
  PlatformMovementState& state = Platform(object);
  MotionOf(object)->maximumSpeed = value;
  StopCurrentStep(object);
  if (state.horizontal > value * 256) state.horizontal = value * 256;
}

void Speed(ObjectHeader* object, std::int32_t value) {
  ObjectMotion& motion = *MotionOf(object);
  PlatformMovementState& state = Platform(object);
  // The axis speeds are rebuilt from the capped value and the direction shown: asking for 80 with
  // a maximum of 50 gives 50.
  const std::int32_t speed = std::min(value, motion.maximumSpeed);
  const auto direction = static_cast<std::size_t>(motion.direction & 31);
  motion.speed = speed;
  state.horizontal = speed * kDirectionX[direction];
  state.vertical = speed * kDirectionY[direction];
  StopCurrentStep(object);
}

void Direction(ObjectHeader* object, std::int32_t value) {
  ObjectMotion& motion = *MotionOf(object);
  PlatformMovementState& state = Platform(object);
  // Wraps into the 32 directions: 35 becomes 3 and -1 becomes 31. The speed is kept and split anew
  // over the axes.
  const std::int32_t direction = value & 31;
  motion.direction = direction;
  state.horizontal = motion.speed * kDirectionX[static_cast<std::size_t>(direction)];
  state.vertical = motion.speed * kDirectionY[static_cast<std::size_t>(direction)];
}

void SetUp(ObjectHeader* object, MovementRecord record) {
  ObjectMotion& motion = *MotionOf(object);
  PlatformMovementState& state = Platform(object);
  motion.movementRoutine = Step;
  ClearFractions(object);
  state.horizontal = 0;
  motion.speed = 0;
  TakeDrivingFields(object, record);
  state.gravity = RecordField<std::uint16_t>(record, 20);
  state.jumpStrength = RecordField<std::uint16_t>(record, 22);
  const std::int32_t jumpControl = RecordField<std::uint16_t>(record, 18);
  // A stored control above 3 falls back to jumping with up; 0 stays and means no jump.
  state.jumpControl = jumpControl > kJumpWithFire2 ? kJumpWithUp : jumpControl;
  state.vertical = 0;
  state.horizontalLock = 0;
  state.jumpLock = 0;
  state.platform = nullptr;
  // This form of Stop does not read the state, which is why the state can be set after it.
  if (!MovingAtStart(record)) Stop(object, false);
  state.initialDirection = motion.direction;
  motion.changed = 1;
  state.state = kPlatformOnGround;
}

}  // namespace platform
}  // namespace

// Ties the type to the movement framework: SetUp installs Step as the object's movement routine,
// and the rows serve the actions. Two rows share StopRow.
const MovementTypeRoutines kPlatformMovementRoutines{
    platform::SetUp, {NoMovementRow, platform::MaximumSpeed, platform::Speed, platform::StopRow, NoMovementRow, platform::StopRow, platform::Direction}, nullptr};

}  // namespace qvx::player
