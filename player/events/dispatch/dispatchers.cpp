/*
 * Routes an event record or an expression token to its routine in two steps. The kind picks a
 * dispatcher from one of four arrays, one each for actions, trigger conditions, loop conditions
 * and expressions; the dispatcher then picks the routine by number. System kinds, which are
 * negative, use one table for all their numbers, while object kinds split their numbers between
 * common routines and their own. Wherever no routine is found, an action does nothing, a condition
 * is false and an expression yields a default RunValue.
 */
#include "events/dispatch/dispatchers.h"

#include "events/dispatch/object_runners.h"
#include "events/dispatch/routine_tables.h"
#include "events/expressions/expression_evaluator.h"
#include "events/records/event_layout.h"
#include "objects/extension_slots.h"
#include "objects/rtf/rich_text_routines.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// These two kinds are set apart from kinds 2 to 7 because their own routines are called through
// the object runners, as those of extensions are.
constexpr std::int16_t kRichTextKind = 8;
constexpr std::int16_t kSubApplicationKind = 9;

std::int16_t KindOf(const std::byte* record) { return Load<std::int16_t>(record + kRecordKind); }
std::int16_t NumberOf(const std::byte* record) { return Load<std::int16_t>(record + kRecordNumber); }
// The number of the token at the token pointer (its code's high half).
std::int16_t TokenNumber(const RunHeader& header) { return EventNumber(CurrentTokenCode(header.state->events)); }
std::int16_t TokenKind(const RunHeader& header) { return EventKind(CurrentTokenCode(header.state->events)); }

// Conditions are indexed by -1 - number; the kinds' own from -81.
constexpr std::int32_t ConditionIndex(std::int16_t number) { return -1 - std::int32_t{number}; }
// Condition numbers count downward, so the kind's own ones are those at or below the limit;
// actions and expressions test the other way round.
constexpr bool IsOwnCondition(std::int16_t number) { return number <= kFirstOwnCondition; }
// Turns an own condition's number into a table index: -81 gives 0 and -83 gives 2.
constexpr std::int32_t OwnConditionIndex(std::int16_t number) { return kFirstOwnCondition - std::int32_t{number}; }

// Looks up a table with its bounds checked, the size coming from the array's type. The sign is
// tested before the cast, which would turn a negative index into a large one. Null means either an
// index outside the table or an empty entry, and callers treat both alike.
template <typename Routine, std::size_t N>
Routine Entry(const std::array<Routine, N>& table, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : nullptr;
}

// Run, Test and Evaluate take the result of Entry as it comes, null included, so that the
// dispatchers need no check of their own.
void Run(EngineAction routine, RunHeader& header, std::byte* record) {
  if (routine) routine(header, record);
}
// The two overloads are told apart by the routine's type, so the table a dispatcher names also
// decides whether a trigger is passed on.
bool Test(EngineTriggerCondition routine, RunHeader& header, std::byte* record, Word trigger) {
  return routine && routine(header, record, trigger);
}
bool Test(EngineLoopCondition routine, RunHeader& header, std::byte* record) {
  return routine && routine(header, record);
}
// An expression hands its result over through the current value, not a return value. With no
// routine that value is reset, or a result left from earlier would be taken for this one.
void Evaluate(EngineExpression routine, RunHeader& header) {
  if (routine) {
    routine(header);
  } else {
    CurrentValue(header.state->events) = RunValue{};
  }
}

