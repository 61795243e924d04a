#include "events/system/timer_object.h"

#include <cwchar>
#include <optional>

#include "events/common/common_records.h"
#include "events/evaluation/named_timers.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "runner/cycle/platform.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// Condition -3 has fired since its time last lay ahead.
constexpr std::uint8_t kTimerReached = 0x02;
constexpr std::int32_t kListEnd = -1;

std::uint32_t FrameTime(RunHeader& header) { return header.state->lastCycleTime; }

// A time: an expression's integer, or the first 32-bit word of any other
// parameter's data; nothing when the parameter is missing or too short.
std::optional<std::uint32_t> TimeValue(RunHeader& header, const std::byte* parameter) {
  if (!parameter) return std::nullopt;
  if (ParameterCodeOf(parameter) == kParameterExpression) {
    return static_cast<std::uint32_t>(ValueAsInteger(EvaluateParameterExpression(header, parameter)));
  }
  const std::byte* data = ParameterData(parameter, sizeof(std::uint32_t));
  if (!data) return std::nullopt;
  return Load<std::uint32_t>(data);
}

// The data of a condition's parameter n, writable, when it holds `bytes`.
std::byte* StateWords(std::byte* record, std::int32_t n, std::size_t bytes) {
  const std::byte* data = ParameterData(ConditionParameter(record, n), bytes);
  return data ? record + (data - record) : nullptr;
}

// The value condition -3 waits for: the first word of its parameter.
std::optional<std::uint32_t> ReachedValue(const std::byte* condition) {
  const std::byte* data = ParameterData(ConditionParameter(condition, 0), sizeof(std::uint32_t));
  if (!data) return std::nullopt;
  return Load<std::uint32_t>(data);
}

// Times are unsigned milliseconds; an expression gives their bits as an integer.
void PutTime(RunHeader& header, std::uint32_t value) {
  CurrentValue(header.state->events) = IntegerValue(static_cast<std::int32_t>(value));
}

// A named timer's delay and name: the due time is counted from now.
void StartTimer(RunHeader& header, std::byte* record, bool repeating) {
  const std::optional<std::uint32_t> delay = TimeValue(header, ActionParameter(record, 0));
  if (!delay) return;
  std::uint32_t interval = 0;
  std::int32_t count = 0;
  const std::byte* name = ActionParameter(record, 1);
  if (repeating) {
    const std::optional<std::uint32_t> every = TimeValue(header, ActionParameter(record, 2));
    if (!every) return;
    count = ParameterInteger(header, ActionParameter(record, 1));
    interval = *every;
    name = ActionParameter(record, 3);
  }
  AddNamedTimer(header.state->events, ParameterText(header, name), repeating, *delay + FrameTime(header), interval,
                count);
}

}  // namespace

bool FrameTimeAbove(RunHeader& header, std::byte* record) {
  const std::optional<std::uint32_t> value = TimeValue(header, ConditionParameter(record, 0));
  return value && FrameTime(header) > *value;
}

bool FrameTimeAtMost(RunHeader& header, std::byte* record) {
  const std::optional<std::uint32_t> value = TimeValue(header, ConditionParameter(record, 0));
  return value && FrameTime(header) <= *value;
}

bool TimerReachedOnce(RunHeader& header, std::byte* record, Word) {
  auto& flags = reinterpret_cast<std::uint8_t&>(record[kRecordFlags]);
  if (flags & kTimerReached) return false;
  const std::optional<std::uint32_t> value = ReachedValue(record);
  if (!value || FrameTime(header) < *value) return false;
  flags |= kTimerReached;
  return true;
}

bool EveryIntervalCountdown(RunHeader& header, std::byte* record) {
  std::byte* words = StateWords(record, 0, 2 * sizeof(std::int32_t));
  if (!words) return false;
  const auto interval = Load<std::uint32_t>(words);
  auto countdown = Load<std::uint32_t>(words + 4) - header.state->lastCycleDuration;
  const bool due = static_cast<std::int32_t>(countdown) <= 0;
  if (due) countdown += interval;
  Store(words + 4, countdown);
  return due;
}

