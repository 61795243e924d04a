/*
 * Carries out event actions on objects. An action gets its object through WithObject and
 * BeginObjectAction, which give one object per pass and ask for another pass while more remain;
 * without an object nothing is changed. The action takes its values from the record's parameters
 * and writes the object's motion, movement, animation or sprite fields, or hands the value to a
 * plug-in instance or a movement table row. Changes to position, direction, scale and angle set
 * motion->changed, after the new values are stored.
 */
#include "events/common/common_actions.h"

#include <algorithm>
#include <cmath>

#include "events/common/common_records.h"
#include "events/common/directions.h"
#include "events/common/position_parameter.h"
#include "events/expressions/value_conversions.h"
#include "events/selection/action_iterators.h"
#include "objects/animations/animation_routines.h"
#include "objects/display/backdrop_paste.h"
#include "objects/images/image_replacement.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_list.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/movement_types.h"
#include "objects/movements/object_position.h"
#include "objects/movements/plugin_movement.h"
#include "objects/movements/types/path_movement.h"
#include "objects/movements/types/physics_bodies.h"
#include "objects/object_display_support.h"
#include "qvx/images.h"
#include "qvx/movement_plugins.h"
#include "qvx/movement_states.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"
#include "runner/definitions/object_definitions.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int16_t kActiveKind = 2;
// Values above these limits are cut down to them, not refused. The rotation and gravity limits
// hold for the built-in movements only; a plug-in gets the value as it was given.
constexpr std::int32_t kFastestAnimationSpeed = 100;
constexpr std::int32_t kMostRotationSpeed = 100;
constexpr std::int32_t kMostGravity = 250;
// Up to and including this value SetRate takes the per-cycle step from PerCycleAmount; above it
// the step is the value times 256.
constexpr std::int32_t kFixedPerCycleValues = 100;

// Gives -1 when the motion part or the movement is missing, so callers can compare types without
// null tests. Any other result means the motion part exists, which SetAxis relies on in its
// plug-in branch.
std::int32_t MovementType(ObjectHeader& object) {
  const ObjectMotion* motion = MotionIfAny(&object);
  return motion && MovementOf(&object) ? motion->movementType : -1;
}
// Null both for another kind of movement and for a plug-in movement without an instance, so
// callers need only one test.
CMovementInstance* Plugin(ObjectHeader& object) {
  return MovementType(object) == kPluginMovement ? PluginInstanceOf(&object) : nullptr;
}
bool IsDestroying(const ObjectHeader& object) { return (object.state & kStateDestroying) != 0; }

void MarkChanged(ObjectHeader& object) {
  if (ObjectMotion* motion = MotionIfAny(&object)) motion->changed = 1;
}
void StopStep(ObjectHeader& object) {
  if (ObjectMovement* movement = MovementOf(&object)) movement->stopFlag = -1;
}

// Direction changes end with the object redisplayed: the active kind
// animates, the others run their display routine.
void Redisplay(ObjectHeader& object) {
  if (object.kind == kActiveKind) {
    AnimateObject(&object, false);
  } else if (object.display) {
    object.display(&object);
  }
}

// The current direction, a plug-in that keeps its own asked.
std::int32_t CurrentDirection(ObjectHeader& object) { return MotionIfAny(&object) ? GetObjectDirection(&object) : 0; }

// Steps 2 and 3 of set direction.
void TurnTo(ObjectHeader& object, std::int32_t direction) {
  ObjectMotion* motion = MotionIfAny(&object);
  // An object that already faces this way is left alone: no changed mark, no movement row and no
  // redisplay.
  if (!motion || CurrentDirection(object) == direction) return;
  // The direction is stored before the movement row and the redisplay run, so both find the new
  // value in the motion part.
  motion->direction = direction;
  motion->changed = 1;
  RunMovementRow(&object, kRowSetDirection, direction);
  Redisplay(object);
}

// An action with its object and first parameter's integer.
template <typename Apply>
void WithObject(RunHeader& header, std::byte* record, Apply&& apply) {
  // The callback runs only with an object in hand, so it takes a reference and needs no null test.
  // By then the record's flags are already stored and any further pass is already asked for.
  if (ObjectHeader* object = BeginObjectAction(header, record)) apply(*object);
}

