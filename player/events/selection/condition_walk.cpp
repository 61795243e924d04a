/*
 * Gives conditions the objects of a list to test, and adds objects to selections. StartWalk first
 * touches each ObjectInfo not yet touched in this event, so selections narrowed by earlier
 * conditions are kept; the touch passed in decides what a fresh selection holds. It then enters
 * the first selection that holds objects. The GetFirst functions keep their place in the run
 * header's event state, while StartConditionWalk hands back a separate one.
 */
#include "events/selection/condition_walk.h"

#include "events/selection/object_lists.h"

namespace qvx::player {

namespace {

bool HasSelection(const RunHeader& header, const ObjectInfo& info) {
  return LinkedObject(header, info.selectionHead) != nullptr;
}

// Goes on with the next member, from `member` on, that has selected objects.
ObjectHeader* EnterMembersFrom(RunHeader& header, WalkPlace& walk, const QualifierMember* member) {
  const EventState& state = header.state->events;
  for (; member < walk.membersEnd; ++member) {
    ObjectInfo* info = MemberInfo(header, *member);
    if (info && TouchedInThisEvent(state, *info) && HasSelection(header, *info)) {
      walk.member = member;
      return EnterSelection(header, walk, *info);
    }
  }
  walk.member = nullptr;
  walk.object = nullptr;
  return nullptr;
}

// Starts the walk, touching what was not touched with `touch`.
template <typename Touch>
ObjectHeader* StartWalk(RunHeader& header, WalkPlace& walk, std::int16_t reference, std::int32_t& count,
                        Touch touch) {
  EventState& state = header.state->events;
  walk = WalkPlace{};
  state.walkInfo = nullptr;  // a kind walk ends here
  count = 0;
  const ObjectList list = ResolveObjectList(header, reference);
  if (list.info) {
    if (!TouchedInThisEvent(state, *list.info)) touch(*list.info);
    count = list.info->selectedCount;
    return EnterSelection(header, walk, *list.info);
  }
  if (!list.qualifier) return nullptr;
  // All members are touched before the walk enters one, so count covers the whole list: members
  // with 3, 0 and 2 selected objects give 5.
  for (const QualifierMember* member = list.first; member < list.last; ++member) {
    ObjectInfo* info = MemberInfo(header, *member);
    if (!info) continue;
    if (!TouchedInThisEvent(state, *info)) touch(*info);
    count += info->selectedCount;
  }
  walk.membersEnd = list.last;
  return EnterMembersFrom(header, walk, list.first);
}

}  // namespace

WalkPlace StartConditionWalk(RunHeader& header, std::int16_t reference, std::int32_t& count) {
  WalkPlace walk;
  StartWalk(header, walk, reference, count, [&](ObjectInfo& info) { TouchObjectInfo(header, info); });
  return walk;
}

WalkPlace EnterNextMember(RunHeader& header, WalkPlace walk) {
  // The walk must stand on a member, as the search starts one past it. The caller's own place is
  // left unchanged.
  EnterMembersFrom(header, walk, walk.member + 1);
  return walk;
}

ObjectHeader* GetFirstConditionObject(RunHeader& header, std::int16_t reference, std::int32_t& count) {
  WalkPlace& walk = header.state->events.walk;
  walk = StartConditionWalk(header, reference, count);
  return walk.object;
}

ObjectHeader* GetFirstConditionObjectByFixedValue(RunHeader& header, std::int16_t reference, std::int32_t& count,
                                                  std::int32_t fixedValue) {
  EventState& state = header.state->events;
  // The value 0x00030007 names object number 7 with creation number 3. An object found under
  // number 7 with another creation number is refused.
  ObjectHeader* object = LinkedObject(header, static_cast<std::int16_t>(fixedValue & 0xFFFF));
  if (object && (object->creationNumber != static_cast<std::uint16_t>(static_cast<std::uint32_t>(fixedValue) >> 16) ||
                 object->creationNumber == 0)) {
    object = nullptr;
  }
  return StartWalk(header, state.walk, reference, count, [&](ObjectInfo& info) {
    // Runs only for an ObjectInfo not yet touched. One already touched keeps its selection, so the
    // walk may still give objects other than the one named.
    EmptySelection(state, info);
    if (!object || state.alternativeFailed || object->definitionHandle != info.number) return;
    info.selectionHead = object->number;
    info.selectedCount = 1;
    object->nextSelected = kEmptySelection;
    object = nullptr;  // one member only
  });
}

void AddObjectToSelection(RunHeader& header, ObjectHeader& object) {
  ObjectInfo* info = object.objectInfo;
  if (!info) return;
  EventState& state = header.state->events;
  if (!TouchedInThisEvent(state, *info)) {
    info->selectionStamp = state.selectionStamp;
    info->selectionHead = object.number;
    info->selectedCount = 1;
    object.nextSelected = kEmptySelection;
    return;
  }
  std::int16_t* link = &info->selectionHead;
  while (ObjectHeader* selected = LinkedObject(header, *link)) {
    // Linking an object twice would break the chain: adding 4 to the chain 4, 9 would point 9 back
    // to 4 and then end the chain at 4, losing 9.
    if (selected == &object) return;
    link = &selected->nextSelected;
  }
  *link = object.number;
  object.nextSelected = kEmptySelection;
  ++info->selectedCount;
}

// The third argument carries the object's address. Null, or an object without a run header, is
// ignored, and the result is 0 all the same.
Word QVX_STDCALL AddToSelection(ObjectHeader*, Word, Word object) {
  auto* added = reinterpret_cast<ObjectHeader*>(object);
  if (added && added->runHeader) AddObjectToSelection(*added->runHeader, *added);
  return 0;
}

}  // namespace qvx::player
