// Type 5: the object travels along the nodes of a stored path, each with
// its speed and pause, raises node and end events, and at the end stops,
// loops, goes back to its origin or turns back, as the path says.
#include <algorithm>

#include "events/event_engine.h"
#include "events/moved_object_checks.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/types/builtin_movements.h"
#include "objects/movements/types/movement_support.h"
#include "objects/movements/types/path_movement.h"
#include "objects/movements/types/path_nodes.h"
#include "objects/movements/types/path_segments.h"
#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

// Named, so that the types' routines keep their short names side by side.
namespace {
namespace path {

constexpr std::int32_t kPauseUnitMs = 20;
// A cycle's time in the step's units, and the most one advance covers:
// 8 pixels in 16.16.
constexpr std::int32_t kWholeCycle = 256;
constexpr std::int64_t kMostPerAdvance = 0x80000;
// The two limits belong together: distance is speed * time * 32, and 0x80000 / 32 is 0x4000.
// Changing one means changing the other.
constexpr std::int64_t kTimeOfMostPerAdvance = 0x4000;
constexpr std::int16_t kNodeReached = -20;
constexpr std::int16_t kEndReached = -21;
constexpr std::int16_t kNamedNodeReached = -35;

// The time of the step being made, in 1/256 cycle: what the advances left
// and what the nodes passed give back.
struct StepTime {
  std::int64_t left;
  std::int32_t nodesPassed;
  // Tells a path that makes headway from one whose segments are all empty, which would otherwise
  // keep the step looping.
  std::int64_t lengthsPassed;
};

void CheckPlace(ObjectHeader* object) {
  MotionOf(object)->changed = 1;
  // Cleared before the check, so that a flag found set afterwards comes from what the check set
  // off.
  MovementOf(object)->stopFlag = 0;
  MovedChecks().CheckMovedObject(*object);
}

// What StartPathSegment and its backward form share.
void FinishSegmentStart(ObjectHeader* object, PathState& state) {
  // Expects the node, the direction of travel and the raw pause to be in the state already, and
  // settles whether the object travels at once or waits.
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  state.length = NodeField(state.node, kNodeLength);
  std::int32_t speed = state.node[kNodeSpeed];
  if (state.pauseLeft != 0) {
    // The pause turns from record units into milliseconds, 5 becoming 100. The node's speed is
    // parked in the stopped word, from which Travels takes it back when the pause is over.
    state.pauseLeft *= kPauseUnitMs;
    movement.stopped = speed | kPathStoppedBit;
  }
  // A set stopped word, from a pause or an earlier stop, makes the segment ready without motion.
  if (movement.stopped != 0) speed = 0;
  if (speed == 0 && state.pathSpeed == 0) {
    motion.speed = 0;
  } else {
    state.pathSpeed = speed;
    motion.speed = speed;
    // A positive flag tells callers that a new segment has begun. Only a negative one ends the
    // step.
    movement.stopFlag = 1;
  }
}

void ReturnToOrigin(ObjectHeader* object, const PathState& state) {
  object->x = state.originX;
  object->y = state.originY;
  MotionOf(object)->changed = 1;
}

// The end of the path forwards (past its last node) or backwards (its
// first point).
std::int32_t EndOfPath(ObjectHeader* object, PathState& state) {
  // The return must come first: a looped segment starts from the object's present place, so
  // without it each turn of the path continues from where the last one ended.
  if (state.path[kPathRepositions]) ReturnToOrigin(object, state);
  if (state.path[kPathLoops]) {
    StartPathSegment(object, FirstNode(state.path), 0);
  } else {
    StopOnPath(object);
  }
  // Raised after the path has been restarted or stopped, so that actions run by the events work on
  // the settled state. The flag is read afterwards to include what they did.
  RaisePathEvents(object);
  return MovementOf(object)->stopFlag;
}

std::int32_t ReachedForwards(ObjectHeader* object, PathState& state) {
  const bool wide = WideNames(object);
  const std::uint8_t* reached = state.node;
  const std::uint8_t* next = NextNode(reached);
  // With 4 nodes, finishing segment 1 starts segment 2, while finishing segment 3 gives 4, the end
  // of the path.
  const std::int32_t k = state.nodeIndex + 1;
  if (k < state.nodeCount) {
    object->reachedNodeName = NodeName(next, wide);
    // Compared before the events are raised, because an action they run may replace or free the
    // target name.
    const bool target = state.targetName && NodeNameEquals(next, wide, state.targetName);
    // The next segment is made ready even where the object stops, so that
    // a later speed takes it on from this point.
    StartPathSegment(object, next, k);
    RaisePathEvents(object);
    if (!target) return MovementOf(object)->stopFlag;
    StopOnPath(object);
    return -1;
  }
  object->pathEndCycle = CycleNumber(object);
  // An index equal to the node count is what PathEnded recognises as the end.
  state.nodeIndex = k;
  state.node = next;
  // Turning back takes precedence over both returning to the origin and looping. The segment just
  // travelled is retraced first.
  if (state.path[kPathReverses]) {
    object->reachedNodeName = NodeName(reached, wide);
    StartPathSegmentBackwards(object, reached, k - 1);
    RaisePathEvents(object);
    return MovementOf(object)->stopFlag;
  }
  return EndOfPath(object, state);
}

std::int32_t ReachedBackwards(ObjectHeader* object, PathState& state) {
  const bool wide = WideNames(object);
  // Travelling backwards, the point reached is the start of the current segment, so its own node
  // is compared and not the next one.
  if (state.targetName && NodeNameEquals(state.node, wide, state.targetName)) {
    RaisePathEvents(object);
    StopOnPath(object);
    return -1;
  }
  const std::int32_t k = state.nodeIndex - 1;
  object->reachedNodeName = NodeName(state.node, wide);
  // The backward segment start leaves the pause alone, so the pause of the node just reached is
  // put in place here, still in record units.
  state.pauseLeft = NodeField(state.node, kNodePause);
  if (k >= 0) {
    StartPathSegmentBackwards(object, NodeBefore(state.path, state.node, state.nodeIndex, state.nodeCount), k);
    RaisePathEvents(object);
    return MovementOf(object)->stopFlag;
  }
  return EndOfPath(object, state);
}

// Moves the object `d` (1/65536 pixel) on; at a node the time of what is
// left over goes back to the step. The stop flag, -1 when an action (or
// the arrival at the target node) stopped the movement.
std::int32_t AdvanceOnPath(ObjectHeader* object, std::int64_t d, StepTime& time) {
  PathState& state = PathStateOf(object);
  // Distance is 16.16 fixed point: the upper part counts whole pixels along the segment and the
  // lower part carries the fraction to the next advance.
  const std::int64_t t = std::int64_t{state.distance} + d;
  const std::int64_t p = t >> 16;
  if (p < state.length) {
    state.distance = static_cast<std::uint32_t>(t);
    // The place is always taken from the segment's start, so rounding does not add up. Steps are
    // in 1/16384: an xStep of 8192 at 10 pixels gives 5 across. The product needs 64 bits.
    object->x = state.startX + static_cast<std::int32_t>(std::int64_t{state.xStep} * p / 16384);
    object->y = state.startY + static_cast<std::int32_t>(std::int64_t{state.yStep} * p / 16384);
    CheckPlace(object);
    return MovementOf(object)->stopFlag;
  }
  // Turns the overshoot back into time, the reverse of speed * time * 32. At speed 50 a whole
  // cycle covers 6.25 pixels; on a segment of 4 the 2.25 left over are 147456, which gives back 92
  // of the 256 units. A speed of 0 must not divide.
  std::int64_t over = (p - state.length) << 16 | (t & 0xFFFF);
  if (state.pathSpeed != 0) over /= state.pathSpeed;
  time.left += over >> 5;
  ++time.nodesPassed;
  time.lengthsPassed += state.length;
  // The stored end is used instead of the steps, so that rounding cannot make the object miss the
  // node.
  object->x = state.endX;
  object->y = state.endY;
  CheckPlace(object);
  // When the check stopped the object here, the node is not counted as reached: no events are
  // raised and no next segment starts.
  if (MovementOf(object)->stopFlag) return -1;
  // This stamp is what lets RaisePathEvents raise the node events in this cycle.
  object->nodeReachedCycle = CycleNumber(object);
  object->reachedNodeName = nullptr;
  state.distance = 0;
  return state.backwards ? ReachedBackwards(object, state) : ReachedForwards(object, state);
}

// The pause counts down while the path speed is 0; true when the object
// travels this cycle.
bool Travels(ObjectHeader* object, PathState& state) {
  if (state.pathSpeed != 0) return true;
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  if (state.pauseLeft > 0) {
    // A pause of 100 ms with cycles of 40 ms leaves 60, then 20, and ends in the third cycle. The
    // surplus 20 ms are dropped.
    state.pauseLeft -= static_cast<std::int32_t>(object->runHeader->state->lastCycleDuration);
    if (state.pauseLeft <= 0) {
      state.pauseLeft = 0;
      // The low 15 bits hold the speed parked by FinishSegmentStart or Stop; the mask removes the
      // stopped mark.
      state.pathSpeed = movement.stopped & 0x7FFF;
      movement.stopped = 0;
      motion.speed = state.pathSpeed;
      return true;
    }
  }
  motion.speed = 0;
  // A standing object is still checked each cycle, since others may have moved onto it.
  MovedChecks().CheckMovedObject(*object);
  return false;
}

std::int32_t QVX_STDCALL Step(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  PathState& state = PathStateOf(object);
  // Forgets the node reached in an earlier cycle before this one can reach another.
  object->nodeReachedCycle = 0;
  motion.animationRequest = 1;
  motion.animationRoutine(object);
  if (!Travels(object, state)) return 0;
  if (PathEnded(state)) {
    // A speed given after the path ended: the object stays where it is.
    MovedChecks().CheckMovedObject(*object);
    return 0;
  }
  const RunHeader& header = *object->runHeader;
  // A step has 256 units of time, or that number times the time factor when the frame moves by
  // elapsed time.
  StepTime time{MovesByTime(header) ? static_cast<std::int64_t>(header.state->timeFactor * kWholeCycle) : kWholeCycle,
                0, 0};
  for (;;) {
    // A path whose nodes are all of length 0 would give its time back for
    // ever: one turn of it ends the step.
    if ((time.nodesPassed > state.nodeCount && time.lengthsPassed == 0) || PathEnded(state)) return 0;
    std::int64_t part = time.left;
    // Speed 100 for 256 units gives 819200, or 12.5 pixels. That is above the cap, so 8 pixels are
    // covered first for 163 units, and the remaining 93 cover about 4.5 more. Short advances let
    // collisions be checked along the way.
    std::int64_t distance = state.pathSpeed * time.left * 32;
    if (distance > kMostPerAdvance) {
      distance = kMostPerAdvance;
      // The speed cannot be 0 here, since the distance would then be 0 and below the cap.
      part = kTimeOfMostPerAdvance / state.pathSpeed;
    }
    if (AdvanceOnPath(object, distance, time) < 0) return 0;
    // No time was given back and the whole remainder was spent, so the step is complete.
    if (time.left == part) return 0;
    if (time.left > part) {
      // What remains may include time given back at a node, and is spent at the speed of the
      // segment now in force.
      time.left -= part;
      continue;
    }
    AdvanceOnPath(object, time.left * state.pathSpeed * 32, time);
    return 0;
  }
}

void Stop(ObjectHeader* object, std::int32_t) {
  PathState& state = PathStateOf(object);
  ObjectMovement& movement = *MovementOf(object);
  StopCurrentStep(object);
  // The speed is parked for StartPath. A word already set is kept, because a second stop would
  // otherwise replace the parked speed with 0.
  if (movement.stopped == 0) movement.stopped = state.pathSpeed | kPathStoppedBit;
  state.pathSpeed = 0;
}

void Start(ObjectHeader* object, std::int32_t) { StartPath(object); }

void Speed(ObjectHeader* object, std::int32_t value) {
  const std::int32_t speed = std::clamp(value, 0, kFastest);
  // Holds until the next segment starts, when that node's own speed replaces it.
  PathStateOf(object).pathSpeed = speed;
  MotionOf(object)->speed = speed;
  StopCurrentStep(object);
}

void Reverse(ObjectHeader* object, std::int32_t) { ReversePath(object); }

void SetUp(ObjectHeader* object, MovementRecord record) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  PathState& state = PathStateOf(object);
  state.nodeCount = CountPathNodes(record);
  state.path = PathOf(record);
  if (state.nodeCount == 0) {
    // Nothing to travel on: it stands as a static object.
    SetUpStaticMovement(object, record);
    return;
  }
  // The starting place is kept for paths that return to their origin at the end.
  state.originX = object->x;
  state.originY = object->y;
  motion.movementRoutine = Step;
  state.backwards = 0;
  state.pauseLeft = 0;
  state.distance = 0;
  state.targetName = nullptr;
  // The path speed and stopped word must be 0 before the first segment starts, because
  // FinishSegmentStart reads both to decide whether the object travels.
  state.pathSpeed = 0;
  movement.stopped = 0;
  object->nodeReachedCycle = 0;
  motion.minimumSpeed = Load<std::uint16_t>(state.path + kPathMinimumSpeed);
  motion.maximumSpeed = Load<std::uint16_t>(state.path + kPathMaximumSpeed);
  StartPathSegment(object, FirstNode(state.path), 0);
  // Stopping after the segment is ready parks the first node's speed, so that a later start has a
  // speed to resume with.
  if (!MovingAtStart(record)) Stop(object, 0);
  motion.speed = state.pathSpeed;
  motion.changed = 1;
}

// Frees the target name that KeepTarget copied; the state is its only owner.
void Release(ObjectHeader* object) {
  PathState& state = PathStateOf(object);
  wchar_t* name = state.targetName;
  state.targetName = nullptr;
  if (name) FreeBlock(name);
}

}  // namespace path
}  // namespace