void RunRow(RunHeader& header, std::byte* record, MovementRow row, bool withValue) {
  WithObject(header, record, [&](ObjectHeader& object) {
    // The parameter is read before the motion test, so its expression is evaluated even for an
    // object that has no motion part.
    const std::int32_t value = withValue ? ParameterInteger(header, ActionParameter(record, 0)) : 0;
    if (MotionIfAny(&object)) RunMovementRow(&object, row, value);
  });
}

// A direction parameter: a mask drawn from, or an expression.
std::int32_t DirectionParameter(RunHeader& header, const std::byte* parameter) {
  if (parameter && ParameterCodeOf(parameter) == kParameterDirections) {
    const std::byte* data = ParameterData(parameter, sizeof(std::uint32_t));
    // When ParameterData gives null, the draw is made from an empty mask. The direction drawn is
    // returned as it is, while the expression below is wrapped.
    return PickDirectionFromMask(header, data ? Load<std::uint32_t>(data) : 0);
  }
  return WrapDirection(ParameterInteger(header, parameter));
}

void SetAxis(RunHeader& header, std::byte* record, bool isX) {
  WithObject(header, record, [&](ObjectHeader& object) {
    const std::int32_t value = ParameterInteger(header, ActionParameter(record, 0));
    const std::int32_t type = MovementType(object);
    if (type == kPathMovement) {
      // A path movement is moved through SetObjectPosition, with the other coordinate passed back
      // unchanged.
      SetObjectPosition(&object, isX ? value : object.x, isX ? object.y : value);
      return;
    }
    ObjectMotion* motion = MotionIfAny(&object);
    if (type == kPluginMovement) {
      CMovementInstance* instance = PluginInstanceOf(&object);
      if (!instance) return;
      isX ? instance->SetX(&object, value) : instance->SetY(&object, value);
      // The motion part needs no test here, as the plug-in type was read from it. Unlike the
      // branch below, this one marks the object changed even when the coordinate stays the same.
      motion->changed = 1;
      StopStep(object);
      motion->checkOnce = 1;
      return;
    }
    std::int32_t& field = isX ? object.x : object.y;
    // An equal value leaves the stop flag and the changed mark alone, but checkOnce is still set
    // afterwards.
    if (field != value) {
      field = value;
      StopStep(object);
      MarkChanged(object);
    }
    if (motion) motion->checkOnce = 1;
  });
}

void SelectMovement(RunHeader& header, ObjectHeader& object, std::int32_t index) {
  const ObjectMovement* movement = MovementOf(&object);
  if (!movement || !header.application) return;
  const ObjectDefinition* definition =
      FindDefinitionByHandle(*header.application, static_cast<std::uint16_t>(object.definitionHandle));
  if (!definition || !definition->properties) return;
  // The index does not wrap round. With three movements and index 2 current, the next one would be
  // 3 and is refused; with index 0 current, the previous one would be -1 and is refused too. The
  // object then keeps its movement.
  if (index < 0 || index >= MovementCount(definition->properties)) return;
  // All the checks stand before this line because the old movement ends here; a refused choice
  // must leave it whole. The pointer fetched at the top must not be used from here on.
  FreeObjectMovement(&object);
  SetObjectMovement(index, &object, definition->properties, nullptr);
  // Asked after the new movement is set, so the type and the instance are those of the new
  // movement, not of the one just freed.
  if (IsPhysicsMovement(&object)) {
    if (CMovementInstance* instance = PluginInstanceOf(&object)) instance->StartPhysics(&object);
  }
}

// Forced animation fields (+1, 0 none) and the animation run again.
template <typename Change>
void ChangeAnimation(RunHeader& header, std::byte* record, bool redisplay, Change&& change) {
  WithObject(header, record, [&](ObjectHeader& object) {
    ObjectAnimation* animation = AnimationOf(&object);
    if (!animation) return;
    // The fields change before the animation runs, so that run already works with the new forced
    // values. The two speed actions pass redisplay as false and so leave the changed mark alone.
    change(*animation, object);
    AnimateObject(&object, false);
    if (redisplay) MarkChanged(object);
  });
}

