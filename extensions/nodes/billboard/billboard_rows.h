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
#include "nodes/node_rows.h"
#include "nodes/node_transform.h"

namespace qvx::nodes::billboard {

using namespace qvx::extension;
using B = BillboardRunData;

// The billboard has no rotation and no scale, and tells the engine of a
// coordinate or of its visibility only when it changes.
inline constexpr NodeActionForms kActionForms = {
    .setCoordinate = {&NodePositionX::SetWhenChanged, &NodePositionY::SetWhenChanged, &NodePositionZ::SetWhenChanged},
    .setAngle = {&EmptyRoutine, &EmptyRoutine, &EmptyRoutine},
    .setScale = {&EmptyRoutine, &EmptyRoutine, &EmptyRoutine},
    .setVisibility = &SetNodeVisibilityWhenChanged,
};

// The billboard's own rows begin at 23, behind those NodeBaseActions builds from kActionForms.
// Rows made with Row pair a shared text and parameter list with the billboard's number, while rows
// in braces spell everything out. Size and vertex routines are templates over a member pointer, so
// top and bottom, or width and height, differ only in the template argument. Rows 40 and 41 do
// nothing, like the per-axis rotation and scale forms, yet they stay in the table so that each
// holds its number.
inline constexpr auto kActions = FollowedBy(NodeBaseActions(kActionForms), std::to_array<ActionRow>({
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
}));

// Numbers 7 to 12 follow the base conditions. Rows 7 to 10 are flagged as tested: their routines
// work out the answer when asked, from the material, the visibility or the collision switch. Rows
// 11 and 12 are flagged as raised instead, which suits a collision that has to be reported when it
// happens. Flag and routine belong together, so changing one means checking the other.
inline constexpr auto kConditions = FollowedBy(NodeBaseConditions(), std::to_array<ConditionRow>({
    {7, kTestedCondition, "%o : Has loaded a material", {}, &HasBillboardMaterial},
    {8, kTestedCondition, "%o : Has loaded material: %0", {kMaterialFixedValueParameter}, &IsBillboardMaterial},
    Row(9, kTestedCondition, kIsTrulyVisible, &IsNodeTrulyVisible),
    Row(10, kTestedCondition, kUsesCollisions, &UsesCollisions),
    Row(11, kRaisedCondition, kHasCollided, &HasCollidedAsLastTested),
    Row(12, kRaisedCondition, kHasCollidedWithNode, &HasCollidedWithNodeAsLastTested),
}));

// Every angle and scale reads as 0.0, so a scale expression gives 0 here rather than the neutral
// 1, and multiplying by it yields 0. ZeroFloatExpression is declared QVX_STDCALL with the table's
// own signature, which is why it goes in bare, while routines such as BillboardSize have to pass
// through ExpressionWrapper.
inline constexpr NodeExpressionForms kExpressionForms = {
    .rotation = {&ZeroFloatExpression, &ZeroFloatExpression, &ZeroFloatExpression},
    .scale = {&ZeroFloatExpression, &ZeroFloatExpression, &ZeroFloatExpression},
};

// The result flag has to agree with what the routine returns. Width and Height are kFloatResult
// because BillboardSize ends in FloatResult; the colours and alphas are kIntegerResult because
// their routines return the stored number as a plain Word. With the wrong flag the runtime would
// take the bits of one kind for the other. Rows 21 to 26 are the absolute rotations and scales,
// answered by the same zero as the relative ones. Rows 33 to 38 use one template per axis for the
// collision point, so a new axis row needs only another template argument.
inline constexpr auto kExpressions = FollowedBy(NodeBaseExpressions(kExpressionForms), std::to_array<ExpressionRow>({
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
}));

}  // namespace qvx::nodes::billboard
