/*
 * Keeps a first-in, first-out queue of events as a linked list whose head and tail live in
 * EventState. QueueDeferredEvent allocates and appends a node; RunDeferredEvents unlinks, calls
 * and deletes each one; FreeDeferredEvents deletes what is left without calling anything. Head and
 * tail are null together when the queue is empty.
 */
#include "events/evaluation/deferred_events.h"

#include <new>

#include "objects/object_walk.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

void QueueDeferredEvent(RunHeader& header, DeferredCallback callback, std::uint32_t code, Word parameter,
                        ObjectHeader* object, std::uint16_t extra) {
  RunHeader& owner = object && object->runHeader ? *object->runHeader : header;
  auto* node = new (std::nothrow) DeferredEvent{};
  if (!node) return;
  node->code = code;
  node->callback = callback;
  node->parameter = parameter;
  node->objectNumber = object ? object->number : -1;
  node->creationNumber = object ? object->creationNumber : 0;
  node->extra = extra;
  EventState& state = owner.state->events;
  if (state.deferredTail) {
    state.deferredTail->next = node;
  } else {
    state.deferredHead = node;
  }
  state.deferredTail = node;
}

void RunDeferredEvents(RunHeader& header) {
  EventState& state = header.state->events;
  // Each node leaves the queue before its callback runs, so that what the
  // callback queues is appended behind it and runs in this same call.
  while (DeferredEvent* node = state.deferredHead) {
    state.deferredHead = node->next;
    // Without this the tail would point at the node about to be deleted, and an event queued by
    // the callback would be linked to freed memory.
    if (!state.deferredHead) state.deferredTail = nullptr;
    const std::uint32_t code = node->code;
    node->code = 0;
    ObjectHeader* object = node->objectNumber >= 0 ? ObjectInSlot(header, node->objectNumber) : nullptr;
    // A slot can be reused: if slot 5 was queued with creation number 7 and now holds an object
    // numbered 8, the event is dropped. A node queued without an object has slot -1 and is never
    // gone.
    const bool gone = node->objectNumber >= 0 && (!object || object->creationNumber != node->creationNumber);
    if (code && !gone && node->callback) {
      state.triggerParameters[0] = node->parameter;
      state.triggerExtra = node->extra;
      node->callback(header, object, code);
    }
    delete node;
  }
}

void FreeDeferredEvents(EventState& state) {
  while (DeferredEvent* node = state.deferredHead) {
    state.deferredHead = node->next;
    delete node;
  }
  state.deferredTail = nullptr;
}

}  // namespace qvx::player