// Acceleration and deceleration: the given value and its per-cycle step.
void SetRate(RunHeader& header, std::byte* record, bool acceleration) {
  WithObject(header, record, [&](ObjectHeader& object) {
    const std::int32_t value = ParameterInteger(header, ActionParameter(record, 0));
    if (MovementType(object) == kPluginMovement) {
      if (CMovementInstance* instance = PluginInstanceOf(&object)) {
        acceleration ? instance->SetAcceleration(&object, value) : instance->SetDeceleration(&object, value);
      }
      // A plug-in movement ends here even without an instance, so the built-in rate fields are
      // never written for it.
      return;
    }
    ObjectMovement* movement = MovementOf(&object);
    if (!movement) return;
    // A value of 150 gives a step of 150 * 256 = 38400, while 100 and below, negative values
    // included, go through PerCycleAmount. The value as given is stored beside the step.
    const std::int32_t perCycle = value <= kFixedPerCycleValues ? PerCycleAmount(value) : value << 8;
    if (acceleration) {
      movement->acceleration = value;
      movement->accelerationPerCycle = perCycle;
    } else {
      movement->deceleration = value;
      movement->decelerationPerCycle = perCycle;
    }
  });
}

void PathNodeAction(RunHeader& header, std::byte* record, void (*go)(ObjectHeader*, const wchar_t*)) {
  WithObject(header, record, [&](ObjectHeader& object) {
    const wchar_t* name = ParameterText(header, ActionParameter(record, 0));
    // The name has been read by now whatever the movement is; on any movement but a path it is
    // simply dropped.
    if (MovementType(object) == kPathMovement) go(&object, name);
  });
}

void Paste(RunHeader& header, std::byte* record, bool keep) {
  WithObject(header, record, [&](ObjectHeader& object) {
    if (IsDestroying(object)) return;
    // The animation is run before the paste, so the paste works from the state that run leaves.
    AnimateObject(&object, false);
    ObjectMotion* motion = MotionIfAny(&object);
    // Only a paste that does not keep the object, on layer 0 and with a sprite, marks the sprite
    // for redraw. The paste itself follows in every case, with keep passed on.
    if (!keep && object.layer == 0 && motion && motion->sprite) {
      ChangeSpriteState(WindowOf(object), motion->sprite, kStateRedraw);
    }
    const auto obstacle = static_cast<std::uint16_t>(ParameterInteger(header, ActionParameter(record, 0)));
    PasteObjectIntoBackground(object, obstacle, keep);
  });
}

// Width, height and hot spot of the current image shown so.
void TakeTransformedSize(ObjectHeader& object, float angle, float scaleX, float scaleY) {
  const ObjectMotion* motion = MotionIfAny(&object);
  if (IsDestroying(object) || !motion || !object.runHeader || !object.runHeader->mediaApp) return;
  ImageInfo info{};
  // When the image's measures cannot be had, the old size and hot spot stay. Otherwise all four
  // are replaced together, so the hot spot always belongs to the same shape as the size.
  if (!GetTransformedImageInfo(object.runHeader->mediaApp, motion->image, angle, scaleX, scaleY, &info)) return;
  object.width = info.width;
  object.height = info.height;
  object.hotSpotX = info.hotSpotX;
  object.hotSpotY = info.hotSpotY;
}

// An object without a motion part or sprite reads as having no bits set, so resampling and
// antialiasing count as off for it.
std::uint16_t VisibilityBits(ObjectHeader& object) {
  const ObjectSprite* sprite = MotionIfAny(&object) ? SpriteOf(&object) : nullptr;
  return sprite ? sprite->visibility : 0;
}
void SetVisibilityBit(ObjectHeader& object, std::uint16_t bit, bool on) {
  ObjectSprite* sprite = MotionIfAny(&object) ? SpriteOf(&object) : nullptr;
  if (!sprite) return;
  std::uint16_t visibility = sprite->visibility;
  // The casts bring the result back to 16 bits, as the operators work in int. Only the given bit
  // changes: clearing 0x0004 in 0x0005 leaves 0x0001.
  visibility = on ? static_cast<std::uint16_t>(visibility | bit) : static_cast<std::uint16_t>(visibility & ~bit);
  sprite->visibility = visibility;
}

