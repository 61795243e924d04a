// Events queued for the game cycle's end (extensions push their
// conditions through it): each node names a callback of the raisers' form,
// the event code and what the trigger-form routines are handed. The queue
// lives in the run header's EventState and dies with it.
#pragma once

#include <cstdint>

#include "events/event_state.h"
#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

using DeferredCallback = void (*)(RunHeader& header, ObjectHeader* object, std::uint32_t code);

struct DeferredEvent {
  DeferredEvent* next;
  std::uint32_t code;  // 0 once consumed
  DeferredCallback callback;
  Word parameter;
  // The object by its slot and creation number: one destroyed in the
  // meantime is not handed on.
  std::int16_t objectNumber;  // -1: none
  std::uint16_t creationNumber;
  std::uint16_t extra;
};

// Appends a node to the queue of the object's run header (the given one
// when the object is null); nothing is queued when no node can be had.
void QueueDeferredEvent(RunHeader& header, DeferredCallback callback, std::uint32_t code, Word parameter,
                        ObjectHeader* object, std::uint16_t extra);
// Runs the queue from its head, nodes queued meanwhile included, until it
// is empty.
void RunDeferredEvents(RunHeader& header);
void FreeDeferredEvents(EventState& state);

}  // namespace qvx::player
