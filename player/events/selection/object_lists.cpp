/*
 * Turns 16-bit references into an ObjectInfo or a qualifier's member range, and fills an
 * ObjectInfo's selection on first touch. Bit 15 picks the route: an offset into the block of
 * lists, or an index into the ObjectInfo array. Both are bounds-checked, and a failure comes back
 * as null or an empty result.
 */
#include "events/selection/object_lists.h"

namespace qvx::player {

namespace {

// The list at `offset` in the block of lists, when one fits there.
QualifierListPlace QualifierListAt(const EventState& state, std::size_t offset) {
  // The offset is compared with the size before the unsigned subtraction, which would otherwise
  // wrap to a huge remainder.
  if (!state.qualifierLists || offset % kQualifierListAlignment != 0 ||
      offset > state.qualifierListsSize || state.qualifierListsSize - offset < sizeof(QualifierListHeader)) {
    return {};
  }
  std::byte* const list = state.qualifierLists + offset;
  QualifierListPlace place;
  place.list = reinterpret_cast<QualifierListHeader*>(list);
  place.first = reinterpret_cast<QualifierMember*>(list + sizeof(QualifierListHeader));
  place.room = (state.qualifierListsSize - offset - sizeof(QualifierListHeader)) / sizeof(QualifierMember);
  return place;
}

}  // namespace

QualifierListPlace FindQualifierList(const EventState& state, std::int16_t reference) {
  if (!NamesQualifierList(reference)) return {};
  // Going through uint16_t stops sign extension from leaving high bits in the offset: 0x8010
  // becomes 16.
  return QualifierListAt(state, static_cast<std::uint16_t>(reference) & ~kQualifierListBit);
}

QualifierListPlace FindQualifierList(const EventState& state, QualifierListHeader& list) {
  const auto* at = reinterpret_cast<const std::byte*>(&list);
  if (!state.qualifierLists || at < state.qualifierLists) return {};
  return QualifierListAt(state, static_cast<std::size_t>(at - state.qualifierLists));
}

ObjectInfo* ObjectInfoAt(RunHeader& header, std::int32_t index) {
  RunHeaderState& state = *header.state;
  if (index < 0 || index >= state.objectInfoCount || !state.objectInfos) return nullptr;
  ObjectInfo& info = state.objectInfos[index];
  return info.number == kObjectInfoEnd ? nullptr : &info;
}

ObjectList ResolveObjectList(RunHeader& header, std::int16_t reference) {
  if (reference == kNoObjectList) return {};
  ObjectList resolved;
  if (NamesQualifierList(reference)) {
    // The members, up to the end member or the end of the block.
    const QualifierListPlace place = FindQualifierList(header.state->events, reference);
    if (!place.list) return {};
    std::size_t members = 0;
    while (place.HasMember(members)) ++members;
    resolved.qualifier = place.list;
    resolved.first = place.first;
    // One past the last real member; a list without members gives first equal to last but still
    // has its qualifier set, so empty() is false.
    resolved.last = place.first + members;
    return resolved;
  }
  resolved.info = ObjectInfoAt(header, reference);
  return resolved;
}

void TouchObjectInfo(RunHeader& header, ObjectInfo& info) {
  EventState& state = header.state->events;
  // EmptySelection stamps the ObjectInfo too, so a later EnsureTouched in this event does not
  // refill it.
  if (state.alternativeFailed) {
    EmptySelection(state, info);
    return;
  }
  info.selectionStamp = state.selectionStamp;
  // Each instance's next-selected link takes its next-instance link.
  std::int32_t count = 0;
  // The walk follows nextInstance, so rewriting nextSelected on the way does not disturb it.
  ForEachInstance(header, info, [&](ObjectHeader& object) {
    object.nextSelected = object.nextInstance;
    ++count;
  });
  info.selectionHead = info.firstInstance;
  info.selectedCount = count;
}

void EmptySelection(EventState& state, ObjectInfo& info) {
  info.selectionStamp = state.selectionStamp;
  info.selectionHead = kEmptySelection;
  info.selectedCount = 0;
}

}  // namespace qvx::player
