/*
 * Answers event conditions about object instances, such as animation, movement, position,
 * collisions, flags, alterable values and counts. Most loop forms hand a test to an instance walk,
 * which narrows the selection of the record's object list, and return the walk's result. Trigger
 * forms turn the trigger word into an object, check it against the record, and in the animation
 * and collision cases add it to the selection. Parameters are raw bytes in the record, fetched
 * through ParameterData with the size needed before anything is loaded. The collision forms also
 * share the handled lists and collisionActionsOnly of the event state, so the order of their steps
 * matters.
 */
#include "events/common/common_conditions.h"

#include <windows.h>

#include <cwchar>

#include "events/common/common_records.h"
#include "events/common/instance_walks.h"
#include "events/common/object_overlap.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "events/object_info.h"
#include "events/selection/condition_walk.h"
#include "events/selection/handled_lists.h"
#include "events/selection/object_lists.h"
#include "events/selection/selection_filters.h"
#include "events/selection/selection_resets.h"
#include "objects/display/background_collision.h"
#include "objects/display/backdrop_walks.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_types.h"
#include "qvx/application_record.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// With this bit set, TouchesBackground tests an object shown unturned and at scale 1 by its
// rectangle instead of by its image mask.
constexpr std::uint32_t kSpriteBoxCollisions = 0x100;
constexpr std::uint16_t kStateHasLibrarySprite = kStateSpriteExists | kStateOwnerDraw;
// Counts wide characters including the terminator, so a narrow node name of more than 259
// characters does not fit.
constexpr std::size_t kLongestNodeName = 260;


// A test whose result the negation flag inverts.
template <typename Test>
bool KeepMatchingXor(RunHeader& header, const std::byte* record, Test&& test) {
  // The comparison with != acts as an exclusive or for each instance. An instance that lacks the
  // part being tested gives false, so a negated record keeps it.
  const bool negated = IsNegated(record);
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) { return test(object) != negated; });
}

// The number of parameter 0: constant (code 10), else its expression for
// each instance.
template <typename Test>
bool KeepByNumber(RunHeader& header, const std::byte* record, bool xorNegation, Test&& test) {
  const std::byte* parameter = ConditionParameter(record, 0);
  // A constant is read once, before the walk. An expression is evaluated again inside the walk for
  // each instance, because its value may differ between them.
  const bool constant = parameter && !IsExpressionParameter(ParameterCodeOf(parameter));
  const std::int32_t once = constant ? ParameterInteger(header, parameter) : 0;
  // With xorNegation false the record's negation flag is not applied here, so a test of this kind
  // states its own sense, as FlagIsOff and FlagIsOn do.
  const bool negated = xorNegation && IsNegated(record);
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    const std::int32_t n = constant ? once : ParameterInteger(header, parameter);
    return test(object, n) != negated;
  });
}

// The box of the object: left, top, right, bottom.
struct Box {
  // The fields have 64 bits so that position less hot spot plus size does not wrap. The right and
  // bottom edges are exclusive, being left plus width and top plus height.
  std::int64_t left, top, right, bottom;
};
Box BoxOf(const ObjectHeader& object) {
  const std::int64_t left = std::int64_t{object.x} - object.hotSpotX;
  const std::int64_t top = std::int64_t{object.y} - object.hotSpotY;
  return {left, top, left + object.width, top + object.height};
}

// Wholly outside the play area on a side; a box out on both sides of an
// axis is on neither.
bool IsWhollyOutside(const RunHeader& header, const ObjectHeader& object) {
  const Box box = BoxOf(object);
  const std::int64_t width = header.state->virtualWidth;
  const std::int64_t height = header.state->virtualHeight;
  // Touching an edge already counts as outside: in an area 640 wide, a box with right 0 is out on
  // the left and one with left 640 is out on the right. In an area 0 wide, a box of width 0 at 0
  // is out on both sides, and the != below cancels that.
  const bool left = box.right <= 0, right = box.left >= width;
  const bool above = box.bottom <= 0, below = box.top >= height;
  return (left != right) || (above != below);
}

