/*
 * Tests an object after it has moved and raises the resulting conditions at once. CheckMovedObject
 * clears the movement's results of the last check, then runs the tests its info flags select: play
 * area, background, other objects. The play-area test compares the motion part's previous box with
 * the current one, so it needs that box to be still the one from before the step. Events run
 * between the tests and may change the object, which is why its box and appearance are read late.
 * Condition parameters travel through the run header's shared event state.
 */
#include "events/collisions/collision_events.h"

#include <algorithm>
#include <limits>

#include "events/collisions/axis_setters.h"
#include "events/collisions/object_box.h"
#include "events/collisions/object_collisions.h"
#include "events/collisions/obstacle_collision.h"
#include "events/event_engine.h"
#include "events/moved_object_checks.h"
#include "events/selection/scratch_pool.h"
#include "objects/movements/movement_types.h"
#include "objects/movements/play_area.h"
#include "objects/movements/position_tests.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

ObjectBox PreviousBox(const ObjectMotion& motion) {
  return {motion.previousLeft, motion.previousTop, motion.previousRight, motion.previousBottom};
}

// The sides of the play area the box lies wholly beyond.
std::uint32_t SidesBeyond(const ObjectBox& box, std::int64_t width, std::int64_t height) {
  std::uint32_t sides = 0;
  // A box touching an edge from outside counts as beyond it: in an area 640 wide, left = 640 is
  // beyond the right side and left = 639 is not.
  if (box.right <= 0) sides |= kSideLeft;
  if (box.left >= width) sides |= kSideRight;
  if (box.bottom <= 0) sides |= kSideTop;
  if (box.top >= height) sides |= kSideBottom;
  return kPlayAreaSides[sides];
}

// Brings a 64-bit edge into 32 bits by stopping at the limits; a plain cast could turn a far right
// edge into a negative one and report the wrong side.
std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The sides the box sticks out of.
std::uint32_t SidesCrossed(const RunHeader& header, const ObjectBox& box) {
  return GetOutOfPlayAreaFlags(header, Clamped(box.left), Clamped(box.top), Clamped(box.right), Clamped(box.bottom));
}

void Raise(ObjectHeader& object, std::int16_t condition, Word parameter) {
  RunHeader& header = *object.runHeader;
  // Set just before the raise, because each raise reuses this one slot.
  header.state->events.triggerParameters[0] = parameter;
  Events().RaiseObjectCondition(header, object, condition);
}

void CheckPlayArea(ObjectHeader& object, ObjectMovement* movement) {
  RunHeader& header = *object.runHeader;
  const std::int32_t width = PlayAreaWidth(header);
  const std::int32_t height = PlayAreaHeight(header);
  const ObjectBox previous = PreviousBox(*MotionOf(&object));

  // Entering means having been wholly beyond some side and now being beyond none; a box merely
  // sticking out before the step does not count. The parameter tells the sides it came from.
  if (const std::uint32_t wasBeyond = SidesBeyond(previous, width, height)) {
    if (SidesBeyond(CurrentBox(object), width, height) == 0) {
      if (movement) movement->playAreaEvents |= kPlayAreaEnteredFlag;
      Raise(object, kEnteredPlayArea, wasBeyond);
    }
  }

  if (movement && movement->wrapSides) {
    // The box is taken afresh, since the entering event may have moved the object, and only sides
    // enabled for wrapping are kept.
    const std::uint32_t wrap = SidesBeyond(CurrentBox(object), width, height) & movement->wrapSides;
    const auto shifted = [](std::int32_t value, std::int32_t by) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
    };
    // The axes are handled apart, so an object beyond a corner wraps on both. In an area 640 wide,
    // an object at x = -20 that lies wholly beyond the left side goes to 620.
    if (wrap & kSideLeft) {
      SetObjectX(object, shifted(object.x, width));
    } else if (wrap & kSideRight) {
      SetObjectX(object, shifted(object.x, -width));
    }
    if (wrap & kSideTop) {
      SetObjectY(object, shifted(object.y, height));
    } else if (wrap & kSideBottom) {
      SetObjectY(object, shifted(object.y, -height));
    }
  }

  // Only sides newly crossed count: sticking out left before, and left and top now, gives top
  // alone. An object resting across an edge therefore raises nothing more. The current box is read
  // after the wrap.
  const std::uint32_t crossed = SidesCrossed(header, CurrentBox(object)) & ~SidesCrossed(header, previous);
  if (crossed) {
    if (movement) movement->playAreaEvents |= kPlayAreaLeftFlag;
    Raise(object, kLeftPlayArea, crossed);
  }
}

