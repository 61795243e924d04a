// Named loops: the start-loop action runs its body inside itself, on the
// fast path over the groups preparation linked to it, or on the slow path
// through the on-loop condition's list; the stop and index actions, the
// on-loop condition, and the loop index by name, which rewrites itself into
// its fast form (expression 66) once its constant name is found.
#include <algorithm>
#include <cwchar>
#include <iterator>

#include "events/common/common_records.h"
#include "events/dispatch/dispatchers.h"
#include "events/evaluation/event_evaluation.h"
#include "events/event_groups.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/preparation/named_loops.h"
#include "events/records/event_strings.h"
#include "events/special/special_object.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kOnLoopCondition = 16;  // as a list of the special object: -16
constexpr std::int32_t kListEnd = -1;
constexpr std::uint32_t kLoopIndexAtPositionCode = EventCode(66, kSpecialKind);
static_assert(kLoopIndexAtPositionCode == 0x0042FFFF);


// The entry of that name, -1 when there is none.
std::int32_t FindLoop(const EventState& state, const wchar_t* name) {
  if (!name) return -1;
  for (std::int32_t i = 0; i < state.loopCount; ++i) {
    if (_wcsicmp(state.loops[i].name, name) == 0) return i;
  }
  return -1;
}

std::int32_t IndexOfLoop(const EventState& state, std::int32_t entry) {
  return entry >= 0 && entry < state.loopCount ? state.loops[entry].index : 0;
}

// The groups preparation linked to the start-loop action, or null when it
// takes the slow path (its name is computed, some on-loop condition
// computes its own, or a linked group is an OR group).
const NamedLoopGroups* PreparedGroups(const EventState& state, const std::byte* nameParameter) {
  if (state.loopsUnresolved || !nameParameter) return nullptr;
  const std::byte* data = ParameterData(nameParameter, sizeof(std::uint16_t));
  if (!data) return nullptr;
  const std::uint16_t number = Load<std::uint16_t>(data);
  if (number == 0) return nullptr;
  const auto* groups = static_cast<const NamedLoopGroups*>(PointerVectorGet(state.loopGroups, number - 1));
  return groups && !groups->slowPath ? groups : nullptr;
}

// Whether preparation found that no on-loop condition names the loop: its
// name is a constant, every on-loop condition's is too, and none linked.
bool LinkedToNothing(const EventState& state, const std::byte* nameParameter) {
  if (state.loopsUnresolved || !nameParameter) return false;
  const std::byte* data = ParameterData(nameParameter, sizeof(std::uint16_t));
  if (!data || Load<std::uint16_t>(data) != 0) return false;
  const auto size = static_cast<std::size_t>(Load<std::int16_t>(nameParameter)) - kParameterHeaderSize;
  return ConstantName(const_cast<std::byte*>(data), size) != nullptr;
}

// One pass of the fast path: each enabled group, its conditions after the
// on-loop one in loop form, its actions when they all hold. False when
// every group was disabled (nothing ran).
bool RunLinkedGroups(RunHeader& header, const NamedLoopGroups& groups) {
  EventState& state = EventsOf(header);
  if (!header.frame || !header.frame->events || !groups.groups) return false;
  bool enabled = false;
  const std::span<std::byte> events(header.frame->events, header.frame->eventsSize);
  for (const std::int32_t* pair = groups.groups; pair[0] != kListEnd; pair += 2) {
    if (pair[0] < 0) continue;
    ForEachEventGroupFrom(events, static_cast<std::size_t>(pair[0]), [&](const EventGroupView& group) {
      if (group.Flags() & kGroupInactive) return false;
      enabled = true;
      ++state.selectionStamp;
      state.alternativeFailed = 0;
      state.currentGroup = group.at;
      std::fill(std::begin(state.kindReset), std::end(state.kindReset), 0u);
      bool holds = true;
      bool first = true;
      std::byte* firstAction = nullptr;
      ForEachEventRecord(group, [&](const EventRecordView& record) {
        if (!record.condition) {
          if (!firstAction) firstAction = record.at;
        } else if (first) {
          first = false;
        } else if (holds) {
          holds = DispatchLoopCondition(header, record.at);
        }
      });
      if (holds && firstAction) RunEventActions(header, firstAction);
      return false;
    });
  }
  return enabled;
}