// EnteredPlayArea tests bit value 1 of this word and LeftPlayArea bit value 2. Without a movement
// both are off.
std::int32_t PlayAreaBits(ObjectHeader& object) {
  const ObjectMovement* movement = MovementOf(&object);
  return movement ? movement->playAreaEvents : 0;
}

// The cycle numbers of a path event: this cycle's or the last one's.
bool IsRecentCycle(const RunHeader& header, std::int32_t cycle) {
  const auto now = static_cast<std::int32_t>(header.state->cycleCounter);
  // The test for 0 is needed because in cycle 1 the last cycle is 0, so an object that never had
  // the event would match. With the counter at 57, the numbers 57 and 56 are recent.
  return cycle != 0 && (cycle == now || cycle == now - 1);
}
// The path conditions check this before the cycle numbers, so an object that now moves in another
// way does not match on numbers it still holds.
bool MovesOnPath(ObjectHeader& object) {
  const ObjectMotion* motion = MotionIfAny(&object);
  return motion && MovementOf(&object) && motion->movementType == kPathMovement;
}

// Whether the node name the object reached last is `name`, with case.
bool NodeNameIs(RunHeader& header, ObjectHeader& object, const wchar_t* name) {
  if (!object.reachedNodeName) return false;
  // The stored name is an untyped pointer, and this flag decides how its characters are read.
  // Without an application it is taken as narrow text.
  if (header.application && header.application->wideStrings) {
    return std::wcscmp(static_cast<const wchar_t*>(object.reachedNodeName), name) == 0;
  }
  wchar_t wide[kLongestNodeName];
  // The length -1 makes the call convert the terminator too, so the buffer can go to wcscmp. A
  // name that is too long gives 0, which counts as no match.
  const int length = MultiByteToWideChar(CP_ACP, 0, static_cast<const char*>(object.reachedNodeName), -1, wide,
                                         static_cast<int>(kLongestNodeName));
  return length > 0 && std::wcscmp(wide, name) == 0;
}

bool IsFlagOn(ObjectHeader& object, std::int32_t n) {
  const ObjectValues* values = ValuesOf(&object);
  // The mask keeps the shift within 32 bits, so the number wraps: 33 reads flag 1 and -1 reads
  // flag 31. An object without values has each flag off.
  return values && (values->alterableFlags >> (n & 31) & 1u);
}

// The alterable value at the index, integer 0 beyond the count.
RunValue AlterableValue(const ObjectValues& values, std::int32_t index) {
  // Only the upper bound is checked here. Callers must deal with a negative index first, as both
  // alterable value conditions do.
  return values.values && index < values.valueCount ? values.values[index] : IntegerValue(0);
}

// -27 and -36: for every instance with values, the index of parameter 0
// and, when the test asks, the value of the comparison of parameter 1.
template <typename Test>
bool KeepByIndexedComparison(RunHeader& header, const std::byte* record, Test&& test) {
  const std::byte* index = ConditionParameter(record, 0);
  const std::byte* comparison = ConditionParameter(record, 1);
  const std::byte* data = ParameterData(comparison, sizeof(std::int16_t));
  const std::int16_t code = data ? Load<std::int16_t>(data) : -1;
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    const ObjectValues* values = ValuesOf(&object);
    // A missing comparison is turned down inside the walk rather than by an early return, so the
    // walk still runs over the instances.
    if (!values || !data) return false;
    // The right side is passed as a function so that a test can look at the index first and decide
    // without evaluating the expression. When it is evaluated, that happens once for each
    // instance, after the index.
    const auto right = [&] { return EvaluateParameterExpression(header, comparison); };
    return test(*values, ParameterInteger(header, index), right, code);
  });
}

std::uint16_t GroupFlags(RunHeader& header) {
  const std::byte* group = EventsOf(header).currentGroup;
  return group ? Load<std::uint16_t>(group + kGroupFlags) : 0;
}

