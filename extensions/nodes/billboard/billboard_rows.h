// The actions, conditions and expressions of LumbrixBI, the billboard node, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/pending_routines.h"
#include "framework/registration.h"
#include "framework/routines.h"
#include "nodes/node_entries.h"
#include "nodes/billboard/billboard_routines.h"

namespace qvx::nodes::billboard {

using namespace qvx::extension;

inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &PendingAction),
    Row(1, kRemoveFromEngine, &PendingAction),
    Row(2, kSetParentNode, &PendingAction),
    Row(3, kSetXCoordinate, &PendingAction),
    Row(4, kSetYCoordinate, &PendingAction),
    Row(5, kSetZCoordinate, &PendingAction),
    Row(6, kSetXAngle, &EmptyRoutine),
    Row(7, kSetYAngle, &EmptyRoutine),
    Row(8, kSetZAngle, &EmptyRoutine),
    Row(9, kSetXScale, &EmptyRoutine),
    Row(10, kSetYScale, &EmptyRoutine),
    Row(11, kSetZScale, &EmptyRoutine),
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
    {23, 0, "Load Material %0", {kMaterialFixedValueParameter}, &PendingAction},
    {24, 0, "Set Width to %0", {{kNumber, "Enter Width (decimal accepted)"}}, &PendingAction},
    {25, 0, "Set Height to %0", {{kNumber, "Enter Height (decimal accepted)"}}, &PendingAction},
    {26, 0, "Set Top Vertex Colour to %0", {{kColour, "Enter Colour"}}, &PendingAction},
    {27, 0, "Set Top Vertex Alpha Colour Component to %0",
     {{kNumber, "Enter Alpha Component (0 - 255)"}}, &PendingAction},
    {28, 0, "Set Bottom Vertex Colour to %0", {{kColour, "Enter Colour"}}, &PendingAction},
    {29, 0, "Set Bottom Vertex Alpha Colour Component to %0",
     {{kNumber, "Enter Alpha Component (0 - 255)"}}, &PendingAction},
    Row(30, kCollisionsOn, &PendingAction),
    Row(31, kCollisionsOff, &PendingAction),
    Row(32, kSetCollisions, &PendingAction),
    Row(33, kSetCollisionXRadius, &PendingAction),
    Row(34, kSetCollisionYRadius, &PendingAction),
    Row(35, kSetCollisionZRadius, &PendingAction),
    Row(36, kSetCollisionXTranslation, &PendingAction),
    Row(37, kSetCollisionYTranslation, &PendingAction),
    Row(38, kSetCollisionZTranslation, &PendingAction),
    Row(39, kSetPosition, &PendingAction),
    Row(40, kSetRotation, &EmptyRoutine),
    Row(41, kSetScale, &EmptyRoutine),
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &PendingCondition),
    Row(1, kTestedCondition, kHasParentNode, &PendingCondition),
    Row(2, kTestedCondition, kComparesXPosition, &PendingCondition),
    Row(3, kTestedCondition, kComparesYPosition, &PendingCondition),
    Row(4, kTestedCondition, kComparesZPosition, &PendingCondition),
    Row(5, kTestedCondition, kIsVisible, &PendingCondition),
    Row(6, kTestedCondition, kIsDrawingDebugData, &PendingCondition),
    {7, kTestedCondition, "%o : Has loaded a material", {}, &PendingCondition},
    {8, kTestedCondition, "%o : Has loaded material: %0", {kMaterialFixedValueParameter}, &PendingCondition},
    Row(9, kTestedCondition, kIsTrulyVisible, &PendingCondition),
    Row(10, kTestedCondition, kUsesCollisions, &PendingCondition),
    Row(11, kRaisedCondition, kHasCollided, &PendingCondition),
    Row(12, kRaisedCondition, kHasCollidedWithNode, &PendingCondition),
});

inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    Row(0, kIntegerResult, kParentNode, &PendingIntegerExpression),
    Row(1, kFloatResult, kXPosition, &PendingFloatExpression),
    Row(2, kFloatResult, kYPosition, &PendingFloatExpression),
    Row(3, kFloatResult, kZPosition, &PendingFloatExpression),
    Row(4, kFloatResult, kXRotation, &ZeroFloatExpression),
    Row(5, kFloatResult, kYRotation, &ZeroFloatExpression),
    Row(6, kFloatResult, kZRotation, &ZeroFloatExpression),
    Row(7, kFloatResult, kXScale, &ZeroFloatExpression),
    Row(8, kFloatResult, kYScale, &ZeroFloatExpression),
    Row(9, kFloatResult, kZScale, &ZeroFloatExpression),
    Row(10, kFloatResult, kAutoCull, &PendingFloatExpression),
    {11, kIntegerResult, "LoadedMaterial(", {}, &PendingIntegerExpression},
    {12, kFloatResult, "Width(", {}, &PendingFloatExpression},
    {13, kFloatResult, "Height(", {}, &PendingFloatExpression},
    {14, kIntegerResult, "TopVertexColour(", {}, &PendingIntegerExpression},
    {15, kIntegerResult, "TopVertexColourAlpha(", {}, &PendingIntegerExpression},
    {16, kIntegerResult, "BottomVertexColour(", {}, &PendingIntegerExpression},
    {17, kIntegerResult, "BottomVertexColourAlpha(", {}, &PendingIntegerExpression},
    Row(18, kFloatResult, kAbsoluteXPosition, &PendingFloatExpression),
    Row(19, kFloatResult, kAbsoluteYPosition, &PendingFloatExpression),
    Row(20, kFloatResult, kAbsoluteZPosition, &PendingFloatExpression),
    Row(21, kFloatResult, kAbsoluteXRotation, &ZeroFloatExpression),
    Row(22, kFloatResult, kAbsoluteYRotation, &ZeroFloatExpression),
    Row(23, kFloatResult, kAbsoluteZRotation, &ZeroFloatExpression),
    Row(24, kFloatResult, kAbsoluteXScale, &ZeroFloatExpression),
    Row(25, kFloatResult, kAbsoluteYScale, &ZeroFloatExpression),
    Row(26, kFloatResult, kAbsoluteZScale, &ZeroFloatExpression),
    Row(27, kFloatResult, kCollisionXRadius, &PendingFloatExpression),
    Row(28, kFloatResult, kCollisionYRadius, &PendingFloatExpression),
    Row(29, kFloatResult, kCollisionZRadius, &PendingFloatExpression),
    Row(30, kFloatResult, kCollisionXTranslation, &PendingFloatExpression),
    Row(31, kFloatResult, kCollisionYTranslation, &PendingFloatExpression),
    Row(32, kFloatResult, kCollisionZTranslation, &PendingFloatExpression),
    Row(33, kFloatResult, kXCollisionIntersection, &PendingFloatExpression),
    Row(34, kFloatResult, kYCollisionIntersection, &PendingFloatExpression),
    Row(35, kFloatResult, kZCollisionIntersection, &PendingFloatExpression),
    Row(36, kFloatResult, kXCollisionLocation, &PendingFloatExpression),
    Row(37, kFloatResult, kYCollisionLocation, &PendingFloatExpression),
    Row(38, kFloatResult, kZCollisionLocation, &PendingFloatExpression),
    Row(39, kIntegerResult, kFVLastCollision, &PendingIntegerExpression),
});

}  // namespace qvx::nodes::billboard
