/*
 * Finds the object an action applies to in each pass, using stamps and an iterator kept in the
 * ObjectInfo or the qualifier's list. The first call of an action run chooses selection or
 * instances, stores the first object and picks a step routine. The first call of a later pass runs
 * that routine once, and further calls in the same pass return the stored current object.
 * Parameters come in through TakeActionObject, expressions through GetExpressionObject; while
 * actions run, both set emptyMeansNone, which counts only in the call that starts a list's run.
 */
#include "events/selection/action_iterators.h"

#include <optional>

#include "events/expressions/expression_evaluator.h"
#include "events/records/event_layout.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

constexpr std::int16_t kNone = kEmptySelection;
constexpr std::size_t kObjectParameterReference = kParameterHeaderSize;
constexpr std::size_t kTokenObjectReference = offsetof(StoredObjectToken, objectIndex);

// A place in a list: an object and the member of a qualifier it belongs to
// (0 for an ObjectInfo).
struct Place {
  std::int16_t number;
  std::int32_t member;
};

// The chains an iterator follows. Over one ObjectInfo: its selection or its
// instances. Over a qualifier: the members in order, each member's
// selection (members touched in this event) or instances.
struct InfoChain {
  ObjectInfo& info;
  bool selected;

  std::optional<Place> First(RunHeader& header) const {
    const std::int16_t head = selected ? info.selectionHead : info.firstInstance;
    if (!LinkedObject(header, head)) return std::nullopt;
    return Place{head, 0};
  }
  std::optional<Place> After(RunHeader& header, const ObjectHeader& object, std::int32_t) const {
    const std::int16_t next = selected ? object.nextSelected : object.nextInstance;
    if (!LinkedObject(header, next)) return std::nullopt;
    return Place{next, 0};
  }
};

// The members are found as the chain reaches them, never counted: a step
// costs the same whatever the list's length.
struct QualifierChain {
  QualifierListPlace members;
  bool selected;

  // Gives nothing when the member has no ObjectInfo, when no object resolves at its head or, over
  // selections, when it was not touched in this event. Without the touched test a selection left
  // from an earlier event would be taken up.
  std::optional<Place> HeadOf(RunHeader& header, std::int32_t member) const {
    ObjectInfo* info = MemberInfo(header, members.first[member]);
    if (!info) return std::nullopt;
    if (selected && !TouchedInThisEvent(header.state->events, *info)) return std::nullopt;
    const std::int16_t head = selected ? info->selectionHead : info->firstInstance;
    if (!LinkedObject(header, head)) return std::nullopt;
    return Place{head, member};
  }
  std::optional<Place> FromMember(RunHeader& header, std::int32_t member) const {
    for (; member >= 0 && members.HasMember(static_cast<std::size_t>(member)); ++member) {
      if (const auto place = HeadOf(header, member)) return place;
    }
    return std::nullopt;
  }
  std::optional<Place> First(RunHeader& header) const { return FromMember(header, 0); }
  // An object's links stay within its own ObjectInfo, so the member travels with the object to
  // tell where to go on. With members holding 5 and 8, nothing, and 3, the places are 5 and 8 of
  // member 0, then 3 of member 2.
  std::optional<Place> After(RunHeader& header, const ObjectHeader& object, std::int32_t member) const {
    const std::int16_t next = selected ? object.nextSelected : object.nextInstance;
    if (LinkedObject(header, next)) return Place{next, member};
    return FromMember(header, member + 1);
  }
};

// The fields of an iterator, where the ObjectInfo and the qualifier's list
// keep them.
struct Iterator {
  std::int32_t current;
  std::int32_t following;
  std::int32_t followingMember;
  bool more;
};

Iterator IteratorOf(const ObjectInfo& info) { return {info.actionCurrent, info.actionFollowing, 0, info.actionMore != 0}; }
void Keep(ObjectInfo& info, const Iterator& it) {
  info.actionCurrent = it.current;
  info.actionFollowing = it.following;
  info.actionMore = it.more ? 1 : 0;
}
Iterator IteratorOf(const QualifierListHeader& list) { return {list.current, list.next, list.position, list.more != 0}; }
void Keep(QualifierListHeader& list, const Iterator& it) {
  list.current = static_cast<std::int16_t>(it.current);
  list.next = static_cast<std::int16_t>(it.following);
  list.position = it.followingMember;
  list.more = it.more ? 1 : 0;
}

// The first pass: the chain's first object, and whether one follows it.
template <typename Chain>
Iterator Start(RunHeader& header, const Chain& chain) {
  Iterator it{kNone, kNone, 0, false};
  const auto first = chain.First(header);
  if (!first) return it;
  it.current = first->number;
  // First gives only numbers that LinkedObject resolves, so the dereference never meets null. On a
  // chain of one object, following stays kNone; StepRoutine then picks a routine that reads only
  // the current object.
  if (const auto next = chain.After(header, *LinkedObject(header, first->number), first->member)) {
    it.following = next->number;
    it.followingMember = next->member;
    it.more = true;
  }
  return it;
}