// The object-info number of the object, as records name it.
std::int16_t InfoNumberOf(const ObjectHeader& object) {
  return object.objectInfo ? object.objectInfo->number : object.definitionHandle;
}
// Whether the object belongs to the object-info `number` (bit 15: the
// qualifier whose list is `reference`).
bool BelongsTo(RunHeader& header, const ObjectHeader& object, std::uint16_t number, std::int16_t reference) {
  // A qualifier stands for several object-infos, so its membership is looked up by the list
  // reference. For a plain number the reference is not used.
  if (number & kQualifierListBit) return IsInQualifierList(header, InfoNumberOf(object), reference);
  return InfoNumberOf(object) == static_cast<std::int16_t>(number);
}

// The handled-list guard of the collision triggers: true to go on. A
// pair handled before goes on only in a group that stops or bounces,
// whose other actions then stay out.
bool PassesHandledGuard(RunHeader& header, bool handledBefore) {
  if (!handledBefore) return true;
  // Without a current group the flags are 0, so a pair handled before is refused.
  if (!(GroupFlags(header) & kGroupStopsOrBounces)) return false;
  EventsOf(header).collisionActionsOnly = 1;
  return true;
}

bool BackgroundGuard(RunHeader& header, const std::byte* record, ObjectHeader& object) {
  // The key goes through 16 unsigned bits so that a negative one does not fill the upper half: -2
  // becomes 0xFFFE. CollidedWithObject puts a creation number in that half.
  const auto key = static_cast<std::uint16_t>(Load<std::int16_t>(record + kRecordHandledKey));
  // One call both looks the key up and records it, with 0 meaning it was there already. Calling it
  // twice for one event would make a new event look handled.
  const bool handled = AddToHandledList(header, key, object) == 0;
  // These triggers have no second object, so on a repeat that may still go on, the slot number
  // CollidedWithObject reads its partner from is set to -1.
  if (handled && (GroupFlags(header) & kGroupStopsOrBounces)) EventsOf(header).otherObjectNumber = -1;
  if (!PassesHandledGuard(header, handled)) return false;
  AddObjectToSelection(header, object);
  return true;
}

// The values 0 and 1 carry no object. Anything above is the object's address, so callers must
// expect null.
ObjectHeader* TriggerObject(Word trigger) { return trigger > 1 ? reinterpret_cast<ObjectHeader*>(trigger) : nullptr; }

bool TouchesBackground(RunHeader& header, ObjectHeader& object) {
  ObjectMotion* motion = MotionIfAny(&object);
  const ObjectSprite* sprite = SpriteOf(&object);
  // Angle and scales are compared exactly, so the slightest turn or scaling moves the object from
  // the rectangle test to the mask test.
  const bool boxed = sprite && (sprite->spriteFlags & kSpriteBoxCollisions) && motion && motion->angle == 0.0f &&
                     motion->scaleX == 1.0f && motion->scaleY == 1.0f;
  // Taking off the display origin and the hot spot gives the top left corner of the object
  // relative to the display.
  const std::int32_t left = object.x - header.displayOriginX - object.hotSpotX;
  const std::int32_t top = object.y - header.displayOriginY - object.hotSpotY;
  // The rectangle serves objects with neither sprite state bit as well as those set to box
  // collisions. All others need a sprite for the mask, and without one they overlap nothing.
  if (!(object.state & kStateHasLibrarySprite) || boxed) {
    return TestRectangleAgainstBackground(header, left, top, object.width, object.height, object.layer, false);
  }
  if (!motion || !motion->sprite) return false;
  MaskProbe probe;
  probe.sprite = motion->sprite;
  probe.image = motion->image;
  // Unlike the rectangle above, the probe gets the object's own position with the hot spot still
  // in it, along with the image, angle and scales.
  probe.x = object.x - header.displayOriginX;
  probe.y = object.y - header.displayOriginY;
  probe.angle = motion->angle;
  probe.scaleX = motion->scaleX;
  probe.scaleY = motion->scaleY;
  return TestMaskAgainstBackground(header, probe, false);
}

}  // namespace