// Whether some group of the on-loop list is enabled.
bool ListHasEnabledGroup(RunHeader& header, const std::int32_t* list) {
  const std::span<std::byte> events = header.frame && header.frame->events
                                          ? std::span<std::byte>(header.frame->events, header.frame->eventsSize)
                                          : std::span<std::byte>();
  for (; list[0] != kListEnd; list += 2) {
    if (list[0] < 0 || static_cast<std::size_t>(list[0]) + kEventGroupHeaderSize > events.size()) continue;
    if (!(Load<std::uint16_t>(events.data() + list[0] + kGroupFlags) & kGroupInactive)) return true;
  }
  return false;
}

// What a loop changes in the state around it, given back when it ends.
class LoopScope {
 public:
  explicit LoopScope(EventState& state)
      : state_(state),
        name_(state.currentLoopName),
        group_(state.currentGroup),
        passCounter_(state.passCounter),
        repeatRequest_(state.repeatRequest) {}
  ~LoopScope() {
    state_.currentLoopName = name_;
    state_.currentGroup = group_;
    state_.passCounter = passCounter_;
    state_.repeatRequest = repeatRequest_;
    state_.actionsRunning = 1;
  }
  LoopScope(const LoopScope&) = delete;
  LoopScope& operator=(const LoopScope&) = delete;

 private:
  EventState& state_;
  const wchar_t* name_;
  std::byte* group_;
  std::int32_t passCounter_;
  std::uint8_t repeatRequest_;
};

// The text of the string constant at the token pointer, or null when it
// does not end inside its token.
const wchar_t* StringConstantAtToken(const EventState& state) {
  const std::byte* data = CurrentTokenData(state, sizeof(wchar_t));
  if (!data) return nullptr;
  const auto size = static_cast<std::size_t>(Load<std::int16_t>(state.token + kTokenSize));
  const std::size_t room = std::min<std::size_t>(size, static_cast<std::size_t>(state.tokenEnd - state.token));
  const std::size_t units = (room - kTokenHeaderSize) / sizeof(wchar_t);
  return WideStringEnds(data, units) ? reinterpret_cast<const wchar_t*>(data) : nullptr;
}

}  // namespace

void ActionStartLoop(RunHeader& header, std::byte* record) {
  EventState& state = EventsOf(header);
  // Each loop nests inside the action that started it: past the evaluation
  // cap a body that starts loops of its own would exhaust the stack.
  if (state.evaluationDepth >= kMaxEvaluationDepth) return;
  const std::byte* nameParameter = ActionParameter(record, 0);
  const std::int32_t count = ParameterInteger(header, ActionParameter(record, 1));
  const NamedLoopGroups* groups = PreparedGroups(state, nameParameter);
  std::int32_t entry = -1;
  if (groups) {
    entry = groups->loopIndex;
    if ((entry < 0 || entry >= state.loopCount) && !FindOrAddLoopName(state, groups->name, entry)) return;
  } else if (!FindOrAddLoopName(state, ParameterText(header, nameParameter), entry)) {
    return;
  }
  const std::int32_t* list = groups ? nullptr : SystemEventList(header, kSpecialKind, kOnLoopCondition);
  const bool hasBody = groups || (list && list[0] != kListEnd && !LinkedToNothing(state, nameParameter));

  const LoopScope scope(state);
  state.loops[entry].flags &= static_cast<std::uint16_t>(~kLoopStopRequested);
  state.loops[entry].index = 0;
  if (!hasBody) {
    // Nothing could stop the loop nor see its passes (a loop without end
    // would hold the program for ever): it ends as it would after them.
    if (count > 0) state.loops[entry].index = count;
    return;
  }
  for (;;) {
    if (entry >= state.loopCount) return;
    if (count == 0 || (count > 0 && state.loops[entry].index >= count)) return;
    state.currentLoopName = state.loops[entry].name;
    state.actionsRunning = 0;
    bool ran = false;
    if (groups) {
      ++state.evaluationDepth;
      ran = RunLinkedGroups(header, *groups);
      --state.evaluationDepth;
    } else if (ListHasEnabledGroup(header, list)) {
      EvaluateEventList(header, list, 1);
      ran = true;
    }
    // With every group of its body disabled nothing could enable one again
    // nor stop the loop: counting down it would never end.
    if (!ran && count < 0) return;
    if (entry >= state.loopCount) return;
    NamedLoop& loop = state.loops[entry];
    if (loop.flags & kLoopStopRequested) return;
    loop.index = static_cast<std::int32_t>(static_cast<std::uint32_t>(loop.index) + 1);
  }
}

