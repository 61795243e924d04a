// Narrowing a selection in one pass. A loop-form condition walks its list
// (`GetFirstConditionObject`, which first touches an ObjectInfo not yet
// touched in this event: a pass over its instances) and removes what its
// test refuses (`RemoveConditionObject`): two passes over the instances of
// an untouched ObjectInfo. Here the first touch's links are made as the
// instances are tested, which leaves the same selection, links and counts
// in one pass.
//
// Only for tests that read nothing but the object they are given: while a
// test runs, the instances after its object are not linked yet, and no
// walk state says where the walk is.
#pragma once

#include <cstdint>

#include "events/event_state.h"
#include "events/object_info.h"
#include "events/selection/object_lists.h"
#include "qvx/run_header.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace one_pass {

// One ObjectInfo's part: its count after the narrowing (what the walk
// would count for it).
template <typename Keep>
std::int32_t NarrowInfo(RunHeader& header, ObjectInfo& info, Keep&& keep) {
  EventState& state = header.state->events;
  std::int16_t* link = &info.selectionHead;
  if (!TouchedInThisEvent(state, info)) {
    if (state.alternativeFailed) {
      EmptySelection(state, info);
      return 0;
    }
    info.selectionStamp = state.selectionStamp;
    std::int32_t kept = 0;
    std::int16_t number = info.firstInstance;
    while (ObjectHeader* object = LinkedObject(header, number)) {
      const std::int16_t next = object->nextInstance;
      // The first touch's link, which a refused object keeps.
      object->nextSelected = next;
      if (keep(*object)) {
        *link = number;
        link = &object->nextSelected;
        ++kept;
      }
      number = next;
    }
    *link = number;  // the chain ends where the instance chain did
    info.selectedCount = kept;
    return kept;
  }
  std::int32_t removed = 0;
  while (ObjectHeader* object = LinkedObject(header, *link)) {
    if (keep(*object)) {
      link = &object->nextSelected;
    } else {
      *link = object->nextSelected;
      ++removed;
    }
  }
  info.selectedCount -= removed;
  return info.selectedCount;
}

}  // namespace one_pass

// Keeps, in the selection of an ObjectInfo or of a qualifier's members,
// the objects `keep(object)` accepts; the number of objects left (as the
// condition walk counts them).
template <typename Keep>
std::int32_t NarrowSelectionInOnePass(RunHeader& header, std::int16_t reference, Keep&& keep) {
  EventState& state = header.state->events;
  state.walk.member = nullptr;
  state.walk.membersEnd = nullptr;
  state.walk.object = nullptr;
  state.walkInfo = nullptr;
  const ObjectList list = ResolveObjectList(header, reference);
  if (list.info) return one_pass::NarrowInfo(header, *list.info, keep);
  std::int32_t count = 0;
  if (!list.qualifier) return count;
  for (const QualifierMember* member = list.first; member < list.last; ++member) {
    if (ObjectInfo* info = MemberInfo(header, *member)) count += one_pass::NarrowInfo(header, *info, keep);
  }
  return count;
}

}  // namespace qvx::player