bool CompareAnimationFrame(RunHeader& header, std::byte* record) {
  return KeepInstancesComparing(header, record, [](ObjectHeader& object) {
    const ObjectAnimation* animation = AnimationOf(&object);
    // An instance without animation compares as frame 0, so it can still match a comparison with
    // 0.
    return animation ? animation->frame : 0;
  });
}

bool AnimationHasEnded(RunHeader& header, std::byte* record) {
  // A frame count of 0 marks an animation that is over while its number stays in place, so both
  // are tested. Negation is not applied here, whereas AnimationIsPlaying applies it.
  return KeepByNumber(header, record, false, [](ObjectHeader& object, std::int32_t n) {
    const ObjectAnimation* animation = AnimationOf(&object);
    return animation && animation->animationNumber == n && animation->frameCount == 0;
  });
}
bool AnimationIsPlaying(RunHeader& header, std::byte* record) {
  // Under negation this keeps instances that play another animation, have finished this one or
  // have no animation at all.
  return KeepByNumber(header, record, true, [](ObjectHeader& object, std::int32_t n) {
    const ObjectAnimation* animation = AnimationOf(&object);
    return animation && animation->animationNumber == n && animation->frameCount != 0;
  });
}
bool AnimationEnded(RunHeader& header, std::byte* record, Word trigger) {
  const std::int32_t n = ParameterInteger(header, ConditionParameter(record, 0));
  // The number is evaluated once and compared with the animation number the event left in the
  // first trigger parameter.
  if (n != static_cast<std::int32_t>(EventsOf(header).triggerParameters[0])) return false;
  // The condition holds even when the trigger carries no object. Only the selection is then left
  // as it was.
  if (ObjectHeader* object = TriggerObject(trigger)) AddObjectToSelection(header, *object);
  return true;
}

bool OverlapsObject(RunHeader& header, std::byte* record) { return TestObjectOverlap(header, record); }

bool IsReversing(RunHeader& header, std::byte* record) {
  return KeepMatchingXor(header, record, [](ObjectHeader& object) {
    const ObjectMovement* movement = MovementOf(&object);
    return movement && movement->reversing != 0;
  });
}
bool HasBounced(RunHeader& header, std::byte* record) {
  return KeepMatchingXor(header, record, [](ObjectHeader& object) {
    const ObjectMovement* movement = MovementOf(&object);
    return movement && movement->bounced != 0;
  });
}
bool IsStopped(RunHeader& header, std::byte* record) {
  return KeepMatchingXor(header, record, [](ObjectHeader& object) {
    const ObjectMotion* motion = MotionIfAny(&object);
    // An instance without a motion part counts as stopped.
    return !motion || motion->speed == 0;
  });
}

bool FacesDirection(RunHeader& header, std::byte* record) {
  const std::byte* parameter = ConditionParameter(record, 0);
  const auto direction = [](ObjectHeader& object) { return MotionIfAny(&object) ? GetObjectDirection(&object) : 0; };
  // The parameter has two forms. This one is a 32-bit mask with a bit for each direction, so mask
  // 0x101 keeps instances facing 0 or 8. Missing data gives mask 0, which matches no direction.
  if (parameter && ParameterCodeOf(parameter) == kParameterDirections) {
    const std::byte* data = ParameterData(parameter, sizeof(std::uint32_t));
    const std::uint32_t mask = data ? Load<std::uint32_t>(data) : 0;
    return KeepMatchingXor(header, record,
                           [&](ObjectHeader& object) { return (mask >> WrapDirection(direction(object)) & 1u) != 0; });
  }
  const bool negated = IsNegated(record);
  // The other form is a number, so the walk supplies a value with each instance and negation has
  // to be applied inside the test.
  return KeepInstancesByValue(header, record, [&](ObjectHeader& object, std::int32_t value) {
    return (direction(object) == WrapDirection(value)) != negated;
  });
}

