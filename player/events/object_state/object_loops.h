// Object loops: the run-object-loop actions register each selected
// instance under a loop name, and once the event's actions are over the
// registered entries run, each of their objects raising its on-loop
// condition in turn. Entries with the same name (compared without regard
// to case) and object-info number gather into one; an entry directly
// followed by one of the same name for another object-info runs with it
// as its pair, in step.
//
// An on-loop event may register objects while its loop runs: an entry
// never moves once made (only its array of objects grows) and the run
// reads its count again at every step, so the objects added are visited
// too. The objects are kept by fixed value, so that one destroyed since it
// was registered is passed over instead of being read.
#pragma once

#include <cstdint>

#include "events/event_state.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::player {

struct ObjectLoop {
  ObjectLoop* next;
  std::int32_t capacity;    // of objects
  std::int16_t objectInfo;  // the registering record's object-info number (negative: a qualifier)
  std::int32_t index;       // the step being run; -1 until the entry runs
  wchar_t* name;            // owned
  std::int32_t count;
  std::uint32_t* objects;  // fixed values, an own block
};

// Appends the object to the entry of that name and object-info number, or
// to a new entry at the end of the list; false (nothing changed) when
// memory ran out.
bool AddObjectToLoop(EventState& state, const wchar_t* name, const ObjectHeader& object, std::int16_t objectInfo);

// The after-actions callback: runs every entry not yet running, in list
// order, and frees it.
void RunObjectLoops(RunHeader& header);

// The entry's object at an index, or null when it is gone.
ObjectHeader* LoopObjectAt(const RunHeader& header, const ObjectLoop& entry, std::int32_t index);

// Whether two loop names are the same without regard to case.
bool SameLoopName(const wchar_t* a, const wchar_t* b);

void FreeObjectLoops(EventState& state);

}  // namespace qvx::player