struct Appearance {
  std::int32_t image = 0;
  float angle = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

Appearance AppearanceOf(ObjectHeader& object) {
  // An object without a motion part is tested with image 0, no rotation and unit scale.
  if (!(object.flags & kObjectHasMotion)) return {};
  const ObjectMotion& motion = *MotionOf(&object);
  return {motion.image, motion.angle, motion.scaleX, motion.scaleY};
}

void CheckBackground(ObjectHeader& object, const Appearance& shown) {
  if ((object.flags & kObjectHasMovement) && MotionOf(&object)->movementType == kPlatformMovement) {
    CheckPlatformObstacle(object);
    return;
  }
  if (MovedChecks().TestObstacleCollision(object, shown.image, shown.angle, shown.scaleX, shown.scaleY, object.x,
                                          object.y, 0, kObstaclesOnly)) {
    Events().RaiseObjectCondition(*object.runHeader, object, kTouchedBackdrop);
  }
}

void CheckObjects(ObjectHeader& object, const Appearance& shown) {
  RunHeader& header = *object.runHeader;
  RunHeaderState& state = *header.state;
  // A null partner list makes the search consider every object.
  const std::uint16_t* partners = object.objectInfo ? object.objectInfo->collisionPartners : nullptr;
  CollisionEntry* end = nullptr;
  const std::int32_t found = MovedChecks().CollectObjectCollisions(object, shown.image, shown.angle, shown.scaleX,
                                                                  shown.scaleY, object.x, object.y, end, partners);
  // The search leaves its list at the pool's current position, so the address is noted before
  // TakeScratch claims the memory. The end pointer lies past the closing entry: two hits claim
  // three entries.
  auto* list = reinterpret_cast<CollisionEntry*>(state.scratchPosition);
  if (found <= 0 || !end) return;
  // Kept past this check: the events raised below may take from the pool.
  TakeScratch(state, static_cast<std::size_t>(reinterpret_cast<std::uint8_t*>(end) - state.scratchPosition));
  for (std::int32_t i = 0; i < found; ++i) {
    ObjectHeader* other = list[i].object;
    // Tested on each turn, as an event raised for an earlier entry may have begun destroying this
    // object.
    if (!other || (other->state & kStateDestroying)) continue;
    // The smaller kind raises the event, the moving object on a tie.
    ObjectHeader& trigger = other->kind < object.kind ? *other : object;
    // The partner is whichever of the two did not trigger. With kinds 2 and 5, the object of kind
    // 2 raises the event and the other is named in the event state.
    ObjectHeader& partner = &trigger == &object ? *other : object;
    state.events.otherObjectNumber = partner.number;
    Raise(trigger, kTouchedObject, static_cast<std::uint16_t>(partner.definitionHandle));
  }
}

}  // namespace

void CheckMovedObject(ObjectHeader& object) {
  ObjectMovement* movement = MovementOf(&object);
  if (movement) {
    movement->playAreaEvents = 0;
    movement->stopFlag = 0;
  }
  // Copied once, so events raised by one test do not change which tests follow.
  const std::uint16_t tests = object.infoFlags;
  // The box before the step is the motion part's.
  if ((tests & kTestsPlayArea) && (object.flags & kObjectHasMotion)) CheckPlayArea(object, movement);
  const Appearance shown = AppearanceOf(object);
  if (tests & kTestsBackground) CheckBackground(object, shown);
  if (tests & kTestsObjectCollisions) CheckObjects(object, shown);
}

Word QVX_CDECL CheckObjectNow(ObjectHeader* object) {
  if (!object || !object->runHeader || !object->runHeader->state) return 0;
  RunHeaderState& state = *object->runHeader->state;
  // The new stamp is given to the movement before the check, so this check does not share a number
  // with the step before it. An object without a movement advances the stamp all the same.
  ++state.cycleStamp;
  if (ObjectMovement* movement = MovementOf(object)) movement->stepNumber = state.cycleStamp;
  MovedChecks().CheckMovedObject(*object);
  return 0;
}

}  // namespace qvx::player