bool IsInPlayArea(RunHeader& header, std::byte* record) {
  // An instance that lies partly over an edge counts as inside, since only a box wholly outside is
  // excluded.
  return KeepMatchingXor(header, record, [&](ObjectHeader& object) { return !IsWhollyOutside(header, object); });
}
bool IsOutOfPlayArea(RunHeader& header, std::byte* record) {
  return KeepMatchingXor(header, record, [&](ObjectHeader& object) { return IsWhollyOutside(header, object); });
}
bool EnteredPlayArea(RunHeader& header, std::byte* record) {
  return KeepMatchingXor(header, record, [](ObjectHeader& object) { return (PlayAreaBits(object) & 1) != 0; });
}
bool LeftPlayArea(RunHeader& header, std::byte* record) {
  return KeepMatchingXor(header, record, [](ObjectHeader& object) { return (PlayAreaBits(object) & 2) != 0; });
}
bool CrossedPlayAreaSides(RunHeader& header, std::byte* record, Word trigger) {
  ObjectHeader* object = TriggerObject(trigger);
  const auto sides = static_cast<std::uint32_t>(ParameterInteger(header, ConditionParameter(record, 0)));
  // One shared bit is enough: wanted sides 5 and an event on side 4 go on. This comes before the
  // guard because the guard records the pair as handled.
  if (!object || !(sides & static_cast<std::uint32_t>(EventsOf(header).triggerParameters[0]))) return false;
  return BackgroundGuard(header, record, *object);
}
bool CollidedWithBackground(RunHeader& header, std::byte* record, Word trigger) {
  ObjectHeader* object = TriggerObject(trigger);
  return object && BackgroundGuard(header, record, *object);
}

bool CollidedWithObject(RunHeader& header, std::byte* record, Word trigger) {
  ObjectHeader* mover = TriggerObject(trigger);
  EventState& state = EventsOf(header);
  // The trigger word names one object of the pair, and the event state holds the slot number of
  // the other.
  ObjectHeader* other = ObjectInSlot(header, state.otherObjectNumber);
  const std::byte* data = ParameterData(ConditionParameter(record, 0), 2 * sizeof(std::int16_t));
  if (!mover || !other || !data) return false;
  const auto recordInfo = Load<std::uint16_t>(record + kRecordObjectInfo);
  const std::int16_t recordList = RecordList(record);
  // The parameter stores the list reference first and the object-info number after it.
  const auto parameterInfo = Load<std::uint16_t>(data + 2);
  const auto parameterList = Load<std::int16_t>(data);
  // Either object may be the one that moved, so the record and its parameter are matched against
  // the pair both ways round.
  const bool matches = (BelongsTo(header, *mover, recordInfo, recordList) &&
                        BelongsTo(header, *other, parameterInfo, parameterList)) ||
                       (BelongsTo(header, *other, recordInfo, recordList) &&
                        BelongsTo(header, *mover, parameterInfo, parameterList));
  if (!matches) return false;
  const auto key = static_cast<std::uint32_t>(static_cast<std::uint16_t>(Load<std::int16_t>(record + kRecordHandledKey)));
  // Each object's list gets the partner's creation number in the upper half and the record's key
  // in the lower: partner 3 with key 0x12 gives 0x00030012. Both results are stored before they
  // are tested, so that the second entry is made even when the first was already known.
  const bool newForMover = AddToHandledList(header, std::uint32_t{other->creationNumber} << 16 | key, *mover) != 0;
  const bool newForOther = AddToHandledList(header, std::uint32_t{mover->creationNumber} << 16 | key, *other) != 0;
  if (!PassesHandledGuard(header, !newForMover || !newForOther)) return false;
  AddObjectToSelection(header, *mover);
  AddObjectToSelection(header, *other);
  // The one that made this step's move hands its stamp on, so that the
  // stop and bounce back both off.
  ObjectMovement* moverMovement = MovementOf(mover);
  ObjectMovement* otherMovement = MovementOf(other);
  if (moverMovement && otherMovement) {
    // The stamp has 16 bits, so the step numbers are cut to 16 for the comparison, but the whole
    // number is copied. If neither object moved in this step, both keep their own.
    const std::uint16_t stamp = header.state->cycleStamp;
    if (static_cast<std::uint16_t>(moverMovement->stepNumber) == stamp) {
      otherMovement->stepNumber = moverMovement->stepNumber;
    } else if (static_cast<std::uint16_t>(otherMovement->stepNumber) == stamp) {
      moverMovement->stepNumber = otherMovement->stepNumber;
    }
  }
  return true;
}