// The system objects: their own tables for every number.
template <const auto& Table>
void SystemAction(RunHeader& header, std::byte* record) {
  // A negative number gives a negative index here, for which Entry returns null, so such a record
  // does nothing.
  Run(Entry(Table, NumberOf(record)), header, record);
}
// The table is a template argument, so each instantiation is a plain function with the signature
// the dispatch arrays store, and nothing has to be captured.
template <const auto& Table>
bool SystemTriggerCondition(RunHeader& header, std::byte* record, Word trigger) {
  return Test(Entry(Table, ConditionIndex(NumberOf(record))), header, record, trigger);
}
template <const auto& Table>
bool SystemLoopCondition(RunHeader& header, std::byte* record) {
  return Test(Entry(Table, ConditionIndex(NumberOf(record))), header, record);
}
// A kind whose one condition table serves both forms: the loop form runs
// it with a trigger of 0.
template <const auto& Table>
bool SharedLoopCondition(RunHeader& header, std::byte* record) {
  // The table holds trigger routines, so the Test overload with a trigger is chosen, and the 0
  // fills that argument.
  return Test(Entry(Table, ConditionIndex(NumberOf(record))), header, record, 0);
}
// Expressions have no record: the number comes from the token at the token pointer.
template <const auto& Table>
void SystemExpression(RunHeader& header) {
  Evaluate(Entry(Table, TokenNumber(header)), header);
}
// Operand numbers go in steps of two, so half the number is the index: 0 gives entry 0 and 6 gives
// entry 3.
void OperandExpression(RunHeader& header) {
  const std::int16_t number = TokenNumber(header);
  // The sign has to be tested before the division, since -1 / 2 is 0 in C++ and would pick the
  // first operand.
  Evaluate(number >= 0 ? Entry(OperandRoutines, number / 2) : nullptr, header);
}

// The object kinds: the common tables below 80, the kind's own from 80.
// A kind with no table of a form has only the common routines.
constexpr std::array<EngineAction, 1> kNoActions{};
// Each of these arrays holds a single null entry, so a lookup finds nothing at index 0 and is out
// of range at any other.
constexpr std::array<EngineTriggerCondition, 1> kNoTriggerConditions{};
constexpr std::array<EngineLoopCondition, 1> kNoLoopConditions{};
constexpr std::array<EngineExpression, 1> kNoExpressions{};

// The numbers split at kFirstOwnRoutine: 79 is entry 79 of the common table, while 80 is entry 0
// of the kind's own and 83 its entry 3.
template <const auto& Own>
void KindAction(RunHeader& header, std::byte* record) {
  const std::int16_t number = NumberOf(record);
  Run(number < kFirstOwnRoutine ? Entry(CommonActionRoutines, number) : Entry(Own, number - kFirstOwnRoutine), header,
      record);
}
template <const auto& Own>
bool KindTriggerCondition(RunHeader& header, std::byte* record, Word trigger) {
  const std::int16_t number = NumberOf(record);
  // For example, -14 becomes entry 13 of the common table and -83 entry 2 of the kind's own.
  const EngineTriggerCondition routine = IsOwnCondition(number) ? Entry(Own, OwnConditionIndex(number))
                                                                 : Entry(CommonTriggerConditionRoutines, ConditionIndex(number));
  return Test(routine, header, record, trigger);
}
// Splits the numbers as the trigger form does, but over the loop tables, so a condition can have a
// routine in one form and none in the other.
template <const auto& Own>
bool KindLoopCondition(RunHeader& header, std::byte* record) {
  const std::int16_t number = NumberOf(record);
  const EngineLoopCondition routine = IsOwnCondition(number) ? Entry(Own, OwnConditionIndex(number))
                                                              : Entry(CommonLoopConditionRoutines, ConditionIndex(number));
  return Test(routine, header, record);
}
// The same split as KindAction, with the number taken from the current token.
template <const auto& Own>
void KindExpression(RunHeader& header) {
  const std::int16_t number = TokenNumber(header);
  Evaluate(number < kFirstOwnRoutine ? Entry(CommonExpressionRoutines, number) : Entry(Own, number - kFirstOwnRoutine),
           header);
}

