// The create object's conditions.
#include <optional>

#include "events/common/common_records.h"
#include "events/common/instance_walks.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "events/selection/condition_walk.h"
#include "events/selection/kind_walk.h"
#include "events/selection/object_lists.h"
#include "events/selection/selection_filters.h"
#include "events/selection/selection_resets.h"
#include "events/system/create_object.h"
#include "objects/object_walk.h"
#include "qvx/object_parts.h"
#include "runner/cycle/random_generator.h"

namespace qvx::player {

namespace {

// Kind handed to the counts, picks and filters that look at active objects only; the wider forms
// pass kAnyKind to a count or zone selection and kAllKinds to a filter by value or flag.
constexpr std::int16_t kActiveKind = 2;
// The most a random pick can choose from: the generator draws 16 bits.
constexpr std::int32_t kMostPicked = 0xFFFF;

// Reads the zone from parameter 0 as four signed 16-bit words. A parameter too short to hold them
// gives no zone, and the conditions below then answer false, the "none in zone" ones included.
std::optional<EventZone> ZoneOf(const std::byte* record) {
  const std::byte* data = ParameterData(ConditionParameter(record, 0), sizeof(EventZone));
  if (!data) return std::nullopt;
  return EventZone{Load<std::int16_t>(data), Load<std::int16_t>(data + 2), Load<std::int16_t>(data + 4),
                   Load<std::int16_t>(data + 6)};
}

// The objects counted (selection for this event, else all instances; none
// being destroyed) of a kind (kAnyKind: every kind), in the zone with a
// size when one is given.
std::int32_t Count(RunHeader& header, std::int16_t kind, const EventZone* zone) {
  // Asks for object number -1, which picks nothing: the walk is made for the counter it leaves
  // behind, and that total is the result.
  std::int32_t counter = 0;
  if (zone) {
    PickNthObjectInRectangle(header, *zone, -1, kind, counter);
  } else {
    PickNthObject(header, kind, -1, counter);
  }
  return counter;
}

// The count compared, on the left, with the comparison parameter (code 23).
bool CompareCount(RunHeader& header, const std::byte* parameter, std::int32_t count) {
  // The comparison code is the parameter's first word. It is checked before the expression is
  // evaluated, so a short parameter answers false without evaluating anything.
  const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
  if (!data) return false;
  return CompareIntegers(count, ValueAsInteger(EvaluateParameterExpression(header, parameter)),
                         Load<std::int16_t>(data));
}

// One object of those counted, at random; the seed moves only when there
// is one to pick. `clear` empties the selections the pick replaces.
bool PickAtRandom(RunHeader& header, std::int16_t kind, const EventZone* zone, void (*clear)(RunHeader&)) {
  // Two walks over the same objects: the first finds how many there are, the second stops at the
  // number drawn. Both must see the same selection, so nothing may change it between them.
  const std::int32_t count = Count(header, kind, zone);
  // Leaves before NextRandom when nothing is counted, or when there are more than 65535 objects to
  // choose from, so a failed pick does not shift later random numbers.
  if (count <= 0 || count > kMostPicked) return false;
  const auto n = static_cast<std::int32_t>(NextRandom(header, count));
  std::int32_t counter = 0;
  ObjectHeader* picked = zone ? PickNthObjectInRectangle(header, *zone, n, kind, counter)
                              : PickNthObject(header, kind, n, counter);
  if (!picked) return false;
  // Cleared only once the object is in hand. Clearing earlier would change which objects the
  // second walk counts, and a failed pick would lose the selection; clearing after the add would
  // drop the picked object.
  clear(header);
  AddObjectToSelection(header, *picked);
  return true;
}

// Keeps, over the kind's selections, the objects `test` accepts.
template <typename Test>
bool KeepOfKind(RunHeader& header, std::int16_t kind, Test&& test) {
  // Walks to the end even after a match, since each object refused must still be removed. A kind
  // with no objects to walk answers false.
  bool any = false;
  for (ObjectHeader* object = SelectObjectsOfKind(header, kind); object; object = NextObjectOfKind(header)) {
    if (test(*object)) {
      any = true;
    } else {
      // Takes no object: it acts on the one the walk stands at, so it must run before
      // NextObjectOfKind moves on.
      RemoveConditionObject(header);
    }
  }
  return any;
}

// The flag number wraps at 32, so 33 tests bit 1 and -1 tests bit 31. An object without values has
// all its flags off: the "off" conditions keep it and the "on" ones drop it.
bool FlagIsOn(ObjectHeader& object, std::int32_t flag) {
  const ObjectValues* values = ValuesOf(&object);
  return values && (values->alterableFlags >> (flag & 31) & 1) != 0;
}

// The flag number is asked for again at each object through For, inside the walk, rather than once
// before it.
bool KeepByFlag(RunHeader& header, const std::byte* record, std::int16_t kind, bool on) {
  ComparedValue flag(header, ConditionParameter(record, 0));
  return KeepOfKind(header, kind, [&](ObjectHeader& object) { return FlagIsOn(object, flag.For(header)) == on; });
}

// The value at the index as an integer; 0 past the object's values, and
// for a negative index.
std::int32_t ValueAt(const ObjectValues& values, std::int32_t index) {
  // With three values, index 2 reads the last one, while 3 and -1 both give 0 and are then
  // compared as 0.
  if (!values.values || index < 0 || index >= values.valueCount) return 0;
  return ValueAsInteger(values.values[index]);
}

// Parameter 0 gives the index of the value, parameter 1 the comparison and what to compare with.
// The object's value stands on the left.
bool KeepByValue(RunHeader& header, const std::byte* record, std::int16_t kind) {
  const std::byte* indexParameter = ConditionParameter(record, 0);
  if (!indexParameter) return false;
  // An index parameter of code 53 is evaluated anew for each object during the walk. Other codes
  // are evaluated once before it, and the 0 set for code 53 is never used as an index.
  const bool indexPerObject = ParameterCodeOf(indexParameter) == 53;
  const std::int32_t fixedIndex = indexPerObject ? 0 : ParameterInteger(header, indexParameter);
  ComparedValue value(header, ConditionParameter(record, 1));
  return KeepOfKind(header, kind, [&](ObjectHeader& object) {
    const ObjectValues* values = ValuesOf(&object);
    if (!values) return true;  // an object without values is kept untested
    const std::int32_t index = indexPerObject ? ParameterInteger(header, indexParameter) : fixedIndex;
    return CompareIntegers(ValueAt(*values, index), value.For(header), value.comparison());
  });
}

}  // namespace

// True needs a zone that was read and a count of 0; an unreadable zone is not taken for an empty
// one.
bool NoActiveInZone(RunHeader& header, std::byte* record, Word) {
  const std::optional<EventZone> zone = ZoneOf(record);
  return zone && Count(header, kActiveKind, &*zone) == 0;
}

// The zone takes parameter 0, so the comparison moves to parameter 1; in the count without a zone
// it is parameter 0.
bool CompareActivesInZone(RunHeader& header, std::byte* record, Word) {
  const std::optional<EventZone> zone = ZoneOf(record);
  return zone && CompareCount(header, ConditionParameter(record, 1), Count(header, kActiveKind, &*zone));
}

bool CompareActiveCount(RunHeader& header, std::byte* record, Word) {
  return CompareCount(header, ConditionParameter(record, 0), Count(header, kActiveKind, nullptr));
}

// Clears every selection before adding the pick, where PickActive clears only the active ones.
bool PickActiveInZone(RunHeader& header, std::byte* record, Word) {
  const std::optional<EventZone> zone = ZoneOf(record);
  return zone && PickAtRandom(header, kActiveKind, &*zone, ClearAllSelections);
}

bool PickActive(RunHeader& header, std::byte*, Word) {
  return PickAtRandom(header, kActiveKind, nullptr, ClearActiveSelections);
}

// Nothing is drawn or cleared here: the selection is narrowed to the zone, and the condition holds
// if at least one object remains.
bool KeepActivesInZone(RunHeader& header, std::byte* record, Word) {
  const std::optional<EventZone> zone = ZoneOf(record);
  return zone && SelectObjectsInRectangle(header, *zone, kActiveKind) > 0;
}

// A fixed value packs the slot in its low half and the creation number in its high half:
// 0x00030005 is slot 5, creation number 3. The second half tells the object from another that used
// the same slot.
bool PickByFixedValue(RunHeader& header, std::byte* record, Word) {
  const auto value = static_cast<std::uint32_t>(ParameterInteger(header, ConditionParameter(record, 0)));
  ObjectHeader* object = ObjectInSlot(header, static_cast<std::int32_t>(value & 0xFFFF));
  // The creation number is the value's high half as it stands: numbers
  // from 0x8000 on make negative fixed values and must still match.
  if (!object || object->creationNumber != value >> 16 || !object->objectInfo) return false;
  ObjectInfo& info = *object->objectInfo;
  EventState& state = header.state->events;
  // When this event has already touched the object's selection and left it empty, the pick fails
  // instead of bringing an object back.
  if (TouchedInThisEvent(state, info) && info.selectedCount <= 0) return false;
  // Emptied first, so that the object found is the only one selected for its object info.
  EmptySelection(state, info);
  AddObjectToSelection(header, *object);
  return true;
}

bool KeepActivesByValue(RunHeader& header, std::byte* record, Word) { return KeepByValue(header, record, kActiveKind); }
bool KeepActivesWithFlagOn(RunHeader& header, std::byte* record, Word) {
  return KeepByFlag(header, record, kActiveKind, true);
}
bool KeepActivesWithFlagOff(RunHeader& header, std::byte* record, Word) {
  return KeepByFlag(header, record, kActiveKind, false);
}

bool NoObjectInZone(RunHeader& header, std::byte* record, Word) {
  const std::optional<EventZone> zone = ZoneOf(record);
  return zone && Count(header, kAnyKind, &*zone) == 0;
}

bool CompareObjectsInZone(RunHeader& header, std::byte* record, Word) {
  const std::optional<EventZone> zone = ZoneOf(record);
  return zone && CompareCount(header, ConditionParameter(record, 1), Count(header, kAnyKind, &*zone));
}

// Compares the header's running total rather than walking the objects, so the current selection
// does not narrow it. LiveObjectCountExpression gives the same number.
bool CompareLiveObjects(RunHeader& header, std::byte* record, Word) {
  return CompareCount(header, ConditionParameter(record, 0), header.liveObjects);
}

bool PickObjectInZone(RunHeader& header, std::byte* record, Word) {
  const std::optional<EventZone> zone = ZoneOf(record);
  return zone && PickAtRandom(header, kAnyKind, &*zone, ClearAllSelections);
}

// Objects of every kind can be drawn, so the selections of every kind are cleared, not just the
// active ones.
bool PickObject(RunHeader& header, std::byte*, Word) {
  return PickAtRandom(header, kAnyKind, nullptr, ClearAllSelections);
}

bool KeepObjectsInZone(RunHeader& header, std::byte* record, Word) {
  const std::optional<EventZone> zone = ZoneOf(record);
  return zone && SelectObjectsInRectangle(header, *zone, kAnyKind) > 0;
}

bool KeepObjectsByValue(RunHeader& header, std::byte* record, Word) { return KeepByValue(header, record, kAllKinds); }
bool KeepObjectsWithFlagOn(RunHeader& header, std::byte* record, Word) {
  return KeepByFlag(header, record, kAllKinds, true);
}
bool KeepObjectsWithFlagOff(RunHeader& header, std::byte* record, Word) {
  return KeepByFlag(header, record, kAllKinds, false);
}

// The four parameters are evaluated in order, before the selection is touched, and passed on as
// the two ends of the line.
bool KeepObjectsOnLine(RunHeader& header, std::byte* record, Word) {
  std::int32_t ends[4];
  for (std::int32_t i = 0; i < 4; ++i) ends[i] = ParameterInteger(header, ConditionParameter(record, i));
  return SelectObjectsOnLine(header, ends[0], ends[1], ends[2], ends[3]) > 0;
}

}  // namespace qvx::player