bool CompareSpeed(RunHeader& header, std::byte* record) {
  return KeepInstancesComparing(header, record, [](ObjectHeader& object) {
    const ObjectMotion* motion = MotionIfAny(&object);
    // Speed, deceleration and acceleration count as 0 for an instance without the part that holds
    // them, so a comparison with 0 can keep it.
    return motion ? motion->speed : 0;
  });
}
bool CompareY(RunHeader& header, std::byte* record) {
  return KeepInstancesComparing(header, record, [](ObjectHeader& object) { return object.y; });
}
bool CompareX(RunHeader& header, std::byte* record) {
  return KeepInstancesComparing(header, record, [](ObjectHeader& object) { return object.x; });
}
bool CompareDeceleration(RunHeader& header, std::byte* record) {
  return KeepInstancesComparing(header, record, [](ObjectHeader& object) {
    const ObjectMovement* movement = MovementOf(&object);
    return movement ? movement->deceleration : 0;
  });
}
bool CompareAcceleration(RunHeader& header, std::byte* record) {
  return KeepInstancesComparing(header, record, [](ObjectHeader& object) {
    const ObjectMovement* movement = MovementOf(&object);
    return movement ? movement->acceleration : 0;
  });
}

bool ReachedPathNode(RunHeader& header, std::byte* record) {
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    // A node reached in cycle 40 answers true in cycles 40 and 41, whichever of the two this
    // condition runs in.
    return MovesOnPath(object) && IsRecentCycle(header, object.nodeReachedCycle);
  });
}
bool ReachedPathEnd(RunHeader& header, std::byte* record) {
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    return MovesOnPath(object) && IsRecentCycle(header, object.pathEndCycle);
  });
}

bool IsOutsideWindowMargin(RunHeader& header, std::byte* record) {
  // The margin is evaluated once, before the walk, and applies to each instance alike.
  const std::int64_t margin = ParameterInteger(header, ConditionParameter(record, 0));
  const std::int64_t ox = header.displayOriginX, oy = header.displayOriginY;
  const std::int64_t w = header.state->clientWidth, h = header.state->clientHeight;
  return KeepMatchingXor(header, record, [&](ObjectHeader& object) {
    const Box box = BoxOf(object);
    // The box must lie strictly inside on all four sides. With margin 10, origin 0 and a client
    // width of 640, left 11 and right 629 are inside while left 10 is not. Crossing one margin is
    // enough to count as outside, unlike in IsOutOfPlayArea.
    const bool inside = margin + ox < box.left && box.right < ox + w - margin && margin + oy < box.top &&
                        box.bottom < oy + h - margin;
    return !inside;
  });
}

bool OverlapsBackground(RunHeader& header, std::byte* record) {
  return KeepMatchingXor(header, record, [&](ObjectHeader& object) { return TouchesBackground(header, object); });
}

bool FlagIsOff(RunHeader& header, std::byte* record) {
  // An instance without alterable values counts as having the flag off and is kept here, while
  // FlagIsOn drops it.
  return KeepByNumber(header, record, false, [](ObjectHeader& object, std::int32_t n) { return !IsFlagOn(object, n); });
}
bool FlagIsOn(RunHeader& header, std::byte* record) {
  return KeepByNumber(header, record, false, [](ObjectHeader& object, std::int32_t n) { return IsFlagOn(object, n); });
}