PathState& PathStateOf(ObjectHeader* object) { return StateOf<PathState>(object); }

bool WideNames(const ObjectHeader* object) {
  const ApplicationRecord* application = object->runHeader->application;
  // Without an application record the names are taken as wide.
  return !application || application->wideStrings;
}

bool PathEnded(const PathState& state) { return state.nodeCount == 0 || state.nodeIndex >= state.nodeCount; }

// Begins the node's segment at the object's present place, not at a stored position. The distance
// covered is not reset here, so a caller leaving a segment part way must clear it.
void StartPathSegment(ObjectHeader* object, const std::uint8_t* node, std::int32_t k) {
  PathState& state = PathStateOf(object);
  state.nodeIndex = k;
  state.node = node;
  state.backwards = 0;
  state.pauseLeft = NodeField(node, kNodePause);
  state.xStep = NodeField(node, kNodeXStep);
  state.yStep = NodeField(node, kNodeYStep);
  state.startX = object->x;
  state.startY = object->y;
  state.endX = object->x + NodeField(node, kNodeDx);
  state.endY = object->y + NodeField(node, kNodeDy);
  MotionOf(object)->direction = node[kNodeDirection] & 31;
  path::FinishSegmentStart(object, state);
}

// Retraces the node's segment from its far end, so steps and sides are negated and the direction
// turns by half, 4 becoming 20. The pause stays as the caller left it.
void StartPathSegmentBackwards(ObjectHeader* object, const std::uint8_t* node, std::int32_t k) {
  PathState& state = PathStateOf(object);
  state.nodeIndex = k;
  state.node = node;
  state.backwards = 1;
  state.xStep = -NodeField(node, kNodeXStep);
  state.yStep = -NodeField(node, kNodeYStep);
  state.startX = object->x;
  state.startY = object->y;
  state.endX = object->x - NodeField(node, kNodeDx);
  state.endY = object->y - NodeField(node, kNodeDy);
  MotionOf(object)->direction = (node[kNodeDirection] - 16) & 31;
  path::FinishSegmentStart(object, state);
}