// 0: both scales, 1: x only, 2: y only.
void SetScale(RunHeader& header, std::byte* record, int which) {
  WithObject(header, record, [&](ObjectHeader& object) {
    const ObjectMotion* motion = MotionIfAny(&object);
    if (!motion) return;
    const auto scale = static_cast<float>(ValueAsDouble(ParameterNumber(header, ActionParameter(record, 0))));
    const bool resample = ParameterInteger(header, ActionParameter(record, 1)) != 0;
    // The axis that is not being set gets its current scale. On an object at 1 by 1, setting x to
    // 2 calls for 2 by 1. The resample choice still holds for the whole object, not for one axis.
    ApplyObjectScale(object, resample, which == 2 ? motion->scaleX : scale, which == 1 ? motion->scaleY : scale);
  });
}

}  // namespace

ObjectHeader* BeginObjectAction(RunHeader& header, std::byte* record) {
  EventState& state = header.state->events;
  auto flags = Load<std::uint8_t>(record + kRecordFlags);
  // The mark of an earlier pass is cleared first, so after this call it tells about this pass
  // alone.
  flags = static_cast<std::uint8_t>(flags & ~kActionFoundNoObject);
  state.emptyMeansNone = 0xFF;
  bool more = false;
  ObjectHeader* object = GetActionObjectOfList(header, RecordList(record), more);
  if (!object) {
    flags |= kActionFoundNoObject;
  } else if (more) {
    // Set while objects remain after this one. With three objects, the first two passes each ask
    // for another and the third does not. The bit is only ever set in this function, not cleared.
    flags |= kActionRepeats;
    RequestAnotherPass(state);
  }
  // The flags are stored whether or not an object was found, and before the action's own work
  // begins.
  Store(record + kRecordFlags, flags);
  return object;
}

void ActionSetPosition(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    PositionRead position;
    // A position that cannot be read leaves the object where it is, but a further pass asked for
    // by BeginObjectAction still stands.
    if (!ReadPositionParameterOf(header, ActionParameter(record, 0), kPositionWantsDirection, position)) return;
    SetObjectPosition(&object, position.x, position.y);
    // A direction of -1 means that the position brings none. The turn comes after the move, so the
    // redisplay it causes happens at the new place.
    if (position.direction != -1) TurnTo(object, WrapDirection(position.direction));
  });
}
void ActionSetX(RunHeader& header, std::byte* record) { SetAxis(header, record, true); }
void ActionSetY(RunHeader& header, std::byte* record) { SetAxis(header, record, false); }
void ActionStop(RunHeader& header, std::byte* record) { RunRow(header, record, kRowStop, false); }
void ActionStart(RunHeader& header, std::byte* record) { RunRow(header, record, kRowStart, false); }
void ActionSetSpeed(RunHeader& header, std::byte* record) { RunRow(header, record, kRowSetSpeed, true); }
void ActionSetMaximumSpeed(RunHeader& header, std::byte* record) { RunRow(header, record, kRowSetMaximumSpeed, true); }
void ActionBounce(RunHeader& header, std::byte* record) { RunRow(header, record, kRowBounce, false); }
void ActionReverse(RunHeader& header, std::byte* record) { RunRow(header, record, kRowReverse, false); }
void ActionMarkPlayArea(RunHeader& header, std::byte* record) {
  WithObject(header, record, [](ObjectHeader& object) {
    // The bit is added to those already set, so the movement's other play area events stay on.
    if (ObjectMovement* movement = MovementOf(&object)) movement->playAreaEvents = movement->playAreaEvents | 0x04;
  });
}

void ActionNextMovement(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    if (const ObjectMovement* movement = MovementOf(&object)) SelectMovement(header, object, movement->index + 1);
  });
}
void ActionPreviousMovement(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    if (const ObjectMovement* movement = MovementOf(&object)) SelectMovement(header, object, movement->index - 1);
  });
}
void ActionSelectMovement(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    SelectMovement(header, object, ParameterInteger(header, ActionParameter(record, 0)));
  });
}

