// What the object references of event records, parameters and tokens stand
// for: one ObjectInfo (its index in the frame's array) or a qualifier's
// object list (its offset in the block of lists, with bit 15 set), and the
// first touch that gives an ObjectInfo its selection for the current
// event. A selection whose stamp is not the run header's counts as not yet
// touched, which means all its instances.
//
// A reference that resolves to nothing (-1, an index outside the array, an
// offset outside the block of lists or not on a list's boundary) stands
// for no object: walks over it are empty and iterators give none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "events/event_state.h"
#include "events/object_info.h"
#include "objects/object_walk.h"
#include "qvx/run_header.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

inline constexpr std::int16_t kNoObjectList = -1;
inline constexpr std::uint16_t kQualifierListBit = 0x8000;
inline constexpr std::int16_t kEmptySelection = -1;

struct QualifierListHeader;
using QualifierStepRoutine = ObjectHeader* (*)(RunHeader& header, QualifierListHeader& list);

// A qualifier's object list: its action iterator, then one member per
// ObjectInfo of the qualifier's kind that carries the qualifier, ended by a
// member of -1. Lists start at offsets that are multiples of
// kQualifierListAlignment in their block.
struct QualifierListHeader {
  std::int16_t current;  // object numbers
  std::int16_t next;
  std::int32_t position;  // the member `next` belongs to
  QualifierStepRoutine step;
  std::int32_t actionRunStamp;
  std::int32_t passStamp;
  std::int8_t more;
  std::int8_t anySelected;  // some member was touched in this event
};

struct QualifierMember {
  std::int16_t number;  // object-info number
  std::int16_t index;   // in the frame's ObjectInfo array
};

inline constexpr std::size_t kQualifierListAlignment = alignof(QualifierListHeader);
// The bytes of a list of that many members, its end member included.
constexpr std::size_t QualifierListBytes(std::size_t members) {
  return sizeof(QualifierListHeader) + (members + 1) * sizeof(QualifierMember);
}

// The list ends at its first member with a negative number or index.
inline bool IsListMember(const QualifierMember& member) { return member.number >= 0 && member.index >= 0; }

// A qualifier's list found without walking its members: its header, its
// first member and the room the block of lists leaves for members from
// there. The members run up to the first that is none, within the room.
struct QualifierListPlace {
  QualifierListHeader* list = nullptr;
  QualifierMember* first = nullptr;
  std::size_t room = 0;

  bool HasMember(std::size_t index) const { return index < room && IsListMember(first[index]); }
};

// Whether a reference names a qualifier's list (bit 15; -1 names nothing).
inline bool NamesQualifierList(std::int16_t reference) {
  return reference != kNoObjectList && (static_cast<std::uint16_t>(reference) & kQualifierListBit) != 0;
}
// The list a reference names, or none (a reference to an ObjectInfo
// included); the list by its header, which lies in the block of lists.
QualifierListPlace FindQualifierList(const EventState& state, std::int16_t reference);
QualifierListPlace FindQualifierList(const EventState& state, QualifierListHeader& list);

// A resolved reference: an ObjectInfo, or a qualifier's list with its
// members [first, last); neither for a reference to nothing.
struct ObjectList {
  ObjectInfo* info = nullptr;
  QualifierListHeader* qualifier = nullptr;
  QualifierMember* first = nullptr;
  QualifierMember* last = nullptr;

  bool empty() const { return !info && !qualifier; }
};

ObjectList ResolveObjectList(RunHeader& header, std::int16_t reference);

// The entry at an index of the frame's ObjectInfo array, or null outside it.
ObjectInfo* ObjectInfoAt(RunHeader& header, std::int32_t index);
// A member's ObjectInfo, or null when its index names none.
inline ObjectInfo* MemberInfo(RunHeader& header, const QualifierMember& member) {
  return ObjectInfoAt(header, member.index);
}

// The object of a chain link, or null at the end of a chain (a negative
// number) or for a number whose slot holds no object.
inline ObjectHeader* LinkedObject(const RunHeader& header, std::int16_t number) {
  return ObjectInSlot(header, number);
}

// Visit an ObjectInfo's instances in instance order, and its selected
// objects in selection order (whether or not it was touched in this event).
template <typename Visit>
void ForEachInstance(RunHeader& header, const ObjectInfo& info, Visit visit) {
  for (ObjectHeader* object = LinkedObject(header, info.firstInstance); object;
       object = LinkedObject(header, object->nextInstance)) {
    visit(*object);
  }
}
template <typename Visit>
void ForEachSelected(RunHeader& header, const ObjectInfo& info, Visit visit) {
  for (ObjectHeader* object = LinkedObject(header, info.selectionHead); object;
       object = LinkedObject(header, object->nextSelected)) {
    visit(*object);
  }
}

// Whether walks and counts pass the object over: being destroyed.
inline bool IsPassedOver(const ObjectHeader& object) {
  return (object.state & kStateDestroying) != 0 || object.creationNumber == 0;
}

inline bool TouchedInThisEvent(const EventState& state, const ObjectInfo& info) {
  return info.selectionStamp == state.selectionStamp;
}

// First touch: stamped for this event, its selection all its instances,
// or none while the alternative-failed flag is set.
void TouchObjectInfo(RunHeader& header, ObjectInfo& info);
// Touches it unless it was touched in this event.
inline void EnsureTouched(RunHeader& header, ObjectInfo& info) {
  if (!TouchedInThisEvent(header.state->events, info)) TouchObjectInfo(header, info);
}
// Stamped for this event with nothing selected.
void EmptySelection(EventState& state, ObjectInfo& info);

// A walk enters an ObjectInfo's selection: its first selected object, or
// null, with the links set so that the walk goes on from there.
inline ObjectHeader* EnterSelection(const RunHeader& header, WalkPlace& walk, ObjectInfo& info) {
  ObjectHeader* object = LinkedObject(header, info.selectionHead);
  walk.object = object;
  walk.previous = &info.selectionHead;
  walk.link = object ? &object->nextSelected : &info.selectionHead;
  return object;
}
// The walk moves to the successor of its object (or of the link that took
// over a removed one) in the selection chain; null at the chain's end.
// Inline: walks run it once per object, on a place kept in registers.
inline ObjectHeader* StepThroughSelection(const RunHeader& header, WalkPlace& walk) {
  ObjectHeader* next = walk.link ? LinkedObject(header, *walk.link) : nullptr;
  if (next) {
    walk.previous = walk.link;
    walk.link = &next->nextSelected;
  }
  walk.object = next;
  return next;
}

// Visits the entries of the frame's ObjectInfo array up to the one that
// ends it; `visit` returns false to stop.
template <typename Visit>
void ForEachObjectInfo(RunHeader& header, Visit visit) {
  RunHeaderState& state = *header.state;
  for (std::int32_t i = 0; i < state.objectInfoCount; ++i) {
    ObjectInfo& info = state.objectInfos[i];
    if (info.number == kObjectInfoEnd || !visit(info)) return;
  }
}

}  // namespace qvx::player
