// How an event code reaches its routine: four arrays of dispatchers indexed
// by object kind from -7 to 127 (entry kind + 7), one per form. Kinds -7
// to -1 have a dispatcher each, kind 0 only an expression dispatcher (the
// operators and constants), kinds 2 to 9 one each, and every kind from 32
// on shares the extension dispatcher of its array; kind 1 and kinds 10 to
// 31 have none. A dispatcher looks the record's or token's number up in
// its kind's tables (events/dispatch/routine_tables.h) or, for rich text,
// the sub-application and extensions, calls the routine through the
// object runners (events/dispatch/object_runners.h).
//
// Kinds and numbers are data: a kind with no dispatcher or outside -7 to
// 127, or a number outside its table or on an empty entry, reaches no
// routine: an action does nothing, a condition is false, an expression
// gives integer 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "events/dispatch/routine_forms.h"
#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

inline constexpr std::int32_t kLowestDispatchKind = -7;
inline constexpr std::int32_t kHighestDispatchKind = 127;
inline constexpr std::size_t kDispatchKinds = kHighestDispatchKind - kLowestDispatchKind + 1;  // 135

// The dispatchers have the engine's forms (routine_forms.h).
extern const std::array<EngineAction, kDispatchKinds> ActionDispatchers;
extern const std::array<EngineTriggerCondition, kDispatchKinds> TriggerConditionDispatchers;
extern const std::array<EngineLoopCondition, kDispatchKinds> LoopConditionDispatchers;
extern const std::array<EngineExpression, kDispatchKinds> ExpressionDispatchers;

// The entries of event evaluation: the record's (or token's) kind picks
// the dispatcher. A trigger is 1 for a system trigger, else the object
// that fired the event.
void DispatchAction(RunHeader& header, std::byte* record);
bool DispatchTriggerCondition(RunHeader& header, std::byte* record, Word trigger);
bool DispatchLoopCondition(RunHeader& header, std::byte* record);
// The token at the run header's token pointer: its routine writes the
// value slot of the current level (integer 0 when it has none). The
// evaluator calls it for every operand.
void EvaluateOperandAtToken(RunHeader& header);

// What service slot 24 hands extension plug-ins: the four arrays, each at
// its entry of kind -7.
struct DispatcherRecord {
  const EngineTriggerCondition* triggerConditions;
  const EngineLoopCondition* loopConditions;
  const EngineAction* actions;
  const EngineExpression* expressions;
};
QVX_ASSERT_SIZE_I686(DispatcherRecord, 16);

}  // namespace qvx::player