// The kinds whose own routines have the extension form: the common
// routines below 80, the runners from 80 with the routine `Find` gives
// (null: nothing, false, integer 0).
template <typename Find>
void ObjectAction(RunHeader& header, std::byte* record, Find find) {
  const std::int16_t number = NumberOf(record);
  if (number < kFirstOwnRoutine) return Run(Entry(CommonActionRoutines, number), header, record);
  // `find` gets the number less kFirstOwnRoutine, so 80 arrives as 0. A null result ends the
  // action without calling the runner.
  if (const ActionRoutine routine = find(number - kFirstOwnRoutine)) RunObjectAction(header, record, routine);
}
// `find` is asked about own conditions alone; the common ones are settled before it, whatever the
// kind.
template <typename Find>
bool ObjectTriggerCondition(RunHeader& header, std::byte* record, Word trigger, Find find) {
  const std::int16_t number = NumberOf(record);
  if (!IsOwnCondition(number)) {
    return Test(Entry(CommonTriggerConditionRoutines, ConditionIndex(number)), header, record, trigger);
  }
  const ConditionRoutine routine = find(OwnConditionIndex(number));
  return routine && TestObjectCondition(header, record, routine, trigger);
}
template <typename Find>
bool ObjectLoopCondition(RunHeader& header, std::byte* record, Find find) {
  const std::int16_t number = NumberOf(record);
  if (!IsOwnCondition(number)) return Test(Entry(CommonLoopConditionRoutines, ConditionIndex(number)), header, record);
  // The index handed on counts up from 0 although the numbers run down from -81, so a plain table
  // can serve `find`.
  const ConditionRoutine routine = find(OwnConditionIndex(number));
  return routine && TestObjectConditionLoop(header, record, routine);
}
template <typename Find>
void ObjectExpression(RunHeader& header, Find find) {
  const std::int16_t number = TokenNumber(header);
  if (number < kFirstOwnRoutine) return Evaluate(Entry(CommonExpressionRoutines, number), header);
  if (const ExpressionRoutine routine = find(number - kFirstOwnRoutine)) {
    RunObjectExpression(header, routine);
  } else {
    // Resets the value as Evaluate does for a missing routine, so both paths leave the same result
    // for an unknown number.
    CurrentValue(header.state->events) = RunValue{};
  }
}

// RichTextAction takes the full number, so the offset that ObjectAction removed is added back: 82
// arrives as n = 2 and is looked up as 82.
void RichTextKindAction(RunHeader& header, std::byte* record) {
  ObjectAction(header, record, [](std::int32_t n) { return RichTextAction(n + kFirstOwnRoutine); });
}
// This kind has no conditions of its own. Numbers from -81 down are therefore false, while the
// common conditions still work.
bool RichTextKindTriggerCondition(RunHeader& header, std::byte* record, Word trigger) {
  return ObjectTriggerCondition(header, record, trigger, [](std::int32_t) -> ConditionRoutine { return nullptr; });
}
bool RichTextKindLoopCondition(RunHeader& header, std::byte* record) {
  return ObjectLoopCondition(header, record, [](std::int32_t) -> ConditionRoutine { return nullptr; });
}
// Adds the offset back for the same reason as the action form.
void RichTextKindExpression(RunHeader& header) {
  ObjectExpression(header, [](std::int32_t n) { return RichTextExpression(n + kFirstOwnRoutine); });
}

// The tables of this kind start at 0, so n is used as it arrives, unlike in the rich text
// functions.
void SubApplicationAction(RunHeader& header, std::byte* record) {
  ObjectAction(header, record, [](std::int32_t n) { return Entry(SubApplicationActionRoutines, n); });
}
bool SubApplicationTriggerCondition(RunHeader& header, std::byte* record, Word trigger) {
  return ObjectTriggerCondition(header, record, trigger,
                                [](std::int32_t n) { return Entry(SubApplicationTriggerConditionRoutines, n); });
}
// The loop form has a table of its own here, whereas an extension's two forms share one.
bool SubApplicationLoopCondition(RunHeader& header, std::byte* record) {
  return ObjectLoopCondition(header, record,
                             [](std::int32_t n) { return Entry(SubApplicationLoopConditionRoutines, n); });
}
void SubApplicationExpression(RunHeader& header) {
  ObjectExpression(header, [](std::int32_t n) { return Entry(SubApplicationExpressionRoutines, n); });
}