// Unlike the stop action, this parks no speed and leaves the stopped word at 0, so StartPath
// cannot resume the travel.
void StopOnPath(ObjectHeader* object) {
  PathStateOf(object).pathSpeed = 0;
  MovementOf(object)->stopped = 0;
  StopCurrentStep(object);
}

void RaisePathEvents(ObjectHeader* object) {
  RunHeader& header = *object->runHeader;
  const std::int32_t cycle = CycleNumber(object);
  if (object->nodeReachedCycle == cycle) {
    Events().RaiseObjectCondition(header, *object, path::kNodeReached);
    Events().RaiseObjectCondition(header, *object, path::kNamedNodeReached);
  }
  // Read after the node events, so an action of theirs that jumps to another node clears the stamp
  // and this event is not raised.
  if (object->pathEndCycle == cycle) Events().RaiseObjectCondition(header, *object, path::kEndReached);
}

void ReversePath(ObjectHeader* object) {
  PathState& state = PathStateOf(object);
  ObjectMovement& movement = *MovementOf(object);
  if (movement.stopped != 0 || state.nodeCount == 0) return;
  StopCurrentStep(object);
  // Exactly at a node the turn means choosing another segment, while part way along, the same
  // segment is turned round below.
  if (state.distance == 0) {
    state.backwards = !state.backwards;
    if (state.backwards) {
      if (state.nodeIndex == 0) {
        // Nothing lies before the first node, so the direction is put back to forwards.
        state.backwards = 0;
        return;
      }
      StartPathSegmentBackwards(object, NodeBefore(state.path, state.node, state.nodeIndex, state.nodeCount),
                                state.nodeIndex - 1);
    } else if (!PathEnded(state)) {
      StartPathSegment(object, state.node, state.nodeIndex);
    } else {
      state.backwards = 1;
    }
    return;
  }
  state.backwards = !state.backwards;
  state.xStep = -state.xStep;
  state.yStep = -state.yStep;
  // With the ends exchanged and the steps negated, the distance must be counted from the other
  // end, or the object would jump along the segment.
  std::swap(state.startX, state.endX);
  std::swap(state.startY, state.endY);
  ObjectMotion& motion = *MotionOf(object);
  motion.direction = (motion.direction - 16) & 31;
  // On a length of 100, a distance of 30.25 becomes 70.25: the whole pixels are mirrored and the
  // fraction is carried over unchanged.
  const std::uint32_t whole = static_cast<std::uint32_t>(state.length) - (state.distance >> 16);
  state.distance = whole << 16 | (state.distance & 0xFFFF);
}

void StartPath(ObjectHeader* object) {
  PathState& state = PathStateOf(object);
  ObjectMovement& movement = *MovementOf(object);
  // Only a word marked by a stop or a pause holds a speed to resume.
  if (!(movement.stopped & kPathStoppedBit)) return;
  state.pathSpeed = movement.stopped & 0x7FFF;
  // Starting during a pause ends it at once, and the object travels on at the parked speed.
  state.pauseLeft = 0;
  movement.stopped = 0;
  StopCurrentStep(object);
}

const MovementTypeRoutines kPathMovementRoutines{
    path::SetUp, {path::Start, path::Speed, path::Speed, path::Stop, path::Reverse, NoMovementRow, NoMovementRow}, path::Release};

}  // namespace qvx::player