void ActionLookAt(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    PositionRead target;
    // No direction is asked for with the position, since the direction is worked out here from the
    // two points.
    if (!ReadPositionParameterOf(header, ActionParameter(record, 0), 0, target)) return;
    // A physics movement's body is turned toward the point, and nothing else.
    if (GetPhysicsMovementLink(&object)) {
      float degrees = DegreesToward(object.x, object.y, target.x, target.y);
      // Negative angles are brought into the full turn: -90 becomes 270.
      if (degrees < 0) degrees += 360.0f;
      TurnPhysicsBody(&object, degrees);
      return;
    }
    ObjectMotion* motion = MotionIfAny(&object);
    if (!motion) return;
    // The differences are taken in 64 bits because two far-apart 32-bit coordinates can overflow:
    // 2000000000 minus -2000000000 is 4000000000.
    const std::int32_t d = DirectionFromVector(std::int64_t{target.x} - object.x, std::int64_t{target.y} - object.y);
    if (d == CurrentDirection(object)) return;
    // The same steps as in TurnTo, but without the redisplay at the end.
    motion->direction = d;
    motion->changed = 1;
    RunMovementRow(&object, kRowSetDirection, d);
  });
}

// Stopping and starting only switch the frozen flag. The forced fields keep their values, and
// neither action runs the animation or marks the object changed.
void ActionStopAnimation(RunHeader& header, std::byte* record) {
  WithObject(header, record, [](ObjectHeader& object) {
    if (ObjectAnimation* animation = AnimationOf(&object)) animation->framesFrozen = 1;
  });
}
void ActionStartAnimation(RunHeader& header, std::byte* record) {
  WithObject(header, record, [](ObjectHeader& object) {
    if (ObjectAnimation* animation = AnimationOf(&object)) animation->framesFrozen = 0;
  });
}
void ActionForceAnimation(RunHeader& header, std::byte* record) {
  // Read before the object is picked, so the expression is evaluated even on a pass that finds no
  // object. The other forcing actions do the same.
  const std::int32_t n = ParameterInteger(header, ActionParameter(record, 0));
  // Stored one higher because 0 stands for nothing forced: 3 is kept as 4, and a negative number
  // counts as animation 0, kept as 1.
  ChangeAnimation(header, record, true,
                  [&](ObjectAnimation& animation, ObjectHeader&) { animation.forcedAnimation = std::max(n, 0) + 1; });
}
void ActionForceDirection(RunHeader& header, std::byte* record) {
  const std::int32_t d = DirectionParameter(header, ActionParameter(record, 0));
  // Wrapped here as well, so a direction drawn from a mask is also in range before 1 is added.
  ChangeAnimation(header, record, true,
                  [&](ObjectAnimation& animation, ObjectHeader&) { animation.forcedDirection = WrapDirection(d) + 1; });
}
void ActionForceAnimationSpeed(RunHeader& header, std::byte* record) {
  const std::int32_t s = ParameterInteger(header, ActionParameter(record, 0));
  ChangeAnimation(header, record, false, [&](ObjectAnimation& animation, ObjectHeader&) {
    // Kept between 0 and 100 and stored one higher: 50 becomes 51, 150 becomes 101 and -5 becomes
    // 1.
    animation.forcedSpeed = s < 0 ? 1 : std::min(s, kFastestAnimationSpeed) + 1;
  });
}
void ActionRestoreAnimation(RunHeader& header, std::byte* record) {
  ChangeAnimation(header, record, true, [](ObjectAnimation& animation, ObjectHeader&) { animation.forcedAnimation = 0; });
}
void ActionRestoreDirection(RunHeader& header, std::byte* record) {
  ChangeAnimation(header, record, true, [](ObjectAnimation& animation, ObjectHeader&) { animation.forcedDirection = 0; });
}
void ActionRestoreAnimationSpeed(RunHeader& header, std::byte* record) {
  ChangeAnimation(header, record, false, [](ObjectAnimation& animation, ObjectHeader&) { animation.forcedSpeed = 0; });
}
void ActionForceFrame(RunHeader& header, std::byte* record) {
  const std::int32_t f = ParameterInteger(header, ActionParameter(record, 0));
  // The frame has no upper limit here: 7 is stored as 8, and a negative frame as 1, which stands
  // for frame 0.
  ChangeAnimation(header, record, true,
                  [&](ObjectAnimation& animation, ObjectHeader&) { animation.forcedFrame = f < 0 ? 1 : f + 1; });
}
void ActionRestoreFrame(RunHeader& header, std::byte* record) {
  ChangeAnimation(header, record, true, [](ObjectAnimation& animation, ObjectHeader&) { animation.forcedFrame = 0; });
}

