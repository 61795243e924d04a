// The actions, conditions and expressions of LumbrixSK, the sky node, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "framework/routines.h"
#include "nodes/node_appearance.h"
#include "nodes/node_engine.h"
#include "nodes/node_entries.h"
#include "nodes/node_hierarchy.h"
#include "nodes/node_transform.h"
#include "nodes/sky/sky_routines.h"

namespace qvx::nodes::sky {

using namespace qvx::extension;
using D = DomeSettings;

// Parameters that several entries share.
inline constexpr Parameter kFileNameParameter{kFileOrText, "Enter filename"};
// Shared by the seven deprecated Overlay rows, one for each face and one for the dome. They are
// bound to EmptyRoutine instead of a LoadSkyFace routine, yet keep their number, their text and
// this one numeric parameter, so the %0 in the text still has a parameter behind it and the rows
// after them keep their places.
inline constexpr Parameter kOverlayParameter{kNumber, "Enter Fixed Value of Overlay"};
// The order follows the placeholders in the text: the first entry fills %0, the Surface object,
// and the second fills %1, the image within it. Swapping the two would still compile but would
// prompt for each value under the other's name. The seven rows that load from a Surface object all
// use this list, so a change here reaches every one of them.
inline constexpr ParameterList kSurfaceObjectImageParameters{
    {kNumber, "Enter Fixed Value of Surface object"}, {kNumber, "Enter Surface object's Image"}};

// Each of the six box faces takes three rows from 5 on, in Face order: file at 5 + 3 * face,
// overlay at 6 + 3 * face, Surface object at 7 + 3 * face. For kRight, which is 3, that gives 14,
// 15 and 16. The dome's image breaks the pattern, since the type rows hold 23 to 25, and sits at
// 26 to 28. The template argument alone picks the face or dome field, so a row copied with the
// wrong one compiles and changes another image or setting; only mixing an integer field with a
// float one is caught by the compiler.
inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &AddNodeToEngine),
    Row(1, kRemoveFromEngine, &RemoveNodeFromEngine),
    Row(2, kShow, &ShowNode),
    Row(3, kHide, &HideNode),
    Row(4, kSetVisibility, &SetNodeVisibility),
    {5, 0, "Load Top Image from %0", {kFileNameParameter}, &LoadSkyFaceFromFile<kTop>},
    {6, 0, "(Deprecated) Load Top Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {7, 0, "Load Top Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters,
     &LoadSkyFaceFromSurfaceObject<kTop>},
    {8, 0, "Load Bottom Image from %0", {kFileNameParameter}, &LoadSkyFaceFromFile<kBottom>},
    {9, 0, "(Deprecated) Load Bottom Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {10, 0, "Load Bottom Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters,
     &LoadSkyFaceFromSurfaceObject<kBottom>},
    {11, 0, "Load Left Image from %0", {kFileNameParameter}, &LoadSkyFaceFromFile<kLeft>},
    {12, 0, "(Deprecated) Load Left Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {13, 0, "Load Left Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters,
     &LoadSkyFaceFromSurfaceObject<kLeft>},
    {14, 0, "Load Right Image from %0", {kFileNameParameter}, &LoadSkyFaceFromFile<kRight>},
    {15, 0, "(Deprecated) Load Right Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {16, 0, "Load Right Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters,
     &LoadSkyFaceFromSurfaceObject<kRight>},
    {17, 0, "Load Front Image from %0", {kFileNameParameter}, &LoadSkyFaceFromFile<kFront>},
    {18, 0, "(Deprecated) Load Front Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {19, 0, "Load Front Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters,
     &LoadSkyFaceFromSurfaceObject<kFront>},
    {20, 0, "Load Back Image from %0", {kFileNameParameter}, &LoadSkyFaceFromFile<kBack>},
    {21, 0, "(Deprecated) Load Back Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {22, 0, "Load Back Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters,
     &LoadSkyFaceFromSurfaceObject<kBack>},
    {23, 0, "Sky Type: Skybox", {}, &SetSkyTypeTo<kSkybox>},
    {24, 0, "Sky Type: Skydome", {}, &SetSkyTypeTo<kSkydome>},
    {25, 0, "Sky type: %0", {{kNumber, "Set sky type (0 = Skybox, 1 = Skydome)"}}, &SetSkyType},
    {26, 0, "Load Skydome Image from %0", {kFileNameParameter}, &LoadSkyFaceFromFile<kDome>},
    {27, 0, "(Deprecated) Load Skydome Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {28, 0, "Load Skydome Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters,
     &LoadSkyFaceFromSurfaceObject<kDome>},
    {29, 0, "Set Skydome Horizontal Resolution to %0",
     {{kNumber, "Enter Horizontal Resolution (default: 16)"}}, &SetDomeResolution<&D::horizontalResolution>},
    {30, 0, "Set Skydome Vertical Resolution to %0",
     {{kNumber, "Enter Vertical Resolution (default: 8)"}}, &SetDomeResolution<&D::verticalResolution>},
    {31, 0, "Set Skydome Texture Height percentage to %0",
     {{kNumber, "Enter Texture Height percentage (0.0 - 1.0, default: 0.9)"}}, &SetDomeFraction<&D::textureHeight>},
    {32, 0, "Set Skydome Sphere percentage to %0",
     {{kNumber, "Enter Sphere percentage (0.0 - 1.0, default: 1.0)"}}, &SetDomeFraction<&D::sphere>},
    Row(33, kSetXAngle, &NodeRotationX::Set),
    Row(34, kSetYAngle, &NodeRotationY::Set),
    Row(35, kSetZAngle, &NodeRotationZ::Set),
    Row(36, kSetEulerRotation, &SetNodeRotation),
    Row(37, kSetXScale, &NodeScaleX::Set),
    Row(38, kSetYScale, &NodeScaleY::Set),
    Row(39, kSetZScale, &NodeScaleZ::Set),
    Row(40, kSetScale, &SetNodeScale),
    Row(41, kSetWorldRotation, &RotateSkyInWorld),
    Row(42, kSetLocalRotation, &RotateSkyLocally),
});

