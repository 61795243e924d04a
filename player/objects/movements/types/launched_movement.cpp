// Type 13: a shot waits while its shooter plays the shooting animation,
// then flies straight at its speed, or lets the physics engine object move
// it; 64 pixels outside the play area it is destroyed.
#include "objects/movements/types/launched_movement.h"

#include "objects/animations/animation_routines.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/play_area.h"
#include "objects/movements/types/builtin_movements.h"
#include "objects/movements/types/movement_support.h"
#include "objects/movements/types/physics_bodies.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/object_walk.h"
#include "qvx/memory.h"
#include "qvx/sprites.h"
#include "runner/cycle/physics_link.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

// Named, so that the types' routines keep their short names side by side.
namespace {
namespace launched {

constexpr std::int32_t kShootingAnimation = 6;
// How far outside the play area a shot lives on.
constexpr std::int32_t kMargin = 64;
constexpr float kEngineSpeedScale = 50.0f;

LaunchedState& Launched(ObjectHeader* object) { return StateOf<LaunchedState>(object); }

// The movement type must be checked before the state is read, since the same storage holds another
// layout for other types. The shooter is matched by pointer.
bool IsWaitingShotOf(ObjectHeader& object, const ObjectHeader* shooter) {
  if (!(object.flags & kObjectHasMovement) || MotionOf(&object)->movementType != kLaunchedMovement) return false;
  const LaunchedState& state = Launched(&object);
  return state.waiting && state.shooter == shooter;
}

void EnableCollisions(ObjectHeader* shot, bool on) {
  if (Sprite* sprite = MotionOf(shot)->sprite) EnableSpriteCollision(shot->runHeader->framePlayWindow, sprite, on ? 1 : 0);
}

// Asks the engine object for a body for the shot. If the routine, the memory or the body is
// missing, the state stays as it was and the shot flies by its own speed. On success the state
// owns the record until FreeLaunchedMovement.
void CreateBody(ObjectHeader* shot, ObjectHeader* engine, const void* link) {
  const PhysicsCreateBody create = CreateBodyRoutine(engine);
  if (!create) return;
  PhysicsBodyRecord* record = nullptr;
  if (!AllocateBlock(1, record)) return;
  record->engineWord = PhysicsEngineWord(engine);
  record->shot = shot;
  record->kind = kPhysicsBodyKind;
  record->engine = engine;
  record->shotIdentity = FixedValueOf(*shot);
  float linkValue = 0;
  // The float is copied out by bytes because it lies at a byte offset in a block of unknown type.
  std::memcpy(&linkValue, static_cast<const std::byte*>(link) + kPhysicsLinkFloat, sizeof linkValue);
  // The speed becomes a share of the fastest speed, scaled to 50: the fastest gives 50, half of it
  // 25.
  const float speedFactor = static_cast<float>(MotionOf(shot)->speed) / static_cast<float>(kFastest) * kEngineSpeedScale;
  // The record is filled in before the call because the engine receives it there; the body number
  // can be added only afterwards.
  const std::uint32_t body = create(engine, linkValue, speedFactor, record);
  if (!body) {
    FreeBlock(record);
    return;
  }
  record->body = body;
  LaunchedState& state = Launched(shot);
  state.body = body;
  state.bodyRecord = record;
}

bool OutsideWithMargin(ObjectHeader* shot) {
  const RunHeader& header = *shot->runHeader;
  // The hot spot is tested, not the box, and the limit itself is still inside: in a play area 640
  // wide, x 704 lives on and 705 does not.
  return shot->x < -kMargin || shot->x > PlayAreaWidth(header) + kMargin || shot->y < -kMargin ||
         shot->y > PlayAreaHeight(header) + kMargin;
}

bool ShooterIsShooting(const ObjectHeader* shooter) {
  // A missing shooter, or one without animations, counts as not shooting, so the shot does not
  // wait for it.
  if (!shooter) return false;
  const ObjectAnimation* animation = AnimationOf(const_cast<ObjectHeader*>(shooter));
  return animation && animation->animationNumber == kShootingAnimation;
}

// Runs each cycle in one of two phases. A waiting shot returns without moving while the shooter's
// animation lasts; once that ends it is launched and makes its first move in the same call.
std::int32_t QVX_STDCALL MoveLaunchedObject(ObjectHeader* shot) {
  ObjectMotion& motion = *MotionOf(shot);
  LaunchedState& state = Launched(shot);
  RunHeader& header = *shot->runHeader;
  if (state.waiting) {
    if (ShooterIsShooting(state.shooter)) return 0;
    LaunchShot(shot);
  }
  ObjectHeader* engine = state.body ? KeptPhysicsEngine(header) : nullptr;
  // The engine is asked for only when the shot has a body. Without a position routine the shot
  // takes the straight flight below.
  if (const PhysicsBodyPosition position = BodyPositionRoutine(engine)) {
    motion.animationRoutine(shot);
    // The routine writes into copies that start at the present values, so whatever it leaves
    // unwritten stays unchanged.
    std::int32_t x = shot->x;
    std::int32_t y = shot->y;
    float angle = motion.angle;
    position(engine, state.body, &x, &y, &angle);
    shot->x = x;
    shot->y = y;
    motion.angle = angle;
    motion.direction = 0;
    motion.changed = 1;
  } else {
    header.state->movePending = 1;
    motion.animationRoutine(shot);
    MoveObjectBySpeed(shot, motion.speed, motion.direction);
  }
  if (OutsideWithMargin(shot)) {
    // The slot's frame routine is removed along with the mark, so that the slot holds none while
    // the shot awaits destruction.
    header.objects[shot->number].frameRoutine = nullptr;
    MarkObjectForDestruction(header, shot->number);
  }
  return 0;
}

void InitLaunchedMovement(ObjectHeader* shot, MovementRecord) {
  ObjectMotion& motion = *MotionOf(shot);
  RunHeader& header = *shot->runHeader;
  // The engine object is searched for once and kept in the run header for later shots. If none was
  // found, the next shot searches again.
  if (!KeptPhysicsEngine(header)) KeepPhysicsEngine(header, FindPhysicsEngineObject(header));
  motion.movementRoutine = MoveLaunchedObject;
  // A waiting shot neither collides nor shows; LaunchShot undoes both.
  EnableCollisions(shot, false);
  if (ObjectSprite* sprite = SpriteOf(shot)) {
    sprite->visibility &= static_cast<std::uint16_t>(~kVisibleFlashPhase);
    HideObject(shot);
  }
  Launched(shot).waiting = 1;
  ClearFractions(shot);
  // The speed has to be set before this set-up runs: it is taken as found and becomes both limits,
  // and the movement record is not read.
  motion.maximumSpeed = motion.minimumSpeed = motion.speed;
  if (AnimationOf(shot)) ResetObjectAnimation(shot);
  motion.changed = 1;
}

// The body goes before the record, because the engine was given the record's address when it made
// the body. Both fields are cleared, so a second call finds nothing to free.
void FreeLaunchedMovement(ObjectHeader* shot) {
  LaunchedState& state = Launched(shot);
  if (state.body) {
    ObjectHeader* engine = KeptPhysicsEngine(*shot->runHeader);
    if (const PhysicsDestroyBody destroy = DestroyBodyRoutine(engine)) destroy(engine, state.body);
    state.body = 0;
  }
  PhysicsBodyRecord* record = state.bodyRecord;
  state.bodyRecord = nullptr;
  if (record) FreeBlock(record);
}

}  // namespace launched
}  // namespace