// An extension's table (RunObjectInfos): entry n when n lies below the
// table's count and the table has one.
template <typename Routine>
Routine ExtensionEntry(const Routine* table, std::uint16_t count, std::int32_t n) {
  return table && n >= 0 && n < count ? table[n] : nullptr;
}
// Returns a pointer into the application's routines for the kind, not a copy. It is null without
// an application or without routines for that kind, which callers must check.
const RunObjectInfos* ExtensionInfos(const RunHeader& header, std::int16_t kind) {
  if (!header.application) return nullptr;
  const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(*header.application, kind);
  return routines ? &routines->infos : nullptr;
}

// The infos are fetched before the number is examined, so they may be null even for a common
// action, which does not need them.
void ExtensionAction(RunHeader& header, std::byte* record) {
  const RunObjectInfos* infos = ExtensionInfos(header, KindOf(record));
  ObjectAction(header, record, [infos](std::int32_t n) {
    return infos ? ExtensionEntry(infos->actions, infos->actionCount, n) : nullptr;
  });
}
// Serves the trigger and the loop form alike, as an extension has one condition table. The kind is
// read from the record again because the dispatcher is shared by all extension kinds.
ConditionRoutine ExtensionCondition(const RunHeader& header, const std::byte* record, std::int32_t n) {
  const RunObjectInfos* infos = ExtensionInfos(header, KindOf(record));
  return infos ? ExtensionEntry(infos->conditions, infos->conditionCount, n) : nullptr;
}
bool ExtensionTriggerCondition(RunHeader& header, std::byte* record, Word trigger) {
  return ObjectTriggerCondition(header, record, trigger,
                                [&](std::int32_t n) { return ExtensionCondition(header, record, n); });
}
bool ExtensionLoopCondition(RunHeader& header, std::byte* record) {
  return ObjectLoopCondition(header, record, [&](std::int32_t n) { return ExtensionCondition(header, record, n); });
}
// Here the kind comes from the token, for the same reason that the number does.
void ExtensionExpression(RunHeader& header) {
  const RunObjectInfos* infos = ExtensionInfos(header, TokenKind(header));
  ObjectExpression(header, [infos](std::int32_t n) {
    return infos ? ExtensionEntry(infos->expressions, infos->expressionCount, n) : nullptr;
  });
}

// Shifts a kind so that the lowest one lands in slot 0, which makes negative kinds usable as
// indexes. There is no range check here; a kind read from data has to pass through DispatcherOf.
constexpr std::size_t Slot(std::int32_t kind) { return static_cast<std::size_t>(kind - kLowestDispatchKind); }

// Gives every extension kind, the highest included, the same dispatcher, which finds the
// particular extension at run time from the kind.
template <typename Dispatcher>
constexpr void FillExtensions(std::array<Dispatcher, kDispatchKinds>& array, Dispatcher extension) {
  for (std::int32_t kind = kFirstExtensionKind; kind <= kHighestDispatchKind; ++kind) array[Slot(kind)] = extension;
}

constexpr std::array<EngineAction, kDispatchKinds> MakeActionDispatchers() {
  // The braces set all slots to null, and kinds not assigned below stay so. Kinds 0 and 1, for
  // example, have no actions, and a record naming them does nothing.
  std::array<EngineAction, kDispatchKinds> array{};
  array[Slot(-7)] = SystemAction<PlayerActionRoutines>;
  array[Slot(-6)] = SystemAction<KeyboardMouseActionRoutines>;
  array[Slot(-5)] = SystemAction<CreateActionRoutines>;
  array[Slot(-4)] = SystemAction<TimerActionRoutines>;
  array[Slot(-3)] = SystemAction<StoryboardActionRoutines>;
  array[Slot(-2)] = SystemAction<SpeakerActionRoutines>;
  array[Slot(-1)] = SystemAction<SpecialActionRoutines>;
  array[Slot(2)] = KindAction<ActiveActionRoutines>;
  array[Slot(3)] = KindAction<TextActionRoutines>;
  array[Slot(4)] = KindAction<QuestionActionRoutines>;
  // Kinds 5 and 6 have no actions of their own: number 80 finds the single null entry, while the
  // common actions below 80 work as for the other kinds.
  array[Slot(5)] = KindAction<kNoActions>;
  array[Slot(6)] = KindAction<kNoActions>;
  array[Slot(7)] = KindAction<CounterActionRoutines>;
  array[Slot(kRichTextKind)] = RichTextKindAction;
  array[Slot(kSubApplicationKind)] = SubApplicationAction;
  FillExtensions<EngineAction>(array, ExtensionAction);
  return array;
}