// A sky shares only the engine and visibility conditions with other nodes, because SkyLayout
// leaves its collision, culling and parent fields empty and a row about them would have nothing to
// read. There is no row that asks for a skydome; row 2 asks about the skybox only.
inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &IsNodeInEngine),
    Row(1, kTestedCondition, kIsVisible, &IsNodeVisible),
    {2, kTestedCondition, "%o : Is a skybox", {}, &IsSkybox},
});

// The result flag must agree with how the accessor hands back its value. DomeResolution returns
// the stored integer as the Word itself, so 16 comes back as 16, while DomeFraction passes its
// float through FloatResult and needs kFloatResult. Both are plain functions of an object and a
// Word without QVX_STDCALL, which is why they are registered through ExpressionWrapper. They read
// the run data, so they answer without an engine and show the value as stored: after an action
// sets a resolution of -5 the expression gives 0. The dome's radius has no row.
inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    {0, kIntegerResult, "DomeHorRes(", {}, &ExpressionWrapper<&DomeResolution<&D::horizontalResolution>>},
    {1, kIntegerResult, "DomeVerRes(", {}, &ExpressionWrapper<&DomeResolution<&D::verticalResolution>>},
    {2, kFloatResult, "DomeTextureHPerc(", {}, &ExpressionWrapper<&DomeFraction<&D::textureHeight>>},
    {3, kFloatResult, "DomeSpherePerc(", {}, &ExpressionWrapper<&DomeFraction<&D::sphere>>},
    Row(4, kFloatResult, kXRotation, &ExpressionWrapper<&NodeRotationX::Value>),
    Row(5, kFloatResult, kYRotation, &ExpressionWrapper<&NodeRotationY::Value>),
    Row(6, kFloatResult, kZRotation, &ExpressionWrapper<&NodeRotationZ::Value>),
    Row(7, kFloatResult, kXScale, &ExpressionWrapper<&NodeScaleX::Value>),
    Row(8, kFloatResult, kYScale, &ExpressionWrapper<&NodeScaleY::Value>),
    Row(9, kFloatResult, kZScale, &ExpressionWrapper<&NodeScaleZ::Value>),
});

}  // namespace qvx::nodes::sky
