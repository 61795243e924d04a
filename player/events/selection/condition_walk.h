// The walks of conditions: a loop-form condition walks the selection of its
// object list and removes the objects that fail, narrowing it for the
// conditions after it and for the actions; a trigger-form condition adds
// the object that fired the event to its selection.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Starts a walk over an ObjectInfo or a qualifier's list: the first object
// (null when none) and, in `count`, the number of objects the walk holds.
// An ObjectInfo not yet touched in this event is touched first; over a
// qualifier every member is, and the walk goes on member after member.
ObjectHeader* GetFirstConditionObject(RunHeader& header, std::int16_t reference, std::int32_t& count);
// The next object of the walk, or null at its end.
ObjectHeader* GetNextConditionObject(RunHeader& header);
// As GetFirstConditionObject, but an ObjectInfo not yet touched starts with
// at most the one object of that fixed value (creation number << 16 |
// object number) that is its own; in a qualifier only the first member
// that owns it gets it.
ObjectHeader* GetFirstConditionObjectByFixedValue(RunHeader& header, std::int16_t reference, std::int32_t& count,
                                                  std::int32_t fixedValue);
// The walk's current object fails: it leaves the selection (the link that
// led to it takes its successor, its ObjectInfo's count goes down) and the
// walk goes on after it. The caller lowers its own count.
void RemoveConditionObject(RunHeader& header);

// Appends the object to its ObjectInfo's selection unless it is there; an
// ObjectInfo not touched in this event selects the object alone.
void AddObjectToSelection(RunHeader& header, ObjectHeader& object);
// Service slot 27 (-, -, object). 0.
Word QVX_STDCALL AddToSelection(ObjectHeader* unused1, Word unused2, Word object);

}  // namespace qvx::player