bool InactiveLongerThan(RunHeader& header, std::byte* record) {
  const std::optional<std::uint32_t> value = TimeValue(header, ConditionParameter(record, 0));
  return value && *value < header.state->inactivityTime;
}

bool NamedTimerEvent(RunHeader& header, std::byte* record) {
  const auto* raised = reinterpret_cast<const wchar_t*>(header.state->events.triggerParameters[0]);
  if (!raised) return false;
  return _wcsicmp(ParameterText(header, ConditionParameter(record, 0)), raised) == 0;
}

bool TimerReachedPerStreak(RunHeader& header, std::byte* record) {
  std::byte* word = StateWords(record, 1, sizeof(std::uint32_t));
  const std::optional<std::uint32_t> value = TimeValue(header, ConditionParameter(record, 0));
  if (!word || !value || FrameTime(header) < *value) return false;
  // The word names the cycle after the last one it held or failed in; a
  // second evaluation within one cycle continues the streak rather than
  // start another.
  const std::uint32_t cycle = header.state->cycleCount;
  const auto next = Load<std::uint32_t>(word);
  const bool fresh = next != cycle && next != cycle + 1;
  Store(word, cycle + 1);
  return fresh;
}

bool EveryIntervalArmed(RunHeader& header, std::byte* record) {
  // The word keeps twice the time left, with bit 0 as the armed mark, so
  // that 0 (as loaded) reads as not armed.
  std::byte* word = StateWords(record, 1, sizeof(std::uint32_t));
  const std::optional<std::uint32_t> interval = TimeValue(header, ConditionParameter(record, 0));
  if (!word || !interval) return false;
  const auto kept = Load<std::uint32_t>(word);
  if (!(kept & 1)) {
    Store(word, 2 * *interval | 1);
    return false;
  }
  const std::uint32_t left = (kept & ~1u) - 2 * header.state->lastCycleDuration;
  if (static_cast<std::int32_t>(left) > 0) {
    Store(word, left | 1);
    return false;
  }
  Store(word, (left + 2 * *interval) | 1);
  return true;
}

void ActionSetFrameTime(RunHeader& header, std::byte* record) {
  const std::optional<std::uint32_t> value = TimeValue(header, ActionParameter(record, 0));
  if (!value) return;
  RunHeaderState& state = *header.state;
  state.lastCycleTime = *value;
  state.runStartTime = SystemCalls().timeGetTime() - *value;
  // The -3 conditions whose time lies ahead again are armed anew; those
  // already passed count as reached.
  const EventState& events = state.events;
  if (!events.timerList || !events.eventBuffer) return;
  for (const std::int32_t* pair = events.timerList; pair[0] != kListEnd; pair += 2) {
    std::byte* condition = events.eventBuffer + pair[1];
    const std::optional<std::uint32_t> reached = ReachedValue(condition);
    if (!reached) continue;
    auto& flags = reinterpret_cast<std::uint8_t&>(condition[kRecordFlags]);
    flags = static_cast<std::uint8_t>(*value < *reached ? flags & ~kTimerReached : flags | kTimerReached);
  }
}

void ActionStartNamedTimer(RunHeader& header, std::byte* record) { StartTimer(header, record, false); }
void ActionStartRepeatingTimer(RunHeader& header, std::byte* record) { StartTimer(header, record, true); }

void FrameTimeExpression(RunHeader& header) { PutTime(header, FrameTime(header)); }
void FrameHundredthsExpression(RunHeader& header) { PutTime(header, FrameTime(header) / 10 % 100); }
void FrameSecondsExpression(RunHeader& header) { PutTime(header, FrameTime(header) / 1000 % 60); }
void FrameHoursExpression(RunHeader& header) { PutTime(header, FrameTime(header) / 3600000); }
void FrameMinutesExpression(RunHeader& header) { PutTime(header, FrameTime(header) / 60000 % 60); }
void NamedTimerIndexExpression(RunHeader& header) {
  CurrentValue(header.state->events) =
      IntegerValue(static_cast<std::int32_t>(header.state->events.triggerParameters[1]));
}

}  // namespace qvx::player