bool CompareFixedValue(RunHeader& header, std::byte* record) {
  ComparedValue value(header, ConditionParameter(record, 0));
  // Equality with a single fixed value token takes a shorter way: the value is read once and the
  // walk starts from it. Other comparisons go through the general walk below.
  if (value.isFixedValueToken() && value.comparison() == kCompareEqual) {
    const std::int32_t wanted = value.For(header);
    std::int32_t count = 0;
    for (ObjectHeader* object = GetFirstConditionObjectByFixedValue(header, RecordList(record), count, wanted); object;
         object = GetNextConditionObject(header)) {
      // The walk can still hand out instances with another fixed value, so each one is checked.
      // Each removal lowers the count, and what is left tells whether an instance was kept.
      if (FixedValueOf(*object) != wanted) {
        RemoveConditionObject(header);
        --count;
      }
    }
    return count > 0;
  }
  return KeepInstancesComparing(header, record, [](ObjectHeader& object) { return FixedValueOf(object); });
}

bool CompareAlterableValue(RunHeader& header, std::byte* record) {
  return KeepByIndexedComparison(header, record, [](const ObjectValues& values, std::int32_t n, auto right, std::int16_t code) {
    // A negative index is decided before the right side is evaluated, which also keeps it away
    // from AlterableValue.
    if (n < 0) return true;
    const RunValue value = right();
    // A text on the right side fails whatever the comparison code is, including one for
    // inequality.
    return !IsText(value) && CompareValues(AlterableValue(values, n), value, code);
  });
}

bool CompareAlterableValueWithConstant(RunHeader& header, std::byte* record) {
  const std::byte* index = ParameterData(ConditionParameter(record, 0), sizeof(std::int16_t));
  const std::byte* comparison = ConditionParameter(record, 1);
  // The size asked for covers the comparison code, the token header and a 32-bit number, so the
  // loads below stay within the parameter.
  const std::byte* data = ParameterData(comparison, 2 * sizeof(std::int16_t) + kTokenHeaderSize + sizeof(std::int32_t));
  if (!index || !data) return KeepMatchingInstances(header, record, [](ObjectHeader&) { return false; });
  const std::int16_t n = Load<std::int16_t>(index);
  const std::int16_t code = Load<std::int16_t>(data);
  // This form has a single constant token, which is read straight from the parameter without
  // running the evaluator. The token offset counts from the start of the parameter, not from its
  // data.
  const std::byte* token = comparison + kExpressionTokens;
  RunValue right = IntegerValue(Load<std::int32_t>(token + kTokenHeaderSize));
  if (Load<std::uint32_t>(token) != kTokenIntegerConstant) {
    // A real number is longer than the integer checked for above, so its size is checked again. If
    // the parameter is too short, 0 is used.
    const std::byte* real = ParameterData(comparison, 2 + kTokenHeaderSize + sizeof(double));
    right = real ? DoubleValue(Load<double>(token + kTokenHeaderSize)) : IntegerValue(0);
  }
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    const ObjectValues* values = ValuesOf(&object);
    if (!values || n < 0) return false;
    return CompareValues(AlterableValue(*values, n), right, code);
  });
}

// An instance without a sprite part is neither hidden nor shown, so this condition and IsShown are
// not opposites for it.
bool IsHidden(RunHeader& header, std::byte* record) {
  return KeepMatchingInstances(header, record, [](ObjectHeader& object) {
    const ObjectSprite* sprite = SpriteOf(&object);
    return sprite && (sprite->visibility & kVisibleHidden);
  });
}
bool IsShown(RunHeader& header, std::byte* record) {
  return KeepMatchingInstances(header, record, [](ObjectHeader& object) {
    const ObjectSprite* sprite = SpriteOf(&object);
    return sprite && !(sprite->visibility & kVisibleHidden);
  });
}

