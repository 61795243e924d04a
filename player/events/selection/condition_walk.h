// The walks of conditions: a loop-form condition walks the selection of its
// object list and removes the objects that fail, narrowing it for the
// conditions after it and for the actions; a trigger-form condition adds
// the object that fired the event to its selection.
#pragma once

#include <cstdint>

#include "events/event_state.h"
#include "events/selection/object_lists.h"
#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Starts a walk over an ObjectInfo or a qualifier's list: the first object
// (null when none) and, in `count`, the number of objects the walk holds.
// An ObjectInfo not yet touched in this event is touched first; over a
// qualifier every member is, and the walk goes on member after member.
ObjectHeader* GetFirstConditionObject(RunHeader& header, std::int16_t reference, std::int32_t& count);
// The next object of the walk, or null at its end (defined below: inline,
// as walks run it once per object).
inline ObjectHeader* GetNextConditionObject(RunHeader& header);
// As GetFirstConditionObject, but an ObjectInfo not yet touched starts with
// at most the one object of that fixed value (creation number << 16 |
// object number) that is its own; in a qualifier only the first member
// that owns it gets it.
ObjectHeader* GetFirstConditionObjectByFixedValue(RunHeader& header, std::int16_t reference, std::int32_t& count,
                                                  std::int32_t fixedValue);
// The walk's current object fails: it leaves the selection (the link that
// led to it takes its successor, its ObjectInfo's count goes down) and the
// walk goes on after it. The caller lowers its own count.
inline void RemoveConditionObject(RunHeader& header);

// The same walk on a place of the caller's (the functions above walk on
// the run header's): a runner that calls routines for every object keeps
// its place in registers, and a walk nested in one of its routines leaves
// it alone. Places go by value so that the caller's never leaves its
// registers. The start's object is the walk's first.
WalkPlace StartConditionWalk(RunHeader& header, std::int16_t reference, std::int32_t& count);
// Over a qualifier, at the end of a member's chain: the place in the next
// member that has selected objects; its object null when none is left.
WalkPlace EnterNextMember(RunHeader& header, WalkPlace walk);
inline ObjectHeader* StepConditionWalk(RunHeader& header, WalkPlace& walk) {
  if (ObjectHeader* next = StepThroughSelection(header, walk)) return next;
  if (!walk.member) return nullptr;
  walk = EnterNextMember(header, walk);
  return walk.object;
}
inline void RemoveFromConditionWalk(WalkPlace& walk) {
  ObjectHeader* object = walk.object;
  if (!object || !walk.previous) return;
  *walk.previous = object->nextSelected;
  if (object->objectInfo) --object->objectInfo->selectedCount;
  walk.link = walk.previous;
  walk.object = nullptr;
}

inline ObjectHeader* GetNextConditionObject(RunHeader& header) {
  return StepConditionWalk(header, header.state->events.walk);
}
inline void RemoveConditionObject(RunHeader& header) { RemoveFromConditionWalk(header.state->events.walk); }

// Appends the object to its ObjectInfo's selection unless it is there; an
// ObjectInfo not touched in this event selects the object alone.
void AddObjectToSelection(RunHeader& header, ObjectHeader& object);
// Service slot 27 (-, -, object). 0.
Word QVX_STDCALL AddToSelection(ObjectHeader* unused1, Word unused2, Word object);

}  // namespace qvx::player
