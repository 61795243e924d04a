// The actions, conditions and expressions of LumbrixSK, the sky node, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/pending_routines.h"
#include "framework/registration.h"
#include "framework/routines.h"
#include "nodes/node_entries.h"

namespace qvx::nodes::sky {

using namespace qvx::extension;

// Parameters that several entries share.
inline constexpr Parameter kFileNameParameter{kFileOrText, "Enter filename"};
inline constexpr Parameter kOverlayParameter{kNumber, "Enter Fixed Value of Overlay"};
inline constexpr ParameterList kSurfaceObjectImageParameters{
    {kNumber, "Enter Fixed Value of Surface object"}, {kNumber, "Enter Surface object's Image"}};

inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &PendingAction),
    Row(1, kRemoveFromEngine, &PendingAction),
    Row(2, kShow, &PendingAction),
    Row(3, kHide, &PendingAction),
    Row(4, kSetVisibility, &PendingAction),
    {5, 0, "Load Top Image from %0", {kFileNameParameter}, &PendingAction},
    {6, 0, "(Deprecated) Load Top Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {7, 0, "Load Top Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters, &PendingAction},
    {8, 0, "Load Bottom Image from %0", {kFileNameParameter}, &PendingAction},
    {9, 0, "(Deprecated) Load Bottom Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {10, 0, "Load Bottom Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters, &PendingAction},
    {11, 0, "Load Left Image from %0", {kFileNameParameter}, &PendingAction},
    {12, 0, "(Deprecated) Load Left Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {13, 0, "Load Left Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters, &PendingAction},
    {14, 0, "Load Right Image from %0", {kFileNameParameter}, &PendingAction},
    {15, 0, "(Deprecated) Load Right Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {16, 0, "Load Right Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters, &PendingAction},
    {17, 0, "Load Front Image from %0", {kFileNameParameter}, &PendingAction},
    {18, 0, "(Deprecated) Load Front Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {19, 0, "Load Front Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters, &PendingAction},
    {20, 0, "Load Back Image from %0", {kFileNameParameter}, &PendingAction},
    {21, 0, "(Deprecated) Load Back Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {22, 0, "Load Back Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters, &PendingAction},
    {23, 0, "Sky Type: Skybox", {}, &PendingAction},
    {24, 0, "Sky Type: Skydome", {}, &PendingAction},
    {25, 0, "Sky type: %0", {{kNumber, "Set sky type (0 = Skybox, 1 = Skydome)"}}, &PendingAction},
    {26, 0, "Load Skydome Image from %0", {kFileNameParameter}, &PendingAction},
    {27, 0, "(Deprecated) Load Skydome Image from Overlay %0", {kOverlayParameter}, &EmptyRoutine},
    {28, 0, "Load Skydome Image from Surface object %0 (image: %1)", kSurfaceObjectImageParameters, &PendingAction},
    {29, 0, "Set Skydome Horizontal Resolution to %0",
     {{kNumber, "Enter Horizontal Resolution (default: 16)"}}, &PendingAction},
    {30, 0, "Set Skydome Vertical Resolution to %0",
     {{kNumber, "Enter Vertical Resolution (default: 8)"}}, &PendingAction},
    {31, 0, "Set Skydome Texture Height percentage to %0",
     {{kNumber, "Enter Texture Height percentage (0.0 - 1.0, default: 0.9)"}}, &PendingAction},
    {32, 0, "Set Skydome Sphere percentage to %0",
     {{kNumber, "Enter Sphere percentage (0.0 - 1.0, default: 1.0)"}}, &PendingAction},
    Row(33, kSetXAngle, &PendingAction),
    Row(34, kSetYAngle, &PendingAction),
    Row(35, kSetZAngle, &PendingAction),
    Row(36, kSetEulerRotation, &PendingAction),
    Row(37, kSetXScale, &PendingAction),
    Row(38, kSetYScale, &PendingAction),
    Row(39, kSetZScale, &PendingAction),
    Row(40, kSetScale, &PendingAction),
    Row(41, kSetWorldRotation, &PendingAction),
    Row(42, kSetLocalRotation, &PendingAction),
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &PendingCondition),
    Row(1, kTestedCondition, kIsVisible, &PendingCondition),
    {2, kTestedCondition, "%o : Is a skybox", {}, &PendingCondition},
});

inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    {0, kIntegerResult, "DomeHorRes(", {}, &PendingIntegerExpression},
    {1, kIntegerResult, "DomeVerRes(", {}, &PendingIntegerExpression},
    {2, kFloatResult, "DomeTextureHPerc(", {}, &PendingFloatExpression},
    {3, kFloatResult, "DomeSpherePerc(", {}, &PendingFloatExpression},
    Row(4, kFloatResult, kXRotation, &PendingFloatExpression),
    Row(5, kFloatResult, kYRotation, &PendingFloatExpression),
    Row(6, kFloatResult, kZRotation, &PendingFloatExpression),
    Row(7, kFloatResult, kXScale, &PendingFloatExpression),
    Row(8, kFloatResult, kYScale, &PendingFloatExpression),
    Row(9, kFloatResult, kZScale, &PendingFloatExpression),
});

}  // namespace qvx::nodes::sky
