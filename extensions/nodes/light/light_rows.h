// The actions, conditions and expressions of LumbrixLI, the light node, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "nodes/light/light_routines.h"
#include "nodes/node_appearance.h"
#include "nodes/node_collisions.h"
#include "nodes/node_engine.h"
#include "nodes/node_entries.h"
#include "nodes/node_hierarchy.h"
#include "nodes/node_rows.h"
#include "nodes/node_transform.h"

namespace qvx::nodes::light {

using namespace qvx::extension;
using S = LightSettings;

// The light's rows follow the node base's and start at 23. Radius (26) and linear attenuation (34)
// have routines of their own because each rewrites the other's field; the remaining float settings
// share SetLightSetting and change one field. The order of actions therefore matters: constant
// attenuation 1.0 followed by radius 50 ends with constant 0 and linear 0.02, while the reverse
// order ends with constant 1.0 and linear 0.02. Rows 27 to 29 fix the type in the template
// argument, which must equal the value stored in the run data, and row 30 takes it as a number and
// checks it. The defaults in the prompts are only text; no routine here applies them.
inline constexpr auto kActions = FollowedBy(NodeBaseActions(), std::to_array<ActionRow>({
    {23, 0, "Set Ambient Colour to %0", {{kColour, "Pick colour..."}}, &SetLightColour<&S::ambient>},
    {24, 0, "Set Diffuse Colour to %0", {{kColour, "Pick colour..."}}, &SetLightColour<&S::diffuse>},
    {25, 0, "Set Specular Colour to %0", {{kColour, "Pick colour..."}}, &SetLightColour<&S::specular>},
    {26, 0, "Set Radius to %0", {{kNumber, "Enter Radius (default: 100.0)"}}, &SetLightRadius},
    {27, 0, "Light Type: Point", {}, &SetLightTypeTo<0>},
    {28, 0, "Light Type: Spot", {}, &SetLightTypeTo<1>},
    {29, 0, "Light Type: Directional", {}, &SetLightTypeTo<2>},
    {30, 0, "Light Type: %0", {{kNumber, "Set Light Type (0 = Point, 1 = Spot, 2 = Directional)"}}, &SetLightType},
    {31, 0, "Set Spotlight Inner Cone Angle to %0",
     {{kNumber, "Enter Inner Cone Angle (default: 0.0)"}}, &SetLightSetting<&S::innerConeAngle>},
    {32, 0, "Set Spotlight Outer Cone Angle to %0",
     {{kNumber, "Enter Outer Cone Angle (default: 45.0)"}}, &SetLightSetting<&S::outerConeAngle>},
    {33, 0, "Set Constant Attenuation to %0",
     {{kNumber, "Enter Constant Attenuation Factor (default: 1.0)"}}, &SetLightSetting<&S::constantAttenuation>},
    {34, 0, "Set Linear Attenuation to %0",
     {{kNumber, "Enter Linear Attenuation Factor (default: 0.0)"}}, &SetLightLinearAttenuation},
    {35, 0, "Set Quadratic Attenuation to %0",
     {{kNumber, "Enter Quadratic Attenuation Factor (default: 0.0)"}}, &SetLightSetting<&S::quadraticAttenuation>},
    {36, 0, "Set Falloff to %0", {{kNumber, "Enter Falloff (default: 2.0)"}}, &SetLightSetting<&S::falloff>},
    Row(37, kCollisionsOn, &UseCollisionsOn),
    Row(38, kCollisionsOff, &UseCollisionsOffKeepingResults),
    Row(39, kSetCollisions, &SetUseCollisionsKeepingResults),
    Row(40, kSetCollisionXRadius, &CollisionRadiusX::Set),
    Row(41, kSetCollisionYRadius, &CollisionRadiusY::Set),
    Row(42, kSetCollisionZRadius, &CollisionRadiusZ::Set),
    Row(43, kSetCollisionXTranslation, &CollisionTranslationX::Set),
    Row(44, kSetCollisionYTranslation, &CollisionTranslationY::Set),
    Row(45, kSetCollisionZTranslation, &CollisionTranslationZ::Set),
    Row(46, kSetPosition, &SetNodePosition),
    Row(47, kSetRotation, &SetNodeRotation),
    Row(48, kSetScale, &SetNodeScale),
}));

// The light adds no condition of its own kind: the rows pair shared node entries with shared node
// routines, and only the numbers belong to this table. The numbers 9 and 10 are written a second
// time as kCollidedCondition and kCollidedWithNodeCondition in light_plugin.cpp, which hands them
// to the node definition. Neither place is derived from the other, so inserting a row before them
// or renumbering them means changing both. These two rows are also the ones marked
// kRaisedCondition, while 7 and 8 are marked kTestedCondition; keep the mark with its row when
// rows move.
inline constexpr auto kConditions = FollowedBy(NodeBaseConditions(), std::to_array<ConditionRow>({
    Row(7, kTestedCondition, kIsTrulyVisible, &IsNodeTrulyVisible),
    Row(8, kTestedCondition, kUsesCollisions, &UsesCollisions),
    Row(9, kRaisedCondition, kHasCollided, &HasCollidedAsLastTested),
    Row(10, kRaisedCondition, kHasCollidedWithNode, &HasCollidedWithNodeAsLastTested),
}));

// The result flag must agree with how the routine returns its value. LightSetting goes through
// FloatResult and is listed with kFloatResult, while LightColour and LightType return a plain Word
// and are listed with kIntegerResult. These expressions read the run data as it stands, so they
// show the side effects of the setters: after a linear attenuation of 0.05, Radius( gives 20, and
// after a radius of 100, ConstantAttenuation( gives 0 and LinearAttenuation( gives 0.01. Numbers
// count separately from those of the actions: 26 is the radius action there and the absolute Y
// rotation here.
inline constexpr auto kExpressions = FollowedBy(NodeBaseExpressions(), std::to_array<ExpressionRow>({
    Row(10, kFloatResult, kAutoCull, &ExpressionWrapper<&NodeCulling>),
    {11, kIntegerResult, "AmbientColour(", {}, &ExpressionWrapper<&LightColour<&S::ambient>>},
    {12, kIntegerResult, "DiffuseColour(", {}, &ExpressionWrapper<&LightColour<&S::diffuse>>},
    {13, kIntegerResult, "SpecularColour(", {}, &ExpressionWrapper<&LightColour<&S::specular>>},
    {14, kFloatResult, "Radius(", {}, &ExpressionWrapper<&LightSetting<&S::radius>>},
    {15, kIntegerResult, "LightType(", {}, &ExpressionWrapper<&LightType>},
    {16, kFloatResult, "SpotInnerCAngle(", {}, &ExpressionWrapper<&LightSetting<&S::innerConeAngle>>},
    {17, kFloatResult, "SpotOuterCAngle(", {}, &ExpressionWrapper<&LightSetting<&S::outerConeAngle>>},
    {18, kFloatResult, "ConstantAttenuation(", {}, &ExpressionWrapper<&LightSetting<&S::constantAttenuation>>},
    {19, kFloatResult, "LinearAttenuation(", {}, &ExpressionWrapper<&LightSetting<&S::linearAttenuation>>},
    {20, kFloatResult, "QuadraticAttenuation(", {}, &ExpressionWrapper<&LightSetting<&S::quadraticAttenuation>>},
    {21, kFloatResult, "Falloff(", {}, &ExpressionWrapper<&LightSetting<&S::falloff>>},
    Row(22, kFloatResult, kAbsoluteXPosition, &ExpressionWrapper<&NodePositionX::AbsoluteValue>),
    Row(23, kFloatResult, kAbsoluteYPosition, &ExpressionWrapper<&NodePositionY::AbsoluteValue>),
    Row(24, kFloatResult, kAbsoluteZPosition, &ExpressionWrapper<&NodePositionZ::AbsoluteValue>),
    Row(25, kFloatResult, kAbsoluteXRotation, &ExpressionWrapper<&NodeRotationX::AbsoluteValue>),
    Row(26, kFloatResult, kAbsoluteYRotation, &ExpressionWrapper<&NodeRotationY::AbsoluteValue>),
    Row(27, kFloatResult, kAbsoluteZRotation, &ExpressionWrapper<&NodeRotationZ::AbsoluteValue>),
    Row(28, kFloatResult, kAbsoluteXScale, &ExpressionWrapper<&NodeScaleX::AbsoluteValue>),
    Row(29, kFloatResult, kAbsoluteYScale, &ExpressionWrapper<&NodeScaleY::AbsoluteValue>),
    Row(30, kFloatResult, kAbsoluteZScale, &ExpressionWrapper<&NodeScaleZ::AbsoluteValue>),
    Row(31, kFloatResult, kCollisionXRadius, &ExpressionWrapper<&CollisionRadiusX::Value>),
    Row(32, kFloatResult, kCollisionYRadius, &ExpressionWrapper<&CollisionRadiusY::Value>),
    Row(33, kFloatResult, kCollisionZRadius, &ExpressionWrapper<&CollisionRadiusZ::Value>),
    Row(34, kFloatResult, kCollisionXTranslation, &ExpressionWrapper<&CollisionTranslationX::Value>),
    Row(35, kFloatResult, kCollisionYTranslation, &ExpressionWrapper<&CollisionTranslationY::Value>),
    Row(36, kFloatResult, kCollisionZTranslation, &ExpressionWrapper<&CollisionTranslationZ::Value>),
    Row(37, kFloatResult, kXCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Intersection>),
    Row(38, kFloatResult, kYCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Intersection>),
    Row(39, kFloatResult, kZCollisionIntersection, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Intersection>),
    Row(40, kFloatResult, kXCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisX>::Location>),
    Row(41, kFloatResult, kYCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisY>::Location>),
    Row(42, kFloatResult, kZCollisionLocation, &ExpressionWrapper<&CollisionResultAxis<kAxisZ>::Location>),
    Row(43, kIntegerResult, kFVLastCollision, &ExpressionWrapper<&LastCollisionFixedValue>),
}));

}  // namespace qvx::nodes::light
