// The walks of the loop-form conditions every object kind shares: over the
// selection of the record's object list, removing the instances a test
// refuses, and the same with a value the instance is compared with, taken
// once when the parameter is a constant.
#pragma once

#include <cstddef>
#include <cstdint>

#include "events/common/common_records.h"
#include "events/event_state.h"
#include "events/selection/condition_walk.h"
#include "events/selection/one_pass_narrowing.h"
#include "qvx/object_header.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

// While a walk tests an instance, the expressions it evaluates for it take
// it as their object; the walk around it (a nested one) is restored after.
class TestedInstance {
 public:
  TestedInstance(EventState& state, std::int16_t list, ObjectHeader& object)
      : state_(state), object_(state.testedObject), list_(state.testedList) {
    state.testedObject = &object;
    state.testedList = list;
  }
  ~TestedInstance() {
    state_.testedObject = object_;
    state_.testedList = list_;
  }
  TestedInstance(const TestedInstance&) = delete;
  TestedInstance& operator=(const TestedInstance&) = delete;

 private:
  EventState& state_;
  ObjectHeader* object_;
  std::int16_t list_;
};

// Keeps the instances `test(object)` accepts; true when any is left.
template <typename Test>
bool KeepMatchingInstances(RunHeader& header, const std::byte* record, Test&& test) {
  std::int32_t count = 0;
  const std::int16_t list = RecordList(record);
  for (ObjectHeader* object = GetFirstConditionObject(header, list, count); object;
       object = GetNextConditionObject(header)) {
    bool kept = false;
    {
      const TestedInstance tested(header.state->events, list, *object);
      kept = test(*object);
    }
    if (!kept) {
      RemoveConditionObject(header);
      --count;
    }
  }
  return count > 0;
}

// The value a comparison parameter gives its walk: taken once when its
// tokens are a single constant or a single fixed-value token, else asked
// for each instance.
class ComparedValue {
 public:
  ComparedValue(RunHeader& header, const std::byte* parameter);
  std::int32_t For(RunHeader& header);
  std::int16_t comparison() const { return comparison_; }
  // The tokens are a single fixed-value token.
  bool isFixedValueToken() const { return fixedValueToken_; }
  // The value was taken once: the instances' tests read only themselves.
  bool takenOnce() const { return once_; }

 private:
  const std::byte* parameter_;
  std::int16_t comparison_ = -1;
  bool once_ = false;
  bool fixedValueToken_ = false;
  std::int32_t value_ = 0;
};

// Keeps the instances `test(object, value)` accepts for the value of the
// comparison in parameter 0; true when any is left.
template <typename Test>
bool KeepInstancesByValue(RunHeader& header, const std::byte* record, Test&& test) {
  ComparedValue value(header, ConditionParameter(record, 0));
  if (value.takenOnce()) {
    const std::int32_t once = value.For(header);
    return NarrowSelectionInOnePass(header, RecordList(record),
                                    [&](ObjectHeader& object) { return test(object, once); }) > 0;
  }
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) { return test(object, value.For(header)); });
}
// The common case: the instance's value on the left of the comparison.
template <typename Read>
bool KeepInstancesComparing(RunHeader& header, const std::byte* record, Read&& read);

// The instances of an ObjectInfo, or of every member of a qualifier; 0
// for a list of nothing.
std::int32_t InstanceCountOfList(RunHeader& header, std::int16_t reference);

// Whether the object-info number is a member of the qualifier list (the
// list ends at its first negative entry; list -1 holds nothing).
bool IsInQualifierList(RunHeader& header, std::int16_t number, std::int16_t reference);

}  // namespace qvx::player

#include "events/expressions/value_comparisons.h"

namespace qvx::player {

template <typename Read>
bool KeepInstancesComparing(RunHeader& header, const std::byte* record, Read&& read) {
  ComparedValue value(header, ConditionParameter(record, 0));
  if (value.takenOnce()) {
    const std::int32_t once = value.For(header);
    const std::int16_t comparison = value.comparison();
    return NarrowSelectionInOnePass(header, RecordList(record), [&](ObjectHeader& object) {
             return CompareIntegers(read(object), once, comparison);
           }) > 0;
  }
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    return CompareIntegers(read(object), value.For(header), value.comparison());
  });
}

}  // namespace qvx::player