void ActionStopLoop(RunHeader& header, std::byte* record) {
  EventState& state = EventsOf(header);
  const std::int32_t entry = FindLoop(state, ParameterText(header, ActionParameter(record, 0)));
  if (entry >= 0) state.loops[entry].flags |= kLoopStopRequested;
}

void ActionSetLoopIndex(RunHeader& header, std::byte* record) {
  EventState& state = EventsOf(header);
  const std::int32_t entry = FindLoop(state, ParameterText(header, ActionParameter(record, 0)));
  if (entry < 0) return;
  const std::int32_t index = ParameterInteger(header, ActionParameter(record, 1));
  if (entry < state.loopCount) state.loops[entry].index = index;
}

bool OnLoopTriggered(RunHeader& header, std::byte* record, Word) {
  EventState& state = EventsOf(header);
  if (!state.currentLoopName) return false;
  const std::byte* parameter = ConditionParameter(record, 0);
  if (!parameter || Load<std::int16_t>(parameter) < static_cast<std::int16_t>(kParameterHeaderSize)) return false;
  const std::size_t size = static_cast<std::size_t>(Load<std::int16_t>(parameter)) - kParameterHeaderSize;
  const wchar_t* name = ConstantName(record + (parameter - record) + kParameterHeaderSize, size);
  if (!name) name = ParameterText(header, parameter);
  if (_wcsicmp(name, state.currentLoopName) != 0) return false;
  state.actionsRunning = 0;
  return true;
}

void LoopIndexByNameExpression(RunHeader& header) {
  EventState& state = EventsOf(header);
  auto* own = const_cast<std::byte*>(state.token);
  StepOverToken(state);
  const std::byte* argument = state.token;
  if (CurrentTokenCode(state) == kTokenStringConstant) {
    const wchar_t* name = StringConstantAtToken(state);
    auto* text = const_cast<std::byte*>(state.token);
    StepOverToken(state);
    if (name && !IsOperatorCode(CurrentTokenCode(state))) {
      const std::int32_t entry = FindLoop(state, name);
      if (entry >= 0 && Load<std::int16_t>(text + kTokenSize) >= static_cast<std::int16_t>(kTokenHeaderSize + 4)) {
        Store(own, kLoopIndexAtPositionCode);
        Store(text + kTokenHeaderSize, entry);
      }
      CurrentValue(state) = IntegerValue(IndexOfLoop(state, entry));
      return;
    }
    state.token = argument;
  }
  const RunValue name = EvaluateExpression(header);
  CurrentValue(state) = IntegerValue(IndexOfLoop(state, FindLoop(state, ValueAsString(name))));
}

void LoopIndexAtPositionExpression(RunHeader& header) {
  EventState& state = EventsOf(header);
  StepOverToken(state);
  const std::byte* data = CurrentTokenData(state, sizeof(std::int32_t));
  // The position was stored for the names of an earlier run: a run whose
  // list is shorter gives 0 rather than read past it.
  const std::int32_t entry = data ? Load<std::int32_t>(data) : -1;
  StepOverToken(state);
  CurrentValue(state) = IntegerValue(IndexOfLoop(state, entry));
}

}  // namespace qvx::player