void ActionSetDirection(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    // A mask is drawn from anew on each pass, so several objects turned by one action can end up
    // facing different ways.
    TurnTo(object, DirectionParameter(header, ActionParameter(record, 0)));
  });
}

void ActionSetAcceleration(RunHeader& header, std::byte* record) { SetRate(header, record, true); }
void ActionSetDeceleration(RunHeader& header, std::byte* record) { SetRate(header, record, false); }

void ActionSetRotationSpeed(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    const std::int32_t value = ParameterInteger(header, ActionParameter(record, 0));
    if (MovementType(object) == kRaceCarMovement) {
      // Cut to 0 to 100, so 150 is stored as 100 and -5 as 0. Movements that are neither race cars
      // nor plug-ins ignore the action.
      MovementStateOf<RaceCarState>(&object)->rotationSpeed = std::clamp(value, 0, kMostRotationSpeed);
    } else if (CMovementInstance* instance = Plugin(object)) {
      instance->SetRotationSpeed(&object, value);
    }
  });
}
void ActionSetAllowedDirections(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    // The integer is taken as 32 separate bits, so -1 sets them all. No bit is checked or removed
    // on the way to the movement.
    const auto mask = static_cast<std::uint32_t>(ParameterInteger(header, ActionParameter(record, 0)));
    if (MovementType(object) == kEightDirectionMovement) {
      MovementStateOf<EightDirectionState>(&object)->allowedDirections = mask;
    } else if (CMovementInstance* instance = Plugin(object)) {
      instance->SetDirections(&object, mask);
    }
  });
}
void ActionSetGravity(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    const std::int32_t value = ParameterInteger(header, ActionParameter(record, 0));
    if (MovementType(object) == kPlatformMovement) {
      // Cut to 0 to 250, so 300 is stored as 250 and a negative gravity as 0.
      MovementStateOf<PlatformMovementState>(&object)->gravity = std::clamp(value, 0, kMostGravity);
    } else if (CMovementInstance* instance = Plugin(object)) {
      instance->SetGravity(&object, value);
    }
  });
}
void ActionJumpToPathNode(RunHeader& header, std::byte* record) { PathNodeAction(header, record, JumpToPathNode); }
void ActionMoveToPathNode(RunHeader& header, std::byte* record) { PathNodeAction(header, record, MoveToPathNode); }

void ActionPhysicsCommand(RunHeader& header, std::byte* record) {
  const std::int16_t number = Load<std::int16_t>(record + kRecordNumber);
  WithObject(header, record, [&](ObjectHeader& object) {
    if (!GetPhysicsMovementLink(&object)) return;
    CMovementInstance* instance = PluginInstanceOf(&object);
    if (!instance) return;
    // The action number sits above the low byte of the command code: 70 becomes 70 * 256 = 17920.
    const auto code = static_cast<Word>(number) << 8;
    const std::byte* p0 = ActionParameter(record, 0);
    const std::byte* p1 = ActionParameter(record, 1);
    switch (number) {
      case 70:
      case 72: {
        // The two integers go by address, and the array ends with this block, so the pointer is
        // good only while Command runs.
        std::int32_t pair[2] = {ParameterInteger(header, p0), ParameterInteger(header, p1)};
        instance->Command(&object, code, reinterpret_cast<Word>(pair));
        break;
      }
      case 74: {
        // The receiver gets only an address, so the order and types of these fields are part of
        // the command: first the float, then the integer. This pair also lives just for the call.
        struct {
          float value;
          std::int32_t integer;
        } pair{static_cast<float>(ValueAsDouble(ParameterNumber(header, p0))), ParameterInteger(header, p1)};
        instance->Command(&object, code, reinterpret_cast<Word>(&pair));
        break;
      }
      case 78:
      case 79:
        // These two commands carry no value, and their parameters are not evaluated.
        instance->Command(&object, code, 0);
        break;
      default:
        // Every other number passes its one integer in the argument itself, not by address.
        instance->Command(&object, code, static_cast<Word>(ParameterInteger(header, p0)));
        break;
    }
  });
}

void ActionPasteIntoBackground(RunHeader& header, std::byte* record) { Paste(header, record, false); }
void ActionAddToBackground(RunHeader& header, std::byte* record) { Paste(header, record, true); }

