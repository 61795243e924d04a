/*
 * Frees what an EventState owns, or returns its evaluation fields to their starting values for
 * another run. The reset frees just the deferred events and the named timers; loops, dropped file
 * names and the under-mouse room outlive it.
 */
#include "events/event_state.h"

#include "events/evaluation/deferred_events.h"
#include "events/evaluation/named_timers.h"
#include "events/expressions/temporary_strings.h"
#include "events/object_state/object_loops.h"
#include "events/preparation/named_loops.h"
#include "qvx/memory.h"

namespace qvx::player {

void FreeEventState(EventState& state) {
  FreeTemporaryPool(state);
  FreeDeferredEvents(state);
  FreeNamedTimers(state);
  FreeNamedLoopGroups(state);
  FreeLoopNames(state);
  FreeObjectLoops(state);
  FreeBlock(state.droppedFiles);
  state.droppedFileCount = 0;
  FreeBlock(state.underMouse);
  // The recorded room must drop to 0 with the block, or it would describe memory already given
  // back.
  state.underMouseRoom = 0;
}

void ResetEvaluationState(EventState& state) {
  FreeDeferredEvents(state);
  FreeNamedTimers(state);
  state.currentGroup = nullptr;
  state.currentAction = nullptr;
  state.collisionActionsOnly = 0;
  state.triggerParameters[0] = 0;
  state.triggerParameters[1] = 0;
  state.triggerExtra = 0;
  state.evaluationDepth = 0;
  state.afterActions = nullptr;
  state.testedObject = nullptr;
  state.testedList = 0;
  state.startOfFrameInFade = 0;
  state.cancelRequest = 0;
  state.clickedObject = nullptr;
  state.clickedObjectNumber = 0;
  // The slice belongs to the scratch pool, so the pointers are dropped without freeing anything.
  state.swapSlice = state.swapSliceCursor = nullptr;
  state.swapSliceUsed = 0;
}

}  // namespace qvx::player
