// The actions, conditions and expressions of LumbrixTX, the 3D text node, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "nodes/node_appearance.h"
#include "nodes/node_collisions.h"
#include "nodes/node_engine.h"
#include "nodes/node_entries.h"
#include "nodes/node_hierarchy.h"
#include "nodes/node_transform.h"
#include "nodes/text_object.h"

namespace qvx::nodes::text {

using namespace qvx::extension;

inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &AddNodeToEngine),
    Row(1, kRemoveFromEngine, &RemoveNodeFromEngine),
    Row(2, kSetParentNode, &SetNodeParent),
    Row(3, kSetXCoordinate, &NodePositionX::Set),
    Row(4, kSetYCoordinate, &NodePositionY::Set),
    Row(5, kSetZCoordinate, &NodePositionZ::Set),
    Row(6, kSetXAngle, &NodeRotationX::Set),
    Row(7, kSetYAngle, &NodeRotationY::Set),
    Row(8, kSetZAngle, &NodeRotationZ::Set),
    Row(9, kSetXScale, &NodeScaleX::Set),
    Row(10, kSetYScale, &NodeScaleY::Set),
    Row(11, kSetZScale, &NodeScaleZ::Set),
    Row(12, kShow, &ShowNode),
    Row(13, kHide, &HideNode),
    Row(14, kSetVisibility, &SetNodeVisibilityShowingOnly),
    Row(15, kCullingBox, &SetNodeCullingTo<1>),
    Row(16, kCullingFrustumBox, &SetNodeCullingTo<2>),
    Row(17, kCullingFrustumSphere, &SetNodeCullingTo<3>),
    Row(18, kCullingOff, &SetNodeCullingTo<0>),
    Row(19, kSetCulling, &SetNodeCulling),
    Row(20, kDebugDataOff, &DrawNodeDebugDataOff),
    Row(21, kDebugDataOn, &DrawNodeDebugDataOn),
    Row(22, kSetDebugData, &SetNodeDebugData),
    Row(23, kSetText, &SetObjectText),
    Row(24, kSetTransparency, &SetObjectTransparency),
    Row(25, kCollisionsOn, &UseCollisionsOn),
    Row(26, kCollisionsOff, &UseCollisionsOffKeepingResults),
    Row(27, kSetCollisions, &SetUseCollisionsKeepingResults),
    Row(28, kSetCollisionXRadius, &CollisionRadiusX::Set),
    Row(29, kSetCollisionYRadius, &CollisionRadiusY::Set),
    Row(30, kSetCollisionZRadius, &CollisionRadiusZ::Set),
    Row(31, kSetCollisionXTranslation, &CollisionTranslationX::Set),
    Row(32, kSetCollisionYTranslation, &CollisionTranslationY::Set),
    Row(33, kSetCollisionZTranslation, &CollisionTranslationZ::Set),
    Row(34, kSetPosition, &SetNodePosition),
    Row(35, kSetRotation, &SetNodeRotation),
    Row(36, kSetScale, &SetNodeScale),
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &IsNodeInEngine),
    Row(1, kTestedCondition, kHasParentNode, &HasNodeParent),
    Row(2, kTestedCondition, kComparesXPosition, &NodePositionX::Compare),
    Row(3, kTestedCondition, kComparesYPosition, &NodePositionY::Compare),
    Row(4, kTestedCondition, kComparesZPosition, &NodePositionZ::Compare),
    Row(5, kTestedCondition, kIsVisible, &IsNodeVisible),
    Row(6, kTestedCondition, kIsDrawingDebugData, &IsNodeDrawingDebugData),
    Row(7, kTestedCondition, kIsTrulyVisible, &IsNodeTrulyVisible),
    Row(8, kTestedCondition, kUsesCollisions, &UsesCollisions),
    Row(9, kRaisedCondition, kHasCollided, &HasCollidedAsLastTested),
    Row(10, kRaisedCondition, kHasCollidedWithNode, &HasCollidedWithNodeAsLastTested),
});

inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    Row(0, kIntegerResult, kParentNode, &ExpressionWrapper<&NodeParent>),
    Row(1, kFloatResult, kXPosition, &ExpressionWrapper<&NodePositionX::Value>),
    Row(2, kFloatResult, kYPosition, &ExpressionWrapper<&NodePositionY::Value>),
    Row(3, kFloatResult, kZPosition, &ExpressionWrapper<&NodePositionZ::Value>),
    Row(4, kFloatResult, kXRotation, &ExpressionWrapper<&NodeRotationX::Value>),
    Row(5, kFloatResult, kYRotation, &ExpressionWrapper<&NodeRotationY::Value>),
    Row(6, kFloatResult, kZRotation, &ExpressionWrapper<&NodeRotationZ::Value>),
    Row(7, kFloatResult, kXScale, &ExpressionWrapper<&NodeScaleX::Value>),
    Row(8, kFloatResult, kYScale, &ExpressionWrapper<&NodeScaleY::Value>),
    Row(9, kFloatResult, kZScale, &ExpressionWrapper<&NodeScaleZ::Value>),
    Row(10, kFloatResult, kAutoCull, &ExpressionWrapper<&NodeCulling>),
    Row(11, kTextResult, kNodeText, &ExpressionWrapper<&ObjectText>),
    Row(12, kIntegerResult, kTransparency, &ExpressionWrapper<&ObjectTransparency>),
    Row(13, kFloatResult, kAbsoluteXPosition, &ExpressionWrapper<&NodePositionX::AbsoluteValue>),
    Row(14, kFloatResult, kAbsoluteYPosition, &ExpressionWrapper<&NodePositionY::AbsoluteValue>),
    Row(15, kFloatResult, kAbsoluteZPosition, &ExpressionWrapper<&NodePositionZ::AbsoluteValue>),
    Row(16, kFloatResult, kAbsoluteXRotation, &ExpressionWrapper<&NodeRotationX::AbsoluteValue>),
    Row(17, kFloatResult, kAbsoluteYRotation, &ExpressionWrapper<&NodeRotationY::AbsoluteValue>),
    Row(18, kFloatResult, kAbsoluteZRotation, &ExpressionWrapper<&NodeRotationZ::AbsoluteValue>),
    Row(19, kFloatResult, kAbsoluteXScale, &ExpressionWrapper<&NodeScaleX::AbsoluteValue>),
    Row(20, kFloatResult, kAbsoluteYScale, &ExpressionWrapper<&NodeScaleY::AbsoluteValue>),
    Row(21, kFloatResult, kAbsoluteZScale, &ExpressionWrapper<&NodeScaleZ::AbsoluteValue>),
    Row(22, kFloatResult, kCollisionXRadius, &ExpressionWrapper<&CollisionRadiusX::Value>),
    Row(23, kFloatResult, kCollisionYRadius, &ExpressionWrapper<&CollisionRadiusY::Value>),
    Row(24, kFloatResult, kCollisionZRadius, &ExpressionWrapper<&CollisionRadiusZ::Value>),
    Row(25, kFloatResult, kCollisionXTranslation, &ExpressionWrapper<&CollisionTranslationX::Value>),
    Row(26, kFloatResult, kCollisionYTranslation, &ExpressionWrapper<&CollisionTranslationY::Value>),
    Row(27, kFloatResult, kCollisionZTranslation, &ExpressionWrapper<&CollisionTranslationZ::Value>),
    Row(28, kFloatResult, kXCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Intersection>),
    Row(29, kFloatResult, kYCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Intersection>),
    Row(30, kFloatResult, kZCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Intersection>),
    Row(31, kIntegerResult, kFVLastCollision, &ExpressionWrapper<&LastCollisionFixedValue>),
    Row(32, kFloatResult, kXCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Location>),
    Row(33, kFloatResult, kYCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Location>),
    Row(34, kFloatResult, kZCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Location>),
});

}  // namespace qvx::nodes::text