// A later pass: the object that followed becomes the current one and its
// successor follows it; past the chain's end the first object follows and
// no more remain.
template <typename Chain>
ObjectHeader* Step(RunHeader& header, const Chain& chain, Iterator& it) {
  // Over objects 5, 8 and 3, Start leaves 5 current and 8 following. The second pass makes 8
  // current with more still set; the third makes 3 current, lets 5 follow and clears more. A
  // fourth pass, asked for by a longer list, returns 5 with more still clear, since nothing here
  // sets it again.
  it.current = it.following;
  ObjectHeader* object = LinkedObject(header, static_cast<std::int16_t>(it.current));
  if (!object) {
    it.more = false;
    return nullptr;
  }
  // followingMember still belongs to the object that has just become current, so it must be read
  // before the lines below overwrite it.
  auto next = chain.After(header, *object, it.followingMember);
  if (!next) {
    next = chain.First(header);
    it.more = false;
  }
  it.following = next ? next->number : kNone;
  it.followingMember = next ? next->member : 0;
  return object;
}

QualifierChain MembersOf(RunHeader& header, QualifierListHeader& list, bool selected) {
  return {FindQualifierList(header.state->events, list), selected};
}

}  // namespace

ObjectHeader* NoActionObject(RunHeader&, ObjectInfo&) { return nullptr; }
ObjectHeader* RepeatActionObject(RunHeader& header, ObjectInfo& info) {
  return LinkedObject(header, static_cast<std::int16_t>(info.actionCurrent));
}
ObjectHeader* NextSelectedActionObject(RunHeader& header, ObjectInfo& info) {
  Iterator it = IteratorOf(info);
  ObjectHeader* object = Step(header, InfoChain{info, true}, it);
  Keep(info, it);
  return object;
}
ObjectHeader* NextInstanceActionObject(RunHeader& header, ObjectInfo& info) {
  Iterator it = IteratorOf(info);
  ObjectHeader* object = Step(header, InfoChain{info, false}, it);
  Keep(info, it);
  return object;
}

ObjectHeader* NoActionObject(RunHeader&, QualifierListHeader&) { return nullptr; }
ObjectHeader* RepeatActionObject(RunHeader& header, QualifierListHeader& list) {
  return LinkedObject(header, list.current);
}
ObjectHeader* NextSelectedActionObject(RunHeader& header, QualifierListHeader& list) {
  Iterator it = IteratorOf(list);
  ObjectHeader* object = Step(header, MembersOf(header, list, true), it);
  Keep(list, it);
  return object;
}
ObjectHeader* NextInstanceActionObject(RunHeader& header, QualifierListHeader& list) {
  Iterator it = IteratorOf(list);
  ObjectHeader* object = Step(header, MembersOf(header, list, false), it);
  Keep(list, it);
  return object;
}

namespace {

// The next step of an iterator that starts on a chain of more than one
// object (selected or instances), or on one or none.
template <typename Over>
auto StepRoutine(bool more, bool selected) {
  // The pointer's type picks the overload for Over; the bare function name would not tell which is
  // meant.
  ObjectHeader* (*routine)(RunHeader&, Over&) = RepeatActionObject;
  if (more && selected) {
    routine = NextSelectedActionObject;
  } else if (more) {
    routine = NextInstanceActionObject;
  }
  return routine;
}

}  // namespace

ObjectHeader* GetActionObject(RunHeader& header, std::int16_t index, bool& more) {
  more = false;
  ObjectInfo* info = ObjectInfoAt(header, index);
  if (!info) return nullptr;
  EventState& state = header.state->events;
  if (info->actionRunStamp != state.actionRunCounter) {
    info->actionRunStamp = state.actionRunCounter;
    // The pass stamp is set with the run stamp, so a second call in the run's first pass falls
    // through to the current object and does not step.
    info->actionPassStamp = state.passCounter;
    const bool touched = TouchedInThisEvent(state, *info);
    const bool selected = touched && LinkedObject(header, info->selectionHead);
    Iterator it{kNone, kNone, 0, false};
    // Only a list touched in this event and left without a selection can give none here. An
    // untouched one, or an emptied one while emptyMeansNone is clear, goes over all instances.
    if (touched && !selected && state.emptyMeansNone) {
      info->actionNext = NoActionObject;
    } else {
      it = Start(header, InfoChain{*info, selected});
      info->actionNext = StepRoutine<ObjectInfo>(it.more, selected);
    }
    Keep(*info, it);
  } else if (info->actionPassStamp != state.passCounter) {
    info->actionPassStamp = state.passCounter;
    ObjectHeader* object = info->actionNext ? info->actionNext(header, *info) : nullptr;
    more = info->actionMore != 0;
    return object;
  }
  more = info->actionMore != 0;
  return LinkedObject(header, static_cast<std::int16_t>(info->actionCurrent));
}

