#include "events/object_state/object_loops.h"

#include <cwchar>
#include <limits>

#include "events/evaluation/event_evaluation.h"
#include "events/records/event_layout.h"
#include "objects/object_walk.h"
#include "qvx/memory.h"
#include "runner/data/heap_string.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kObjectsStep = 10;
constexpr std::int32_t kOnObjectLoop = 41;  // the condition -41 of every object kind
constexpr std::int32_t kOnObjectLoopCode = static_cast<std::int32_t>(EventCode(-kOnObjectLoop, 0));

void FreeEntry(ObjectLoop* entry) {
  FreeBlock(entry->objects);
  FreeBlock(entry->name);
  FreeBlock(entry);
}

// The array grows by a step while there is room for one more after this.
bool MakeRoom(ObjectLoop& entry) {
  if (entry.count + 1 < entry.capacity) return true;
  if (entry.capacity > std::numeric_limits<std::int32_t>::max() - kObjectsStep) return false;
  const std::int32_t capacity = entry.capacity + kObjectsStep;
  std::uint32_t* objects = entry.objects;
  if (!ReallocateBlock(static_cast<std::size_t>(capacity), objects)) return false;
  entry.objects = objects;
  entry.capacity = capacity;
  return true;
}

ObjectLoop* NewEntry(const wchar_t* name, std::int16_t objectInfo) {
  ObjectLoop* entry = nullptr;
  if (!AllocateBlock(1, entry)) return nullptr;
  entry->name = NewHeapString(name);
  if (!entry->name || !AllocateBlock(static_cast<std::size_t>(kObjectsStep), entry->objects)) {
    FreeEntry(entry);
    return nullptr;
  }
  entry->capacity = kObjectsStep;
  entry->objectInfo = objectInfo;
  entry->index = -1;
  return entry;
}

void Unlink(EventState& state, const ObjectLoop* entry) {
  for (ObjectLoop** link = &state.objectLoops; *link; link = &(*link)->next) {
    if (*link == entry) {
      *link = entry->next;
      return;
    }
  }
}

// Entries being run by a call further out have an index of 0 or more.
ObjectLoop* FirstWaiting(const EventState& state) {
  for (ObjectLoop* entry = state.objectLoops; entry; entry = entry->next) {
    if (entry->index < 0) return entry;
  }
  return nullptr;
}

// Every object of the entry raises its on-loop condition in turn, the
// pair kept in step. The count and the array are read again at each step:
// the events raised may add to the entry.
void RunEntry(RunHeader& header, ObjectLoop& entry, ObjectLoop* pair) {
  RunHeaderState& run = *header.state;
  EventState& state = run.events;
  for (std::int32_t i = 0; i < entry.count; ++i) {
    state.currentObjectLoop = &entry;
    state.pairedObjectLoop = pair;
    entry.index = i;
    if (pair) pair->index = i;
    state.actionsRunning = 0;
    run.eventCode = kOnObjectLoopCode;
    ObjectHeader* object = LoopObjectAt(header, entry, i);
    if (!object) continue;
    if (const std::int32_t* list = ObjectEventList(header, *object, kOnObjectLoop)) {
      EvaluateEventList(header, list, reinterpret_cast<Word>(object));
    }
  }
}

}  // namespace

bool SameLoopName(const wchar_t* a, const wchar_t* b) { return a && b && _wcsicmp(a, b) == 0; }

bool AddObjectToLoop(EventState& state, const wchar_t* name, const ObjectHeader& object, std::int16_t objectInfo) {
  if (!name) name = L"";
  ObjectLoop** link = &state.objectLoops;
  for (; *link; link = &(*link)->next) {
    ObjectLoop& entry = **link;
    if (entry.objectInfo != objectInfo || !SameLoopName(entry.name, name)) continue;
    if (!MakeRoom(entry)) return false;
    entry.objects[entry.count++] = static_cast<std::uint32_t>(FixedValueOf(object));
    return true;
  }
  ObjectLoop* entry = NewEntry(name, objectInfo);
  if (!entry) return false;
  entry->objects[0] = static_cast<std::uint32_t>(FixedValueOf(object));
  entry->count = 1;
  *link = entry;
  return true;
}

ObjectHeader* LoopObjectAt(const RunHeader& header, const ObjectLoop& entry, std::int32_t index) {
  if (index < 0 || index >= entry.count) return nullptr;
  const std::uint32_t fixed = entry.objects[index];
  ObjectHeader* object = ObjectInSlot(header, static_cast<std::int32_t>(fixed & 0xFFFF));
  if (!object || object->creationNumber == 0 || object->creationNumber != (fixed >> 16)) return nullptr;
  return object;
}

void RunObjectLoops(RunHeader& header) {
  EventState& state = header.state->events;
  state.afterActions = nullptr;
  ObjectLoop* const savedCurrent = state.currentObjectLoop;
  ObjectLoop* const savedPaired = state.pairedObjectLoop;
  // The actions that ran this callback may be those of an event raised
  // from another's actions, which go on after it.
  const std::uint8_t savedRunning = state.actionsRunning;
  while (ObjectLoop* entry = FirstWaiting(state)) {
    ObjectLoop* pair = entry->next && SameLoopName(entry->next->name, entry->name) ? entry->next : nullptr;
    RunEntry(header, *entry, pair);
    if (pair) {
      RunEntry(header, *pair, entry);
      Unlink(state, pair);
      FreeEntry(pair);
    }
    Unlink(state, entry);
    FreeEntry(entry);
  }
  state.currentObjectLoop = savedCurrent;
  state.pairedObjectLoop = savedPaired;
  state.actionsRunning = savedRunning;
}

void FreeObjectLoops(EventState& state) {
  while (ObjectLoop* entry = state.objectLoops) {
    state.objectLoops = entry->next;
    FreeEntry(entry);
  }
  state.currentObjectLoop = nullptr;
  state.pairedObjectLoop = nullptr;
}

}  // namespace qvx::player