// Ends the waiting phase, whether called from the shot's own step or from LaunchPendingShots. The
// body is made here rather than at set-up, so the engine has none for a shot that still waits.
void LaunchShot(ObjectHeader* shot) {
  LaunchedState& state = launched::Launched(shot);
  launched::EnableCollisions(shot, true);
  if (ObjectSprite* sprite = SpriteOf(shot)) {
    sprite->visibility |= kVisibleFlashPhase;
    ShowObject(shot);
  }
  ObjectHeader* engine = KeptPhysicsEngine(*shot->runHeader);
  // The check for an existing body keeps a second launch from making another one and losing the
  // first record.
  if (engine && !state.body) {
    if (const void* link = GetPhysicsMovementLink(state.shooter)) launched::CreateBody(shot, engine, link);
  }
  state.waiting = 0;
}

// Launches the shooter's waiting shots at once, without asking whether its shooting animation has
// ended. Shots of other shooters go on waiting.
void LaunchPendingShots(ObjectHeader* shooter) {
  ForEachLiveObject(*shooter->runHeader, [&](ObjectHeader& object) {
    if (launched::IsWaitingShotOf(object, shooter)) LaunchShot(&object);
  });
}

// Every action row is empty, so speed, stop and bounce actions leave a shot alone. The release is
// needed for the body and its record.
const MovementTypeRoutines kLaunchedMovementRoutines{
    launched::InitLaunchedMovement,
    {NoMovementRow, NoMovementRow, NoMovementRow, NoMovementRow, NoMovementRow, NoMovementRow, NoMovementRow},
    launched::FreeLaunchedMovement};

}  // namespace qvx::player