ObjectHeader* GetActionObjectByQualifier(RunHeader& header, std::int16_t reference, bool& more) {
  more = false;
  EventState& state = header.state->events;
  const QualifierListPlace members = FindQualifierList(state, reference);
  if (!members.list) return nullptr;
  QualifierListHeader& list = *members.list;
  if (list.actionRunStamp != state.actionRunCounter) {
    list.actionRunStamp = state.actionRunCounter;
    list.passStamp = state.passCounter;
    // Despite its name, anySelected records that a member was touched, even when its selection is
    // empty. That tells an emptied list from one that no condition looked at.
    list.anySelected = 0;
    for (std::size_t member = 0; members.HasMember(member); ++member) {
      const ObjectInfo* info = MemberInfo(header, members.first[member]);
      if (info && TouchedInThisEvent(state, *info)) list.anySelected = 1;
    }
    const QualifierChain selection{members, true};
    // One selected object in one member is enough for the chain to run over selections alone, so
    // untouched members then add nothing. With member A emptied and B untouched, the result is
    // none when emptyMeansNone is set, otherwise all instances of A and B.
    const bool selected = selection.First(header).has_value();
    Iterator it{kNone, kNone, 0, false};
    if (!selected && list.anySelected && state.emptyMeansNone) {
      list.step = NoActionObject;
    } else {
      it = Start(header, QualifierChain{members, selected});
      list.step = StepRoutine<QualifierListHeader>(it.more, selected);
    }
    Keep(list, it);
  } else if (list.passStamp != state.passCounter) {
    list.passStamp = state.passCounter;
    ObjectHeader* object = list.step ? list.step(header, list) : nullptr;
    more = list.more != 0;
    return object;
  }
  more = list.more != 0;
  return LinkedObject(header, list.current);
}

ObjectHeader* GetActionObjectOfList(RunHeader& header, std::int16_t reference, bool& more) {
  // -1, no list, has bit 15 too: the qualifier form refuses it.
  if (static_cast<std::uint16_t>(reference) & kQualifierListBit) return GetActionObjectByQualifier(header, reference, more);
  return GetActionObject(header, reference, more);
}

void RequestAnotherPass(EventState& state) {
  // Stops at 255, as one more would wrap an 8-bit count to 0 and lose the request.
  if (state.repeatRequest < UINT8_MAX) ++state.repeatRequest;
}

ObjectHeader* TakeActionObject(RunHeader& header, std::int16_t reference, std::byte* record) {
  EventState& state = header.state->events;
  // Must be set before the lookup, which may start the list's run and so fix the choice between no
  // object and all instances for the later passes.
  state.emptyMeansNone = 1;
  bool more = false;
  ObjectHeader* object = GetActionObjectOfList(header, reference, more);
  const auto flags = Load<std::uint8_t>(record + kRecordFlags);
  if (!object) {
    Store(record + kRecordFlags, static_cast<std::uint8_t>(flags | kActionFoundNoObject));
    return nullptr;
  }
  if (more) {
    Store(record + kRecordFlags, static_cast<std::uint8_t>(flags | kActionRepeats));
    RequestAnotherPass(state);
  }
  return object;
}

ObjectHeader* GetParameterObject(RunHeader& header, const std::byte* parameter, std::byte* record) {
  return TakeActionObject(header, Load<std::int16_t>(parameter + kObjectParameterReference), record);
}

ObjectHeader* GetExpressionObject(RunHeader& header, const std::byte* token) {
  EventState& state = header.state->events;
  const auto reference = Load<std::int16_t>(token + kTokenObjectReference);
  if (state.actionsRunning) {
    // This matters only if the expression is the first in the run to use the list; otherwise the
    // iterator's earlier choice stands. The value of more is dropped by this function, so an
    // expression follows the passes but asks for none.
    state.emptyMeansNone = 0;
    bool more = false;
    return GetActionObjectOfList(header, reference, more);
  }
  // While an object is under test, a reference to the list it is tested for means that object. So
  // does a reference to its own ObjectInfo, as when the list under test is a qualifier's and the
  // expression names one member directly.
  if (ObjectHeader* tested = state.testedObject) {
    if (reference == state.testedList) return tested;
    const ObjectInfo* info = ObjectInfoAt(header, reference);
    if (!NamesQualifierList(reference) && info && info == tested->objectInfo) return tested;
  }
  if (!NamesQualifierList(reference)) {
    ObjectInfo* info = ObjectInfoAt(header, reference);
    if (!info) return nullptr;
    const InfoChain selection{*info, true};
    const auto place = TouchedInThisEvent(state, *info) ? selection.First(header) : std::nullopt;
    return LinkedObject(header, place ? place->number : info->firstInstance);
  }
  const QualifierListPlace members = FindQualifierList(state, reference);
  if (!members.list) return nullptr;
  // The selections of all members are tried before any instance, so an object selected in the last
  // member wins over the first member's first instance.
  auto place = QualifierChain{members, true}.First(header);
  if (!place) place = QualifierChain{members, false}.First(header);
  return place ? LinkedObject(header, place->number) : nullptr;
}

ObjectHeader* CurrentTokenObject(RunHeader& header) {
  const EventState& state = header.state->events;
  // The size asked for is the data after the token header; GetExpressionObject reads the reference
  // there without a check of its own.
  if (!CurrentTokenData(state, kObjectTokenSize - kTokenHeaderSize)) return nullptr;
  return GetExpressionObject(header, state.token);
}

}  // namespace qvx::player