// Must cover the same kinds as the loop table below, or a condition would work in one form and be
// false in the other.
constexpr std::array<EngineTriggerCondition, kDispatchKinds> MakeTriggerConditionDispatchers() {
  std::array<EngineTriggerCondition, kDispatchKinds> array{};
  array[Slot(-7)] = SystemTriggerCondition<PlayerTriggerConditionRoutines>;
  array[Slot(-6)] = SystemTriggerCondition<KeyboardMouseTriggerConditionRoutines>;
  array[Slot(-5)] = SystemTriggerCondition<CreateConditionRoutines>;
  array[Slot(-4)] = SystemTriggerCondition<TimerTriggerConditionRoutines>;
  array[Slot(-3)] = SystemTriggerCondition<StoryboardTriggerConditionRoutines>;
  array[Slot(-2)] = SystemTriggerCondition<SpeakerConditionRoutines>;
  array[Slot(-1)] = SystemTriggerCondition<SpecialTriggerConditionRoutines>;
  array[Slot(2)] = KindTriggerCondition<ActiveTriggerConditionRoutines>;
  array[Slot(3)] = KindTriggerCondition<kNoTriggerConditions>;
  array[Slot(4)] = KindTriggerCondition<QuestionTriggerConditionRoutines>;
  array[Slot(5)] = KindTriggerCondition<kNoTriggerConditions>;
  array[Slot(6)] = KindTriggerCondition<kNoTriggerConditions>;
  array[Slot(7)] = KindTriggerCondition<CounterTriggerConditionRoutines>;
  array[Slot(kRichTextKind)] = RichTextKindTriggerCondition;
  array[Slot(kSubApplicationKind)] = SubApplicationTriggerCondition;
  FillExtensions<EngineTriggerCondition>(array, ExtensionTriggerCondition);
  return array;
}

constexpr std::array<EngineLoopCondition, kDispatchKinds> MakeLoopConditionDispatchers() {
  std::array<EngineLoopCondition, kDispatchKinds> array{};
  array[Slot(-7)] = SystemLoopCondition<PlayerLoopConditionRoutines>;
  array[Slot(-6)] = SystemLoopCondition<KeyboardMouseLoopConditionRoutines>;
  // Kinds -5 and -2 have one condition table for both forms, hence the shared variant, which
  // supplies the trigger of 0.
  array[Slot(-5)] = SharedLoopCondition<CreateConditionRoutines>;
  array[Slot(-4)] = SystemLoopCondition<TimerLoopConditionRoutines>;
  array[Slot(-3)] = SystemLoopCondition<StoryboardLoopConditionRoutines>;
  array[Slot(-2)] = SharedLoopCondition<SpeakerConditionRoutines>;
  array[Slot(-1)] = SystemLoopCondition<SpecialLoopConditionRoutines>;
  array[Slot(2)] = KindLoopCondition<ActiveLoopConditionRoutines>;
  array[Slot(3)] = KindLoopCondition<kNoLoopConditions>;
  array[Slot(4)] = KindLoopCondition<QuestionLoopConditionRoutines>;
  array[Slot(5)] = KindLoopCondition<kNoLoopConditions>;
  array[Slot(6)] = KindLoopCondition<kNoLoopConditions>;
  array[Slot(7)] = KindLoopCondition<CounterLoopConditionRoutines>;
  array[Slot(kRichTextKind)] = RichTextKindLoopCondition;
  array[Slot(kSubApplicationKind)] = SubApplicationLoopCondition;
  FillExtensions<EngineLoopCondition>(array, ExtensionLoopCondition);
  return array;
}

