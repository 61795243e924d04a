/*
 * Creates shots and launches them. The two actions differ in where the direction comes from:
 * ActionShoot takes it from the position block, ActionShootToward computes it from the start and a
 * second, target position. Both hand over to ShootObject, which creates the instance, fills its
 * motion, sets up the launched movement, adds the shot to the selection and then animates the
 * shooter.
 */
#include "events/common/shot_actions.h"

#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/common/directions.h"
#include "events/common/position_parameter.h"
#include "events/selection/condition_walk.h"
#include "objects/animations/animation_block.h"
#include "objects/animations/animation_routines.h"
#include "objects/display_flags.h"
#include "objects/layer_flags.h"
#include "objects/movements/movement_types.h"
#include "objects/movements/types/builtin_movements.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/object_walk.h"
#include "qvx/movement_states.h"
#include "qvx/object_parts.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kShootingAnimation = 6;
constexpr std::uint16_t kShotCreationFlags = 3;
constexpr std::uint32_t kLayerShownMask = kLayerVisible | kLayerHiddenAtRun;

// The shooter plays its shooting animation once, when its definition has one.
void PlayShootingAnimation(ObjectHeader& shooter) {
  ObjectAnimation* animation = (shooter.flags & kObjectHasMotion) ? AnimationOf(&shooter) : nullptr;
  if (!animation) return;
  const AnimationBlock block(reinterpret_cast<const std::uint8_t*>(shooter.properties));
  // The count is checked first, so that AnimationAt is asked just for an index the block has.
  if (block.count() <= kShootingAnimation || !block.AnimationAt(kShootingAnimation)) return;
  // The field holds the animation's number plus one, so 6 is stored as 7.
  animation->forcedAnimation = kShootingAnimation + 1;
  AnimateObject(&shooter, false);
  if (animation->repeats == 0) animation->repeats = 1;
}

}  // namespace

std::int32_t ShootObject(RunHeader& header, const std::byte* record, ObjectHeader* shooter, std::int32_t x,
                         std::int32_t y, std::int32_t direction) {
  const std::byte* data = ParameterData(ActionParameter(record, 0), kShotNamedBytes);
  if (!data) return -1;
  const std::int16_t size = Load<std::int16_t>(ActionParameter(record, 0));
  // The data's length without the head; it decides below whether the block reaches as far as the
  // speed.
  const std::size_t bytes = static_cast<std::size_t>(size) - kParameterHeaderSize;
  const std::int32_t layer = shooter ? shooter->layer : -1;
  const std::int32_t number = CreateObjectInstance(header, Load<std::int16_t>(data + kShotFrameInstance),
                                                   Load<std::int16_t>(data + kShotDefinition), x, y, direction,
                                                   kShotCreationFlags, layer, -1);
  ObjectHeader* shot = number >= 0 ? ObjectInSlot(header, number) : nullptr;
  // A negative creation result goes to the caller unchanged, while a number whose slot turns out
  // empty becomes -1.
  if (!shot) return number >= 0 ? -1 : number;
  if (shot->flags & kObjectHasMotion) {
    ObjectMotion& motion = *MotionOf(shot);
    motion.direction = direction;
    // The speed lies at bytes 30 and 31, so it is read from 32 bytes on; a shorter block, which
    // may still name the shot, launches at speed 0.
    motion.speed = bytes >= kShotSpeed + 2 ? Load<std::int16_t>(data + kShotSpeed) : 0;
    if (MovementOf(shot)) {
      MovementStateOf<LaunchedState>(shot)->shooter = shooter;
      motion.movementType = kLaunchedMovement;
    }
  }
  // A layer counts as shown only with kLayerVisible set and kLayerHiddenAtRun clear. A shot made
  // on any other layer is hidden at once.
  if (layer != -1 && SpriteOf(shot) && (shot->flags & kObjectHasMotion) &&
      (LayerFlagsOf(header, layer) & kLayerShownMask) != kLayerVisible) {
    HideObject(shot);
  }
  // Direction, speed, shooter and movement type are stored before this call, so the set-up finds
  // them in place.
  if (MovementOf(shot)) kLaunchedMovementRoutines.setUp(shot, MovementRecord{});
  AddObjectToSelection(header, *shot);
  // Reached only once the shot exists, so a failed creation leaves the shooter's animation alone.
  if (shooter) PlayShootingAnimation(*shooter);
  return number;
}

void ActionShoot(RunHeader& header, std::byte* record) {
  ObjectHeader* shooter = BeginObjectAction(header, record);
  if (!shooter) return;
  PositionRead start;
  const std::byte* parameter = ActionParameter(record, 0);
  if (!ReadPositionParameterOf(header, parameter, kPositionWantsDirection | 0x10, start)) return;
  // The direction read may be -1 for none, and it goes through WrapDirection like the others.
  ShootObject(header, record, shooter, start.x, start.y, WrapDirection(start.direction));
}

void ActionShootToward(RunHeader& header, std::byte* record) {
  ObjectHeader* shooter = BeginObjectAction(header, record);
  if (!shooter) return;
  const ObjectAnimation* animation = (shooter->flags & kObjectHasMotion) ? AnimationOf(shooter) : nullptr;
  // While the shooting animation is playing no further shot is made, so its length limits the rate
  // of fire. ActionShoot has no such limit.
  if (animation && animation->animationNumber == kShootingAnimation) return;
  PositionRead start, target;
  if (!ReadPositionParameterOf(header, ActionParameter(record, 0), 0x10, start)) return;
  if (!ReadPositionParameterOf(header, ActionParameter(record, 1), 0, target)) return;
  ShootObject(header, record, shooter, start.x, start.y,
              DirectionFromVector(std::int64_t{target.x} - start.x, std::int64_t{target.y} - start.y));
}

}  // namespace qvx::player
