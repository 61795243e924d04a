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
#include "nodes/node_rows.h"
#include "nodes/node_transform.h"
#include "nodes/text_object.h"

namespace qvx::nodes::text {

using namespace qvx::extension;

// "Set visibility to %0" never sends the request of -1.
inline constexpr auto kActions =
    FollowedBy(NodeBaseActions({.setVisibility = &SetNodeVisibilityShowingOnly}), std::to_array<ActionRow>({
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
}));

// The node base's conditions come first and the text's own carry on from 7. Rows 7 and 8 are
// marked as tested, 9 and 10 as raised. The numbers of the raised pair are held a second time in
// text_plugin.cpp, where kCollidedCondition is 9 and kCollidedWithNodeCondition is 10, and both go
// into kNode. The two places must change together: if a new row took number 9 here, the collision
// rows would move to 10 and 11 while kNode still named 9 and 10.
inline constexpr auto kConditions = FollowedBy(NodeBaseConditions(), std::to_array<ConditionRow>({
    Row(7, kTestedCondition, kIsTrulyVisible, &IsNodeTrulyVisible),
    Row(8, kTestedCondition, kUsesCollisions, &UsesCollisions),
    Row(9, kRaisedCondition, kHasCollided, &HasCollidedAsLastTested),
    Row(10, kRaisedCondition, kHasCollidedWithNode, &HasCollidedWithNodeAsLastTested),
}));

// Expression numbers are counted apart from action numbers: 23 sets the text as an action but
// reads the collision Y radius here. The result flag of a row has to suit what its routine hands
// back: ObjectText gives a kept text, ObjectTransparency the stored byte as a plain integer.
// Setting a transparency of 300 through action 24 therefore reads back as 255 from expression 12,
// since the setter clamps before it stores. From 13 on the rows run in X, Y, Z triples, broken
// only by the single fixed value at 31, so the collision locations start at 32.
inline constexpr auto kExpressions = FollowedBy(NodeBaseExpressions(), std::to_array<ExpressionRow>({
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
}));

}  // namespace qvx::nodes::text
