/*
 * Lets an extension raise a condition of its object, either at once or through the deferred queue.
 * Each entry point makes the object's application current, fetches the object through its slot and
 * gives up quietly on a missing object, a paused frame or a number out of range. The generating
 * calls evaluate the list before returning, while the pushing ones queue RaiseObjectEvent for
 * later. The return value is 0 in every case, so it does not tell whether anything ran.
 */
#include "events/evaluation/event_services.h"

#include "events/evaluation/deferred_events.h"
#include "events/evaluation/event_evaluation.h"
#include "events/preparation/prepared_events.h"
#include "events/records/event_layout.h"
#include "objects/object_walk.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"

namespace qvx::player {

namespace {

inline constexpr Word kParametersGiven = 0x8000;

// The object as the object table holds it now, in a frame that is not
// paused; null otherwise.
ObjectHeader* LiveObject(ObjectHeader* object) {
  if (!object || !object->runHeader || !object->runHeader->state) return nullptr;
  RunHeader& header = *object->runHeader;
  if (header.state->pauseCount) return nullptr;
  // The slot decides, so the result may be another object than the one passed in, or null; callers
  // must go on with the result.
  return ObjectInSlot(header, object->number);
}

// Extension conditions only: indexes below the first one's, or past the
// extension's count (the object's table ends there), raise nothing.
void RaiseAtIndex(ObjectHeader& object, std::int32_t index, Word first, Word second) {
  RunHeader& header = *object.runHeader;
  if (index < kObjectConditionBase) return;
  EventState& state = header.state->events;
  // A routine running for one event may generate another, so the outer event's parameters are put
  // back once the inner one is done.
  const Word saved[2] = {state.triggerParameters[0], state.triggerParameters[1]};
  state.triggerParameters[0] = first;
  state.triggerParameters[1] = second;
  header.state->eventCode = static_cast<std::int32_t>(EventCode(static_cast<std::int16_t>(-index), object.kind));
  EvaluateEventList(header, ObjectEventList(header, object, index), reinterpret_cast<Word>(&object));
  state.triggerParameters[0] = saved[0];
  state.triggerParameters[1] = saved[1];
}

Word Push(ObjectHeader* object, Word n, Word p, bool withExtra) {
  if (!object || !object->runHeader) return 0;
  ScopedCurrentApplication current(object->runHeader->application);
  ObjectHeader* live = LiveObject(object);
  if (!live || n < 0 || n > 0x7FFF) return 0;
  const auto index = static_cast<std::int32_t>(n) + kObjectConditionBase;
  QueueDeferredEvent(*live->runHeader, RaiseObjectEvent, EventCode(static_cast<std::int16_t>(-index), live->kind), p,
                     live, withExtra ? static_cast<std::uint16_t>(live->definitionHandle) : 0);
  return 0;
}

}  // namespace

Word QVX_STDCALL GenerateEvent(ObjectHeader* object, Word n, Word p) {
  if (!object || !object->runHeader) return 0;
  ScopedCurrentApplication current(object->runHeader->application);
  ObjectHeader* live = LiveObject(object);
  if (!live || n < 0) return 0;
  Word first = p;
  Word second = 0;
  // With this bit set, p is the address of two words: n = 0x8003 means condition 3 with both
  // parameters read from there. Without it, p itself is the first parameter and the second is 0.
  if (n & kParametersGiven) {
    const auto* pair = reinterpret_cast<const Word*>(p);
    first = pair ? pair[0] : 0;
    second = pair ? pair[1] : 0;
    n &= ~kParametersGiven;
  }
  // The limit can be tested only after the bit is removed, since 0x8003 itself lies above 0x7FFF.
  if (n > 0x7FFF) return 0;
  RaiseAtIndex(*live, static_cast<std::int32_t>(n) + kObjectConditionBase, first, second);
  return 0;
}

Word QVX_STDCALL PushEvent(ObjectHeader* object, Word n, Word p) { return Push(object, n, p, false); }

Word QVX_STDCALL PushEventForObject(ObjectHeader* object, Word n, Word p) { return Push(object, n, p, true); }

Word QVX_STDCALL GenerateEventWithParameters(ObjectHeader* object, Word index, Word pair) {
  if (!object || !object->runHeader) return 0;
  ScopedCurrentApplication current(object->runHeader->application);
  ObjectHeader* live = LiveObject(object);
  if (!live || index < 0 || index > 0x7FFF) return 0;
  const auto* parameters = reinterpret_cast<const Word*>(pair);
  // The index is passed on as it is, already counted from the start of the object's table, whereas
  // GenerateEvent adds kObjectConditionBase to its number.
  RaiseAtIndex(*live, static_cast<std::int32_t>(index), parameters ? parameters[0] : 0, parameters ? parameters[1] : 0);
  return 0;
}

}  // namespace qvx::player