void ActionReplaceColour(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    const auto first = static_cast<COLORREF>(ParameterInteger(header, ActionParameter(record, 0)));
    const auto second = static_cast<COLORREF>(ParameterInteger(header, ActionParameter(record, 1)));
    // Both colours are read before anything is replaced. The replacement goes through the
    // definition, but only this object is marked changed here.
    ReplaceDefinitionColor(object, first, second);
    MarkChanged(object);
  });
}

void ActionLoadAnimationFrame(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    AnimationImageReplacement replacement{};
    // A file name held in the parameter lies where a string's does.
    static_assert(kFileName.at == kStringAt);
    replacement.fileName = ParameterText(header, ActionParameter(record, 0));
    replacement.animation = ParameterInteger(header, ActionParameter(record, 1));
    // The direction alone may come as a mask or as an expression, so it has its own reader; the
    // other numbers are plain integers.
    replacement.direction = DirectionParameter(header, ActionParameter(record, 2));
    replacement.frame = ParameterInteger(header, ActionParameter(record, 3));
    replacement.hotSpotX = ParameterInteger(header, ActionParameter(record, 4));
    replacement.hotSpotY = ParameterInteger(header, ActionParameter(record, 5));
    replacement.actionPointX = ParameterInteger(header, ActionParameter(record, 6));
    replacement.actionPointY = ParameterInteger(header, ActionParameter(record, 7));
    replacement.transparent = static_cast<COLORREF>(ParameterInteger(header, ActionParameter(record, 8)));
    ReplaceAnimationImage(object, replacement);
    MarkChanged(object);
  });
}

void ApplyObjectScale(ObjectHeader& object, bool resample, float scaleX, float scaleY) {
  ObjectMotion* motion = MotionIfAny(&object);
  // A scale that is no number would reach the conversions of the sizes.
  if (!motion || !std::isfinite(scaleX) || !std::isfinite(scaleY)) return;
  const bool resampled = (VisibilityBits(object) & kVisibleResample) != 0;
  // Scales are compared exactly, and the resample bit counts too: the same scales with the other
  // resample choice still go through.
  if (motion->scaleX == scaleX && motion->scaleY == scaleY && resampled == resample) return;
  motion->scaleX = scaleX;
  motion->scaleY = scaleY;
  SetVisibilityBit(object, kVisibleResample, resample);
  // The current angle goes in with the new scales, so the size is that of the image both turned
  // and scaled. ActionSetAngle does the same the other way round, with the current scales.
  TakeTransformedSize(object, motion->angle, scaleX, scaleY);
  motion->changed = 1;
}

void ActionSetScale(RunHeader& header, std::byte* record) { SetScale(header, record, 0); }
void ActionSetScaleX(RunHeader& header, std::byte* record) { SetScale(header, record, 1); }
void ActionSetScaleY(RunHeader& header, std::byte* record) { SetScale(header, record, 2); }

void ActionSetAngle(RunHeader& header, std::byte* record) {
  WithObject(header, record, [&](ObjectHeader& object) {
    ObjectMotion* motion = MotionIfAny(&object);
    double angle = ValueAsDouble(ParameterNumber(header, ActionParameter(record, 0)));
    // An angle that is no number would reach the conversions of the sizes.
    if (!motion || !std::isfinite(angle)) return;
    // fmod keeps the sign of its input, so the next line is needed to reach 0 to 360: 725 becomes
    // 5, while -450 becomes -90 and then 270.
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360.0;
    // A physics movement's body turns, and the object with it.
    if (TurnPhysicsBody(&object, static_cast<float>(angle))) return;
    const bool antialias = ParameterInteger(header, ActionParameter(record, 1)) != 0;
    const auto value = static_cast<float>(angle);
    // Compared after narrowing to float, because the stored angle is a float: 0.1 as a double
    // would never equal the 0.1 stored earlier.
    if (motion->angle == value && ((VisibilityBits(object) & kVisibleAntialias) != 0) == antialias) return;
    motion->angle = value;
    SetVisibilityBit(object, kVisibleAntialias, antialias);
    TakeTransformedSize(object, value, motion->scaleX, motion->scaleY);
    motion->changed = 1;
  });
}

}  // namespace qvx::player
