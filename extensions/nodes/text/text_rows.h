// The actions, conditions and expressions of LumbrixTX, the 3D text node, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/pending_routines.h"
#include "framework/registration.h"
#include "framework/routines.h"
#include "nodes/node_entries.h"

namespace qvx::nodes::text {

using namespace qvx::extension;

inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &PendingAction),
    Row(1, kRemoveFromEngine, &PendingAction),
    Row(2, kSetParentNode, &PendingAction),
    Row(3, kSetXCoordinate, &PendingAction),
    Row(4, kSetYCoordinate, &PendingAction),
    Row(5, kSetZCoordinate, &PendingAction),
    Row(6, kSetXAngle, &PendingAction),
    Row(7, kSetYAngle, &PendingAction),
    Row(8, kSetZAngle, &PendingAction),
    Row(9, kSetXScale, &PendingAction),
    Row(10, kSetYScale, &PendingAction),
    Row(11, kSetZScale, &PendingAction),
    Row(12, kShow, &PendingAction),
    Row(13, kHide, &PendingAction),
    Row(14, kSetVisibility, &PendingAction),
    Row(15, kCullingBox, &PendingAction),
    Row(16, kCullingFrustumBox, &PendingAction),
    Row(17, kCullingFrustumSphere, &PendingAction),
    Row(18, kCullingOff, &PendingAction),
    Row(19, kSetCulling, &PendingAction),
    Row(20, kDebugDataOff, &PendingAction),
    Row(21, kDebugDataOn, &PendingAction),
    Row(22, kSetDebugData, &PendingAction),
    Row(23, kSetText, &PendingAction),
    Row(24, kSetTransparency, &PendingAction),
    Row(25, kCollisionsOn, &PendingAction),
    Row(26, kCollisionsOff, &PendingAction),
    Row(27, kSetCollisions, &PendingAction),
    Row(28, kSetCollisionXRadius, &PendingAction),
    Row(29, kSetCollisionYRadius, &PendingAction),
    Row(30, kSetCollisionZRadius, &PendingAction),
    Row(31, kSetCollisionXTranslation, &PendingAction),
    Row(32, kSetCollisionYTranslation, &PendingAction),
    Row(33, kSetCollisionZTranslation, &PendingAction),
    Row(34, kSetPosition, &PendingAction),
    Row(35, kSetRotation, &PendingAction),
    Row(36, kSetScale, &PendingAction),
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &PendingCondition),
    Row(1, kTestedCondition, kHasParentNode, &PendingCondition),
    Row(2, kTestedCondition, kComparesXPosition, &PendingCondition),
    Row(3, kTestedCondition, kComparesYPosition, &PendingCondition),
    Row(4, kTestedCondition, kComparesZPosition, &PendingCondition),
    Row(5, kTestedCondition, kIsVisible, &PendingCondition),
    Row(6, kTestedCondition, kIsDrawingDebugData, &PendingCondition),
    Row(7, kTestedCondition, kIsTrulyVisible, &PendingCondition),
    Row(8, kTestedCondition, kUsesCollisions, &PendingCondition),
    Row(9, kRaisedCondition, kHasCollided, &PendingCondition),
    Row(10, kRaisedCondition, kHasCollidedWithNode, &PendingCondition),
});

inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    Row(0, kIntegerResult, kParentNode, &PendingIntegerExpression),
    Row(1, kFloatResult, kXPosition, &PendingFloatExpression),
    Row(2, kFloatResult, kYPosition, &PendingFloatExpression),
    Row(3, kFloatResult, kZPosition, &PendingFloatExpression),
    Row(4, kFloatResult, kXRotation, &PendingFloatExpression),
    Row(5, kFloatResult, kYRotation, &PendingFloatExpression),
    Row(6, kFloatResult, kZRotation, &PendingFloatExpression),
    Row(7, kFloatResult, kXScale, &PendingFloatExpression),
    Row(8, kFloatResult, kYScale, &PendingFloatExpression),
    Row(9, kFloatResult, kZScale, &PendingFloatExpression),
    Row(10, kFloatResult, kAutoCull, &PendingFloatExpression),
    Row(11, kTextResult, kNodeText, &PendingTextExpression),
    Row(12, kIntegerResult, kTransparency, &PendingIntegerExpression),
    Row(13, kFloatResult, kAbsoluteXPosition, &PendingFloatExpression),
    Row(14, kFloatResult, kAbsoluteYPosition, &PendingFloatExpression),
    Row(15, kFloatResult, kAbsoluteZPosition, &PendingFloatExpression),
    Row(16, kFloatResult, kAbsoluteXRotation, &PendingFloatExpression),
    Row(17, kFloatResult, kAbsoluteYRotation, &PendingFloatExpression),
    Row(18, kFloatResult, kAbsoluteZRotation, &PendingFloatExpression),
    Row(19, kFloatResult, kAbsoluteXScale, &PendingFloatExpression),
    Row(20, kFloatResult, kAbsoluteYScale, &PendingFloatExpression),
    Row(21, kFloatResult, kAbsoluteZScale, &PendingFloatExpression),
    Row(22, kFloatResult, kCollisionXRadius, &PendingFloatExpression),
    Row(23, kFloatResult, kCollisionYRadius, &PendingFloatExpression),
    Row(24, kFloatResult, kCollisionZRadius, &PendingFloatExpression),
    Row(25, kFloatResult, kCollisionXTranslation, &PendingFloatExpression),
    Row(26, kFloatResult, kCollisionYTranslation, &PendingFloatExpression),
    Row(27, kFloatResult, kCollisionZTranslation, &PendingFloatExpression),
    Row(28, kFloatResult, kXCollisionIntersection, &PendingFloatExpression),
    Row(29, kFloatResult, kYCollisionIntersection, &PendingFloatExpression),
    Row(30, kFloatResult, kZCollisionIntersection, &PendingFloatExpression),
    Row(31, kIntegerResult, kFVLastCollision, &PendingIntegerExpression),
    Row(32, kFloatResult, kXCollisionLocation, &PendingFloatExpression),
    Row(33, kFloatResult, kYCollisionLocation, &PendingFloatExpression),
    Row(34, kFloatResult, kZCollisionLocation, &PendingFloatExpression),
});

}  // namespace qvx::nodes::text
