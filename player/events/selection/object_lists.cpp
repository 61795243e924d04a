#include "events/selection/object_lists.h"

namespace qvx::player {

namespace {

// The members of the list at `offset`, up to its end member or the end of
// the block, whichever comes first.
ObjectList QualifierListAt(const EventState& state, std::size_t offset) {
  if (!state.qualifierLists || offset % kQualifierListAlignment != 0 ||
      offset > state.qualifierListsSize || state.qualifierListsSize - offset < sizeof(QualifierListHeader)) {
    return {};
  }
  std::byte* const list = state.qualifierLists + offset;
  const std::size_t room = (state.qualifierListsSize - offset - sizeof(QualifierListHeader)) / sizeof(QualifierMember);
  ObjectList resolved;
  resolved.qualifier = reinterpret_cast<QualifierListHeader*>(list);
  resolved.first = reinterpret_cast<QualifierMember*>(list + sizeof(QualifierListHeader));
  resolved.last = resolved.first;
  while (static_cast<std::size_t>(resolved.last - resolved.first) < room && resolved.last->number >= 0 &&
         resolved.last->index >= 0) {
    ++resolved.last;
  }
  return resolved;
}

}  // namespace

ObjectInfo* ObjectInfoAt(RunHeader& header, std::int32_t index) {
  RunHeaderState& state = *header.state;
  if (index < 0 || index >= state.objectInfoCount || !state.objectInfos) return nullptr;
  ObjectInfo& info = state.objectInfos[index];
  return info.number == kObjectInfoEnd ? nullptr : &info;
}

ObjectList ResolveObjectList(RunHeader& header, std::int16_t reference) {
  if (reference == kNoObjectList) return {};
  const auto bits = static_cast<std::uint16_t>(reference);
  if (bits & kQualifierListBit) return QualifierListAt(header.state->events, bits & ~kQualifierListBit);
  ObjectList resolved;
  resolved.info = ObjectInfoAt(header, reference);
  return resolved;
}

void TouchObjectInfo(RunHeader& header, ObjectInfo& info) {
  EventState& state = header.state->events;
  info.selectionStamp = state.selectionStamp;
  if (state.alternativeFailed) {
    info.selectionHead = kEmptySelection;
    info.selectedCount = 0;
    return;
  }
  // Each instance's next-selected link takes its next-instance link.
  std::int32_t count = 0;
  for (ObjectHeader* object = LinkedObject(header, info.firstInstance); object;
       object = LinkedObject(header, object->nextInstance)) {
    object->nextSelected = object->nextInstance;
    ++count;
  }
  info.selectionHead = info.firstInstance;
  info.selectedCount = count;
}

ObjectHeader* EnterSelection(RunHeader& header, ObjectInfo& info) {
  EventState& state = header.state->events;
  ObjectHeader* object = LinkedObject(header, info.selectionHead);
  state.walkObject = object;
  state.previousLink = &info.selectionHead;
  state.walkLink = object ? &object->nextSelected : &info.selectionHead;
  return object;
}

ObjectHeader* StepThroughSelection(RunHeader& header) {
  EventState& state = header.state->events;
  ObjectHeader* next = state.walkLink ? LinkedObject(header, *state.walkLink) : nullptr;
  if (next) {
    state.previousLink = state.walkLink;
    state.walkLink = &next->nextSelected;
  }
  state.walkObject = next;
  return next;
}

void EmptySelection(EventState& state, ObjectInfo& info) {
  info.selectionStamp = state.selectionStamp;
  info.selectionHead = kEmptySelection;
  info.selectedCount = 0;
}

}  // namespace qvx::player
