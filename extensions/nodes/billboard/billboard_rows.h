// The actions, conditions and expressions of LumbrixBI, the billboard node, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "framework/routines.h"
#include "nodes/billboard/billboard_routines.h"
#include "nodes/node_appearance.h"
#include "nodes/node_collisions.h"
#include "nodes/node_engine.h"
#include "nodes/node_entries.h"
#include "nodes/node_hierarchy.h"
#include "nodes/node_transform.h"

namespace qvx::nodes::billboard {

using namespace qvx::extension;
using B = BillboardRunData;

inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &AddNodeToEngine),
    Row(1, kRemoveFromEngine, &RemoveNodeFromEngine),
    Row(2, kSetParentNode, &SetNodeParent),
    Row(3, kSetXCoordinate, &NodePositionX::SetWhenChanged),
    Row(4, kSetYCoordinate, &NodePositionY::SetWhenChanged),
    Row(5, kSetZCoordinate, &NodePositionZ::SetWhenChanged),
    Row(6, kSetXAngle, &EmptyRoutine),
    Row(7, kSetYAngle, &EmptyRoutine),
    Row(8, kSetZAngle, &EmptyRoutine),
    Row(9, kSetXScale, &EmptyRoutine),
    Row(10, kSetYScale, &EmptyRoutine),
    Row(11, kSetZScale, &EmptyRoutine),
    Row(12, kShow, &ShowNode),
    Row(13, kHide, &HideNode),
    Row(14, kSetVisibility, &SetNodeVisibilityWhenChanged),
    Row(15, kCullingBox, &SetNodeCullingTo<1>),
    Row(16, kCullingFrustumBox, &SetNodeCullingTo<2>),
    Row(17, kCullingFrustumSphere, &SetNodeCullingTo<3>),
    Row(18, kCullingOff, &SetNodeCullingTo<0>),
    Row(19, kSetCulling, &SetNodeCulling),
    Row(20, kDebugDataOff, &DrawNodeDebugDataOff),
    Row(21, kDebugDataOn, &DrawNodeDebugDataOn),
    Row(22, kSetDebugData, &SetNodeDebugData),
    {23, 0, "Load Material %0", {kMaterialFixedValueParameter}, &LoadBillboardMaterial},
    {24, 0, "Set Width to %0", {{kNumber, "Enter Width (decimal accepted)"}}, &SetBillboardSize<&B::width>},
    {25, 0, "Set Height to %0", {{kNumber, "Enter Height (decimal accepted)"}}, &SetBillboardSize<&B::height>},
    {26, 0, "Set Top Vertex Colour to %0", {{kColour, "Enter Colour"}}, &SetBillboardVertexColour<&B::top>},
    {27, 0, "Set Top Vertex Alpha Colour Component to %0",
     {{kNumber, "Enter Alpha Component (0 - 255)"}}, &SetBillboardVertexAlpha<&B::top>},
    {28, 0, "Set Bottom Vertex Colour to %0", {{kColour, "Enter Colour"}}, &SetBillboardVertexColour<&B::bottom>},
    {29, 0, "Set Bottom Vertex Alpha Colour Component to %0",
     {{kNumber, "Enter Alpha Component (0 - 255)"}}, &SetBillboardVertexAlpha<&B::bottom>},
    Row(30, kCollisionsOn, &UseCollisionsOn),
    Row(31, kCollisionsOff, &UseCollisionsOffKeepingResults),
    Row(32, kSetCollisions, &SetUseCollisionsKeepingResults),
    Row(33, kSetCollisionXRadius, &CollisionRadiusX::Set),
    Row(34, kSetCollisionYRadius, &CollisionRadiusY::Set),
    Row(35, kSetCollisionZRadius, &CollisionRadiusZ::Set),
    Row(36, kSetCollisionXTranslation, &CollisionTranslationX::Set),
    Row(37, kSetCollisionYTranslation, &CollisionTranslationY::Set),
    Row(38, kSetCollisionZTranslation, &CollisionTranslationZ::Set),
    Row(39, kSetPosition, &SetNodePositionWhenChanged),
    Row(40, kSetRotation, &EmptyRoutine),
    Row(41, kSetScale, &EmptyRoutine),
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &IsNodeInEngine),
    Row(1, kTestedCondition, kHasParentNode, &HasNodeParent),
    Row(2, kTestedCondition, kComparesXPosition, &NodePositionX::Compare),
    Row(3, kTestedCondition, kComparesYPosition, &NodePositionY::Compare),
    Row(4, kTestedCondition, kComparesZPosition, &NodePositionZ::Compare),
    Row(5, kTestedCondition, kIsVisible, &IsNodeVisible),
    Row(6, kTestedCondition, kIsDrawingDebugData, &IsNodeDrawingDebugData),
    {7, kTestedCondition, "%o : Has loaded a material", {}, &HasBillboardMaterial},
    {8, kTestedCondition, "%o : Has loaded material: %0", {kMaterialFixedValueParameter}, &IsBillboardMaterial},
    Row(9, kTestedCondition, kIsTrulyVisible, &IsNodeTrulyVisible),
    Row(10, kTestedCondition, kUsesCollisions, &UsesCollisions),
    Row(11, kRaisedCondition, kHasCollided, &HasCollidedAsLastTested),
    Row(12, kRaisedCondition, kHasCollidedWithNode, &HasCollidedWithNodeAsLastTested),
});

inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    Row(0, kIntegerResult, kParentNode, &ExpressionWrapper<&NodeParent>),
    Row(1, kFloatResult, kXPosition, &ExpressionWrapper<&NodePositionX::Value>),
    Row(2, kFloatResult, kYPosition, &ExpressionWrapper<&NodePositionY::Value>),
    Row(3, kFloatResult, kZPosition, &ExpressionWrapper<&NodePositionZ::Value>),
    Row(4, kFloatResult, kXRotation, &ZeroFloatExpression),
    Row(5, kFloatResult, kYRotation, &ZeroFloatExpression),
    Row(6, kFloatResult, kZRotation, &ZeroFloatExpression),
    Row(7, kFloatResult, kXScale, &ZeroFloatExpression),
    Row(8, kFloatResult, kYScale, &ZeroFloatExpression),
    Row(9, kFloatResult, kZScale, &ZeroFloatExpression),
    Row(10, kFloatResult, kAutoCull, &ExpressionWrapper<&NodeCulling>),
    {11, kIntegerResult, "LoadedMaterial(", {}, &ExpressionWrapper<&BillboardMaterial>},
    {12, kFloatResult, "Width(", {}, &ExpressionWrapper<&BillboardSize<&B::width>>},
    {13, kFloatResult, "Height(", {}, &ExpressionWrapper<&BillboardSize<&B::height>>},
    {14, kIntegerResult, "TopVertexColour(", {}, &ExpressionWrapper<&BillboardVertexColour<&B::top>>},
    {15, kIntegerResult, "TopVertexColourAlpha(", {}, &ExpressionWrapper<&BillboardVertexAlpha<&B::top>>},
    {16, kIntegerResult, "BottomVertexColour(", {}, &ExpressionWrapper<&BillboardVertexColour<&B::bottom>>},
    {17, kIntegerResult, "BottomVertexColourAlpha(", {}, &ExpressionWrapper<&BillboardVertexAlpha<&B::bottom>>},
    Row(18, kFloatResult, kAbsoluteXPosition, &ExpressionWrapper<&NodePositionX::AbsoluteValue>),
    Row(19, kFloatResult, kAbsoluteYPosition, &ExpressionWrapper<&NodePositionY::AbsoluteValue>),
    Row(20, kFloatResult, kAbsoluteZPosition, &ExpressionWrapper<&NodePositionZ::AbsoluteValue>),
    Row(21, kFloatResult, kAbsoluteXRotation, &ZeroFloatExpression),
    Row(22, kFloatResult, kAbsoluteYRotation, &ZeroFloatExpression),
    Row(23, kFloatResult, kAbsoluteZRotation, &ZeroFloatExpression),
    Row(24, kFloatResult, kAbsoluteXScale, &ZeroFloatExpression),
    Row(25, kFloatResult, kAbsoluteYScale, &ZeroFloatExpression),
    Row(26, kFloatResult, kAbsoluteZScale, &ZeroFloatExpression),
    Row(27, kFloatResult, kCollisionXRadius, &ExpressionWrapper<&CollisionRadiusX::Value>),
    Row(28, kFloatResult, kCollisionYRadius, &ExpressionWrapper<&CollisionRadiusY::Value>),
    Row(29, kFloatResult, kCollisionZRadius, &ExpressionWrapper<&CollisionRadiusZ::Value>),
    Row(30, kFloatResult, kCollisionXTranslation, &ExpressionWrapper<&CollisionTranslationX::Value>),
    Row(31, kFloatResult, kCollisionYTranslation, &ExpressionWrapper<&CollisionTranslationY::Value>),
    Row(32, kFloatResult, kCollisionZTranslation, &ExpressionWrapper<&CollisionTranslationZ::Value>),
    Row(33, kFloatResult, kXCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Intersection>),
    Row(34, kFloatResult, kYCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Intersection>),
    Row(35, kFloatResult, kZCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Intersection>),
    Row(36, kFloatResult, kXCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Location>),
    Row(37, kFloatResult, kYCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Location>),
    Row(38, kFloatResult, kZCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Location>),
    Row(39, kIntegerResult, kFVLastCollision, &ExpressionWrapper<&LastCollisionFixedValue>),
});

}  // namespace qvx::nodes::billboard
