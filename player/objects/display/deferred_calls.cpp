/*
 * Keeps drawing calls in a linked queue in the run header's state until they are run or dropped
 * together. New calls go in at the tail; running and discarding both detach the whole list first,
 * so a routine that queues another call starts a fresh list instead of changing the one being
 * walked.
 */
#include "objects/display/deferred_calls.h"

#include "objects/display/backdrop_paste.h"
#include "qvx/memory.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

DeferredCall* DetachDeferredCalls(RunHeaderState& state) {
  DeferredCall* first = state.deferredCalls;
  state.deferredCalls = state.lastDeferredCall = nullptr;
  return first;
}

}  // namespace

void AddDeferredCall(RunHeader& header, DeferredRoutine routine, const Word (&values)[kDeferredValues]) {
  RunHeaderState& state = *header.state;
  DeferredCall* call = nullptr;
  if (!AllocateBlock(1, call)) return;
  call->routine = routine;
  for (int i = 0; i < kDeferredValues; ++i) call->values[i] = values[i];
  if (state.lastDeferredCall) {
    state.lastDeferredCall->next = call;
  } else {
    state.deferredCalls = call;
  }
  state.lastDeferredCall = call;
}

void RunDeferredCalls(RunHeader& header) {
  DeferredCall* call = DetachDeferredCalls(*header.state);
  while (call) {
    DeferredCall* next = call->next;
    if (call->routine) call->routine(call);
    FreeBlock(call);
    call = next;
  }
}

void DiscardDeferredCalls(RunHeader& header) {
  DeferredCall* call = DetachDeferredCalls(*header.state);
  while (call) {
    DeferredCall* next = call->next;
    // A dropped paste still needs its own release, which must come before its block is freed.
    if (call->routine == DeferredPasteImage) ReleaseDeferredPaste(call);
    FreeBlock(call);
    call = next;
  }
}

}  // namespace qvx::player
