// The actions, conditions and expressions of Lumbrix2T, the text overlay, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "nodes/node_entries.h"
#include "nodes/overlays/overlay_base.h"
#include "nodes/text_object.h"

namespace qvx::nodes::text_overlay {

using namespace qvx::extension;

// Each row joins a shared text to a routine of the overlay base or the text-object layer, so a
// change to such a routine reaches the other nodes that use it.
inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &AddOverlayToEngine),
    Row(1, kRemoveFromEngine, &RemoveOverlayFromEngine),
    Row(2, kSetText, &SetObjectText),
    Row(3, kSetTransparency, &SetObjectTransparency),
    Row(4, kSetObjectWidth, &SetOverlayObjectWidth),
    Row(5, kSetObjectHeight, &SetOverlayObjectHeight),
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &IsOverlayInEngine),
});

// Expressions 0 to 3 follow actions 2 to 5 in the same order: action 3 sets the transparency,
// expression 1 reads it. ExpressionWrapper takes the getter as a template argument, so each row
// has its own instantiation.
inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    Row(0, kTextResult, kNodeText, &ExpressionWrapper<&ObjectText>),
    Row(1, kIntegerResult, kTransparency, &ExpressionWrapper<&ObjectTransparency>),
    Row(2, kIntegerResult, kObjWidth, &ExpressionWrapper<&OverlayObjectWidth>),
    Row(3, kIntegerResult, kObjHeight, &ExpressionWrapper<&OverlayObjectHeight>),
});

}  // namespace qvx::nodes::text_overlay
