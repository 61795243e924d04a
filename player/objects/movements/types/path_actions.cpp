// The path actions that name a node, and the path following the object
// when an action moves it.
#include "objects/movements/movement_types.h"
#include "objects/movements/types/movement_support.h"
#include "objects/movements/types/path_movement.h"
#include "objects/movements/types/path_nodes.h"
#include "objects/movements/types/path_segments.h"
#include "qvx/memory.h"
#include "runner/data/heap_string.h"

namespace qvx::player {

namespace {

// The movement type is tested before the state is read, since the state is laid out as a PathState
// only for this type.
bool OnPath(ObjectHeader* object) {
  return (object->flags & kObjectHasMovement) && MotionOf(object)->movementType == kPathMovement &&
         PathStateOf(object).nodeCount > 0;
}

void KeepTarget(PathState& state, const wchar_t* name) {
  wchar_t* previous = state.targetName;
  // The state owns its own copy of the name. The copy is made before the old block is freed, so a
  // name that points at the present target stays readable.
  state.targetName = name ? NewHeapString(name) : nullptr;
  if (previous) FreeBlock(previous);
}

// Starts the segment toward the node or away from it, as the object
// stood at the start of its current node.
void RestartSegment(ObjectHeader* object, PathState& state, bool ahead) {
  if (ahead) {
    if (!PathEnded(state)) StartPathSegment(object, state.node, state.nodeIndex);
  } else if (state.nodeIndex > 0) {
    // Going back from node 3 retraces the segment of node 2, since a node's segment runs from it
    // to the next one. At node 0 there is nothing to retrace.
    StartPathSegmentBackwards(object, NodeBefore(state.path, state.node, state.nodeIndex, state.nodeCount),
                              state.nodeIndex - 1);
  }
}

}  // namespace

// Sets the path on from the named node in the present direction of travel. The object is not
// placed at the node: the segment starts from wherever it stands.
void JumpToPathNode(ObjectHeader* object, const wchar_t* name) {
  if (!object || !name || !OnPath(object)) return;
  PathState& state = PathStateOf(object);
  const bool wide = WideNames(object);
  const std::int32_t i = FindNamedNode(state.path, state.nodeCount, wide, name);
  if (i < 0) return;
  const std::uint8_t* started = nullptr;
  if (!state.backwards) {
    started = NodeAt(state.path, i);
    StartPathSegment(object, started, i);
  } else if (i > 0) {
    started = NodeAt(state.path, i - 1);
    StartPathSegmentBackwards(object, started, i - 1);
  }
  if (started) {
    // RaisePathEvents compares these stamps with the current cycle, so this one makes the node
    // events due, while the cleared end stamp holds back an end event of the same cycle.
    object->nodeReachedCycle = CycleNumber(object);
    object->reachedNodeName = NodeName(started, wide);
    object->pathEndCycle = 0;
    RaisePathEvents(object);
  }
  // This comes after the segment start, which may have set the stop flag to 1. The -1 makes a step
  // in progress give up instead of advancing on the old figures.
  StopCurrentStep(object);
  state.distance = 0;
}

void MoveToPathNode(ObjectHeader* object, const wchar_t* name) {
  if (!object || !name || !OnPath(object)) return;
  PathState& state = PathStateOf(object);
  const std::int32_t p = FindNamedNode(state.path, state.nodeCount, WideNames(object), name);
  // At the node itself with no distance covered there is nothing to do. Part way along its
  // segment, the same index means that the node lies behind.
  if (p < 0 || (p == state.nodeIndex && state.distance == 0)) return;
  KeepTarget(state, name);
  const bool ahead = p > state.nodeIndex;
  // Travelling toward the node already: keep going.
  const bool turn = state.backwards ? ahead : !ahead;
  // A travelling object only needs turning, a pausing one gets a new segment, and a stopped one is
  // started first, because ReversePath does nothing while the stopped word is set.
  if (state.pathSpeed != 0) {
    if (turn) ReversePath(object);
  } else if (state.pauseLeft > 0) {
    RestartSegment(object, state, ahead);
  } else if (MovementOf(object)->stopped & kPathStoppedBit) {
    StartPath(object);
    if (turn) ReversePath(object);
  }
}

std::int32_t PathTargetNode(ObjectHeader* object) {
  if (!object || !OnPath(object)) return -1;
  const PathState& state = PathStateOf(object);
  if (!state.targetName) return -1;
  return FindNamedNode(state.path, state.nodeCount, WideNames(object), state.targetName);
}

// Only records the target and leaves the travel as it is. Clearing the target of an object without
// a path succeeds, as there is none to clear.
bool SetPathTargetNode(ObjectHeader* object, std::int32_t node) {
  if (!object || !OnPath(object)) return node < 0;
  PathState& state = PathStateOf(object);
  if (node < 0) {
    KeepTarget(state, nullptr);
    return true;
  }
  if (node >= state.nodeCount) return false;
  wchar_t name[kLongestNodeName + 1];
  WidenNodeName(NodeAt(state.path, node), WideNames(object), name);
  // KeepTarget copies the name, so the local buffer need not outlive this call.
  KeepTarget(state, name);
  return true;
}

// Each advance works out the position from the segment's start, so moving the object alone would
// be undone at the next step. Distance and steps are relative and stay. The object must be on a
// path, which is not checked here.
void ShiftPath(ObjectHeader* object, std::int32_t dx, std::int32_t dy) {
  PathState& state = PathStateOf(object);
  state.startX += dx;
  state.endX += dx;
  state.originX += dx;
  state.startY += dy;
  state.endY += dy;
  state.originY += dy;
}

}  // namespace qvx::player
