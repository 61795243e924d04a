/*
 * Selections are changed one ObjectInfo at a time, either emptied or rebuilt as a chain that
 * starts in selectionHead and runs through the objects' nextSelected. In an OR group,
 * MarkSelectedObjects gathers what an alternative selected into the objects' orMark, and
 * SelectMarkedObjects afterwards turns those marks into the selection. The two agree through
 * orStamp and the event state's orCounter, so marks left by another group are not taken up.
 */
#include "events/selection/selection_resets.h"

#include "events/selection/condition_walk.h"
#include "events/selection/kind_walk.h"
#include "events/selection/object_lists.h"

namespace qvx::player {

namespace {

constexpr std::int16_t kActiveKind = 2;

}  // namespace

void ResetUntouchedMembers(RunHeader& header, std::int16_t reference) {
  EventState& state = header.state->events;
  const ObjectList list = ResolveObjectList(header, reference);
  for (const QualifierMember* member = list.first; member < list.last; ++member) {
    ObjectInfo* info = MemberInfo(header, *member);
    if (info && !TouchedInThisEvent(state, *info)) EmptySelection(state, *info);
  }
}

void SelectOnlyObject(RunHeader& header, std::int16_t reference, ObjectHeader& object) {
  EventState& state = header.state->events;
  const ObjectList list = ResolveObjectList(header, reference);
  if (list.info) EmptySelection(state, *list.info);
  for (const QualifierMember* member = list.first; member < list.last; ++member) {
    if (ObjectInfo* info = MemberInfo(header, *member)) EmptySelection(state, *info);
  }
  if (ObjectInfo* own = object.objectInfo) {
    // The object's own ObjectInfo may lie outside the list, so it is emptied as well before the
    // object is added.
    EmptySelection(state, *own);
    AddObjectToSelection(header, object);
  }
}

void ClearActiveSelections(RunHeader& header) {
  EventState& state = header.state->events;
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    if (info.kind == kActiveKind) EmptySelection(state, info);
    return true;
  });
  MarkKindReset(header, kActiveKind);
}

void ClearAllSelections(RunHeader& header) {
  EventState& state = header.state->events;
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    EmptySelection(state, info);
    return true;
  });
  MarkEveryKindReset(header);
}

void MarkSelectedObjects(RunHeader& header) {
  EventState& state = header.state->events;
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    if (!TouchedInThisEvent(state, info)) return true;
    // Marks are wiped only when the stamp differs, so later alternatives of the group add to them:
    // one that selects A and one that selects B leave both marked.
    if (info.orStamp != state.orCounter) {
      info.orStamp = state.orCounter;
      ForEachInstance(header, info, [](ObjectHeader& object) { object.orMark = 0; });
    }
    ForEachSelected(header, info, [](ObjectHeader& object) { object.orMark = 1; });
    return true;
  });
}

void SelectMarkedObjects(RunHeader& header) {
  EventState& state = header.state->events;
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    if (info.orStamp != state.orCounter) return true;
    info.selectionStamp = state.selectionStamp;
    // The link is the place that takes the next number: the head at first, then nextSelected of
    // the object last taken. If 3 and 8 are marked among 3, 5 and 8, the head gets 3, object 3
    // gets 8, and object 8 gets the end value. With nothing marked, the head itself gets it.
    std::int16_t* link = &info.selectionHead;
    ForEachInstance(header, info, [&](ObjectHeader& object) {
      if (!object.orMark) return;
      *link = object.number;
      link = &object.nextSelected;
    });
    *link = kEmptySelection;
    return true;
  });
}

}  // namespace qvx::player
