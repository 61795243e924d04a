// The conditions that restrict how often the current group's actions run
// (RunEventActions reads what they leave in the group's header), the
// comparisons, the random chance and the random seed.
#include <cstdint>

#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_comparisons.h"
#include "events/records/event_layout.h"
#include "events/special/group_activation.h"
#include "events/special/special_object.h"
#include "runner/cycle/random_generator.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// A value whose data is its 16-bit number as it stands.
constexpr std::int16_t kParameterShortValue = 67;
// The last-cycle word of a group restricted to the first of consecutive
// cycles: no cycle could have been the one before the next.
constexpr std::int32_t kNoLastCycle = -2;

// Flips the result for a negated record: a test that fails answers true there.
bool Answer(const std::byte* record, bool holds) { return holds != IsNegated(record); }

std::byte* CurrentGroup(RunHeader& header) { return header.state->events.currentGroup; }
std::uint16_t FlagsOf(const std::byte* group) { return Load<std::uint16_t>(group + kGroupFlags); }
// Adds to the flags already set and clears none, so several restrictions can mark the same group.
void SetFlags(std::byte* group, std::uint16_t set) {
  Store(group + kGroupFlags, static_cast<std::uint16_t>(FlagsOf(group) | set));
}

// The interval's value: an expression's integer, or the first 32-bit word
// of any other parameter's data.
std::int32_t IntervalValue(RunHeader& header, const std::byte* parameter) {
  if (!parameter) return 0;
  if (ParameterCodeOf(parameter) == kParameterExpression) return ParameterInteger(header, parameter);
  const std::byte* data = ParameterData(parameter, sizeof(std::int32_t));
  return data ? Load<std::int32_t>(data) : 0;
}

}  // namespace

bool CompareTwoValues(RunHeader& header, std::byte* record) {
  const std::byte* left = ConditionParameter(record, 0);
  const std::byte* right = ConditionParameter(record, 1);
  // Checked before either side is evaluated, because the comparison code is the 16-bit word at the
  // start of the right parameter's data.
  if (!left || !right || !ParameterData(right, sizeof(std::int16_t))) return false;
  const RunValue a = EvaluateParameterExpression(header, left);
  const RunValue b = EvaluateParameterExpression(header, right);
  return CompareValues(a, b, Load<std::int16_t>(right + kParameterHeaderSize));
}

// Only sets the restriction up; true does not mean the interval has passed. The first call stores
// the interval and sets the flag, and later calls return early, so the interval expression is not
// evaluated again while the flag stands.
bool EveryInterval(RunHeader& header, std::byte* record) {
  std::byte* group = CurrentGroup(header);
  if (!group) return false;
  const std::uint16_t flags = FlagsOf(group);
  if (flags & kGroupEveryInterval) return true;
  // This restriction needs both group words, and the other two keep their own values there: the
  // last cycle in word A, the repeat count in word B. Going on would overwrite them.
  if (flags & (kGroupOnceWhileTrue | kGroupRepeatCount)) return false;
  // Stored in tenths of the given value, the remainder dropped: 1005 gives 100, and 9 gives 0.
  Store(group + kGroupWordA, IntervalValue(header, ConditionParameter(record, 0)) / 10);
  Store(group + kGroupWordB, std::int32_t{0});
  SetFlags(group, kGroupEveryInterval);
  return true;
}

// Uses word B alone, so it can share a group with FirstOfConsecutiveCycles, which uses word A, but
// not with EveryInterval. The count is evaluated only when the flag is first set.
bool RepeatCount(RunHeader& header, std::byte* record) {
  std::byte* group = CurrentGroup(header);
  if (!group) return false;
  const std::uint16_t flags = FlagsOf(group);
  if (flags & kGroupRepeatCount) return true;
  if (flags & kGroupEveryInterval) return false;
  Store(group + kGroupWordB, ParameterInteger(header, ConditionParameter(record, 0)));
  SetFlags(group, kGroupRepeatCount);
  return true;
}

// The flag is set as the condition is evaluated, not when the actions run, so a second evaluation
// already answers false.
bool OnlyOnce(RunHeader& header, std::byte*) {
  std::byte* group = CurrentGroup(header);
  if (!group || (FlagsOf(group) & kGroupRanOnce)) return false;
  SetFlags(group, kGroupRanOnce);
  return true;
}

// Leaves word B alone, so a repeat count already stored in the group survives.
bool FirstOfConsecutiveCycles(RunHeader& header, std::byte*) {
  std::byte* group = CurrentGroup(header);
  if (!group) return false;
  const std::uint16_t flags = FlagsOf(group);
  if (flags & kGroupOnceWhileTrue) return true;
  if (flags & kGroupEveryInterval) return false;
  Store(group + kGroupWordA, kNoLastCycle);
  SetFlags(group, kGroupOnceWhileTrue);
  return true;
}

// A reference that finds no group answers false even when the record is negated.
bool GroupIsActive(RunHeader& header, std::byte* record) {
  const std::byte* group = ReferencedGroup(header, ConditionParameter(record, 0));
  return group && Answer(record, !(FlagsOf(group) & kGroupInactive));
}

bool RandomChance(RunHeader& header, std::byte* record) {
  const std::int32_t chances = ParameterInteger(header, ConditionParameter(record, 0));
  const std::int32_t outOf = ParameterInteger(header, ConditionParameter(record, 1));
  // Tested before the signs, so 0 out of 0 holds, as does 5 out of -1. Past this line chances is
  // below outOf.
  if (chances >= outOf) return true;
  if (chances <= 0 || outOf <= 0) return false;
  // With 1 out of 4, only a draw whose low 16 bits are 0 holds.
  return static_cast<std::int32_t>(NextRandom(header, outOf) & 0xFFFF) < chances;
}

// A short value is read straight from the parameter's data; other codes go through
// ParameterInteger. A missing parameter or unreadable short gives false without regard to
// negation.
bool ValueIsZero(RunHeader& header, std::byte* record) {
  const std::byte* parameter = ConditionParameter(record, 0);
  if (!parameter) return false;
  std::int32_t value = 0;
  if (ParameterCodeOf(parameter) == kParameterShortValue) {
    const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
    if (!data) return false;
    value = Load<std::int16_t>(data);
  } else {
    value = ParameterInteger(header, parameter);
  }
  return Answer(record, value == 0);
}

void ActionSetRandomSeed(RunHeader& header, std::byte* record) {
  // Only the low 16 bits of the value are kept: 65537 seeds as 1.
  header.randomSeed = static_cast<std::uint16_t>(ParameterInteger(header, ActionParameter(record, 0)));
}

}  // namespace qvx::player
