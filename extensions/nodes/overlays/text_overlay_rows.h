// The actions, conditions and expressions of Lumbrix2T, the text overlay, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/pending_routines.h"
#include "framework/registration.h"
#include "framework/routines.h"
#include "nodes/node_entries.h"

namespace qvx::nodes::text_overlay {

using namespace qvx::extension;

inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &PendingAction),
    Row(1, kRemoveFromEngine, &PendingAction),
    Row(2, kSetText, &PendingAction),
    Row(3, kSetTransparency, &PendingAction),
    Row(4, kSetObjectWidth, &PendingAction),
    Row(5, kSetObjectHeight, &PendingAction),
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &PendingCondition),
});

inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    Row(0, kTextResult, kNodeText, &PendingTextExpression),
    Row(1, kIntegerResult, kTransparency, &PendingIntegerExpression),
    Row(2, kIntegerResult, kObjWidth, &PendingIntegerExpression),
    Row(3, kIntegerResult, kObjHeight, &PendingIntegerExpression),
});

}  // namespace qvx::nodes::text_overlay