constexpr std::array<EngineExpression, kDispatchKinds> MakeExpressionDispatchers() {
  std::array<EngineExpression, kDispatchKinds> array{};
  array[Slot(-7)] = SystemExpression<PlayerExpressionRoutines>;
  array[Slot(-6)] = SystemExpression<KeyboardMouseExpressionRoutines>;
  array[Slot(-5)] = SystemExpression<CreateExpressionRoutines>;
  array[Slot(-4)] = SystemExpression<TimerExpressionRoutines>;
  array[Slot(-3)] = SystemExpression<StoryboardExpressionRoutines>;
  array[Slot(-2)] = SystemExpression<SpeakerExpressionRoutines>;
  array[Slot(-1)] = SystemExpression<SpecialExpressionRoutines>;
  // Kind 0 has a dispatcher in this array alone, as it stands for operands inside an expression
  // and not for an object.
  array[Slot(0)] = OperandExpression;
  array[Slot(2)] = KindExpression<ActiveExpressionRoutines>;
  array[Slot(3)] = KindExpression<TextExpressionRoutines>;
  // Kind 4 has actions and conditions of its own but no expressions, so it offers just the common
  // ones here.
  array[Slot(4)] = KindExpression<kNoExpressions>;
  array[Slot(5)] = KindExpression<kNoExpressions>;
  array[Slot(6)] = KindExpression<kNoExpressions>;
  array[Slot(7)] = KindExpression<CounterExpressionRoutines>;
  array[Slot(kRichTextKind)] = RichTextKindExpression;
  array[Slot(kSubApplicationKind)] = SubApplicationExpression;
  FillExtensions<EngineExpression>(array, ExtensionExpression);
  return array;
}

// The range check has to come before Slot, because the kind is read from a record or token and
// could otherwise index outside the array. Null covers both an unknown kind and an empty slot.
template <typename Dispatcher>
Dispatcher DispatcherOf(const std::array<Dispatcher, kDispatchKinds>& array, std::int32_t kind) {
  return kind >= kLowestDispatchKind && kind <= kHighestDispatchKind ? array[Slot(kind)] : nullptr;
}

}  // namespace

// The four arrays are built by constexpr functions from function addresses, so they are filled
// before any dynamic initialiser runs and can be used from one.
const std::array<EngineAction, kDispatchKinds> ActionDispatchers = MakeActionDispatchers();
const std::array<EngineTriggerCondition, kDispatchKinds> TriggerConditionDispatchers =
    MakeTriggerConditionDispatchers();
const std::array<EngineLoopCondition, kDispatchKinds> LoopConditionDispatchers = MakeLoopConditionDispatchers();
const std::array<EngineExpression, kDispatchKinds> ExpressionDispatchers = MakeExpressionDispatchers();

// A record of kind 2 and number 83 goes through slot 2 - kLowestDispatchKind to KindAction, which
// runs entry 3 of ActiveActionRoutines.
void DispatchAction(RunHeader& header, std::byte* record) {
  if (const EngineAction dispatcher = DispatcherOf(ActionDispatchers, KindOf(record))) dispatcher(header, record);
}

// A missing dispatcher gives plain false. The record's negation is not looked at here, so a
// negated condition of an unknown kind is false too.
bool DispatchTriggerCondition(RunHeader& header, std::byte* record, Word trigger) {
  const EngineTriggerCondition dispatcher = DispatcherOf(TriggerConditionDispatchers, KindOf(record));
  return dispatcher && dispatcher(header, record, trigger);
}

// Chooses by kind as the trigger form does, but from the loop array and with no trigger to pass
// on.
bool DispatchLoopCondition(RunHeader& header, std::byte* record) {
  const EngineLoopCondition dispatcher = DispatcherOf(LoopConditionDispatchers, KindOf(record));
  return dispatcher && dispatcher(header, record);
}

// Leaves its result in the current value of the event state. A token of kind 0 and number 6, for
// example, runs entry 3 of OperandRoutines. An unknown kind still sets a default value, so the
// caller can read one in either case.
void EvaluateOperandAtToken(RunHeader& header) {
  if (const EngineExpression dispatcher = DispatcherOf(ExpressionDispatchers, TokenKind(header))) {
    dispatcher(header);
  } else {
    CurrentValue(header.state->events) = RunValue{};
  }
}

}  // namespace qvx::player