namespace {

// The zone of parameter 0 and the count of the list's instances in it.
std::int32_t CountInZone(RunHeader& header, const std::byte* record) {
  const std::byte* data = ParameterData(ConditionParameter(record, 0), sizeof(EventZone));
  // Missing zone data counts as no instances, so NoneInZone then holds and CompareCountInZone
  // compares 0.
  if (!data) return 0;
  EventZone zone{Load<std::int16_t>(data), Load<std::int16_t>(data + 2), Load<std::int16_t>(data + 4),
                 Load<std::int16_t>(data + 6)};
  std::int32_t counter = 0;
  return CountListObjectsInRectangle(header, RecordList(record), zone, counter);
}

bool CompareWithParameter(RunHeader& header, const std::byte* parameter, std::int32_t value) {
  const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
  if (!data) return false;
  // The count is the left operand and the parameter's expression the right one. The comparison
  // code comes from the start of the same parameter.
  return CompareIntegers(value, ValueAsInteger(EvaluateParameterExpression(header, parameter)), Load<std::int16_t>(data));
}

}  // namespace

bool CompareCountInZone(RunHeader& header, std::byte* record) {
  return CompareWithParameter(header, ConditionParameter(record, 1), CountInZone(header, record));
}
bool NoneInZone(RunHeader& header, std::byte* record) { return CountInZone(header, record) == 0; }
bool CompareInstanceCount(RunHeader& header, std::byte* record) {
  return CompareWithParameter(header, ConditionParameter(record, 0), InstanceCountOfList(header, RecordList(record)));
}
bool NoInstanceLeft(RunHeader& header, std::byte* record) { return InstanceCountOfList(header, RecordList(record)) == 0; }
bool LastInstanceDestroyed(RunHeader& header, std::byte* record, Word trigger) {
  ObjectHeader* object = TriggerObject(trigger);
  const ObjectList list = ResolveObjectList(header, RecordList(record));
  // For a plain object the trigger's object only has to be of that object-info, and no count is
  // taken here. For a qualifier the list must be down to one instance. A reference that resolves
  // to neither gives false.
  if (list.info) return object && object->objectInfo == list.info;
  return list.qualifier && InstanceCountOfList(header, RecordList(record)) == 1;
}

bool PickRandomInstance(RunHeader& header, std::byte* record) {
  const std::int16_t reference = RecordList(record);
  std::int32_t count = 0;
  // This first pass is for the count alone, so the returned object is dropped.
  PickNthListObject(header, reference, -1, count);
  if (count <= 0) return false;
  // The seed lives in the run header, so each draw moves it on for whatever draws next. An empty
  // list returns before this and leaves it alone.
  header.randomSeed = static_cast<std::uint16_t>(header.randomSeed * 31415u + 1u);
  // The 16-bit seed is scaled to the range 0 to count - 1. A seed of 1 becomes 31416, and with 3
  // instances 94248 >> 16 picks number 1.
  const auto n = static_cast<std::int32_t>((std::uint32_t{header.randomSeed} * static_cast<std::uint32_t>(count)) >> 16);
  std::int32_t counter = 0;
  ObjectHeader* chosen = PickNthListObject(header, reference, n, counter);
  if (!chosen) return false;
  SelectOnlyObject(header, reference, *chosen);
  return true;
}

bool ReachedNamedNode(RunHeader& header, std::byte* record) {
  // The name is read once and used for all instances. The test compares names last, after the
  // movement type and the cycle number.
  const wchar_t* name = ParameterText(header, ConditionParameter(record, 0));
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    return MovesOnPath(object) && IsRecentCycle(header, object.nodeReachedCycle) && NodeNameIs(header, object, name);
  });
}
bool NodeNameReached(RunHeader& header, std::byte* record, Word trigger) {
  ObjectHeader* object = TriggerObject(trigger);
  // The event itself says a node was just reached, so no cycle number is checked. The object is
  // not added to the selection here.
  return object && NodeNameIs(header, *object, ParameterText(header, ConditionParameter(record, 0)));
}

bool CompareAlterableString(RunHeader& header, std::byte* record) {
  return KeepByIndexedComparison(header, record, [](const ObjectValues& values, std::int32_t n, auto right, std::int16_t code) {
    // There are ten strings, 0 to 9. An index outside them drops the instance before the right
    // side is evaluated, and a string not set compares as empty text.
    if (n < 0 || n > 9) return false;
    return CompareValues(TextValue(values.strings[n] ? values.strings[n] : kEmptyText), right(), code);
  });
}

}  // namespace qvx::player
