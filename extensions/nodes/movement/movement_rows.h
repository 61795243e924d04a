// The actions, conditions and expressions of LumbrixMO, the node movement object, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "nodes/movement/first_person_camera.h"
#include "nodes/movement/mouse_cursor.h"
#include "nodes/movement/node_movements.h"
#include "nodes/node_entries.h"

namespace qvx::nodes::movement {

using namespace qvx::extension;

// Parameters that several entries share.
inline constexpr Parameter kNodeParameter{kNumber, "Enter an Lumbrix Node's Fixed Value"};
// The place of this entry differs between rows: the move actions have it last, the collision
// action second. It must stand where the routine reads it, since the routine takes its parameters
// one after another. A value that names no engine makes EngineByFixedValue return null, and the
// move or collision is then dropped.
inline constexpr Parameter kEngineParameter{kNumber, "Select Lumbrix Engine Fixed Value"};
// At 100 a path advances 12.5 scene units per frame. Actions 0, 1, 2 and 4 raise a negative speed
// to 0, while action 3 keeps it and so moves the node against its vector.
inline constexpr Parameter kSpeedParameter{kNumber, "Enter speed (decimal accepted)"};
// Action 8 uses these ten as %0 to %9. Action 12 appends five of its own with Then, which become
// %A to %E, so an entry added or removed here shifts the placeholders of both actions.
inline constexpr ParameterList kCameraStepParameters{
    {kNumber, "Enter an Lumbrix Camera Node's Fixed Value"},
    kEngineParameter,
    {kNumber, "Enter Old XMouse Coordinate"},
    {kNumber, "Enter Old YMouse Coordinate"},
    {kNumber, "Enter New XMouse Coordinate"},
    {kNumber, "Enter New YMouse Coordinate"},
    {kNumber, "Enter Rotation speed (decimal accepted)"},
    {kNumber, "Enter Movement speed (decimal accepted)"},
    {kNumber, "Enter Strafing speed (decimal accepted)"},
    {kNumber, "Enter Vertical movement (1 = On, 0 = Off)"}};
// Point A comes before point B because the routines read three numbers for each in that order.
// DistanceBetween gives the same result with the points exchanged, but the angle expressions use A
// minus B, so an exchange there turns the angle by 180 degrees.
inline constexpr ParameterList kPointArguments{
    {kNumberArgument, "Point A X"},
    {kNumberArgument, "Point A Y"},
    {kNumberArgument, "Point A Z"},
    {kNumberArgument, "Point B X"},
    {kNumberArgument, "Point B Y"},
    {kNumberArgument, "Point B Z"}};
// The same ten values in the same order as kCameraStepParameters, but as expression arguments.
// Expressions 3 to 8 share the list, so each of them asks for the full camera step although it
// returns a single number of it.
inline constexpr ParameterList kFirstPersonArguments{
    {kNumberArgument, "Camera's FV"},
    {kNumberArgument, "Engine's FV"},
    {kNumberArgument, "Old XMouse"},
    {kNumberArgument, "Old YMouse"},
    {kNumberArgument, "New XMouse"},
    {kNumberArgument, "New YMouse"},
    {kNumberArgument, "Rotation speed (float)"},
    {kNumberArgument, "Movement speed (float)"},
    {kNumberArgument, "Strafing speed (float)"},
    {kNumberArgument, "Vertical movement (1 = On, 0 = Off)"}};
// The camera comes first and the engine second, the same pair that condition 3 takes as
// parameters. The three falling velocity expressions differ only in the axis given to their
// template.
inline constexpr ParameterList kFallArguments{
    {kNumberArgument, "Camera's FV"},
    {kNumberArgument, "Engine's FV"}};

// Each number equals the row's place in the array, so a new action belongs at the end. The
// parameters stand in the order in which the routine reads them, and %0, %1 and so on in the text
// follow that order, with letters after %9. Actions 0, 2 and 3 can share MoveNode because all
// three have the layout node, three numbers, speed, engine. Action 1 has a text in second place
// and therefore needs a routine of its own.
inline constexpr auto kActions = std::to_array<ActionRow>({
    {0, 0, "Move a Node: %0 to x:%1, y:%2, z:%3, speed: %4, in %5",
     {kNodeParameter, kXCoordinateParameter, kYCoordinateParameter, kZCoordinateParameter, kSpeedParameter,
      kEngineParameter}, &MoveNode<&StartPointMove>},
    {1, 0, "Move a Node: %0 with waypoints: %1, to x:%2, y:%3, z:%4, speed: %5, in %6",
     {kNodeParameter, {kText, "Enter waypoints (eg. x,y,z|x,y,z etc. decimal accepted)"}, kXCoordinateParameter,
      kYCoordinateParameter, kZCoordinateParameter, kSpeedParameter, kEngineParameter}, &MoveNodeAlongWaypoints},
    {2, 0, "Move a Node: %0 in direction: pitch:%1, yaw:%2, roll: %3 speed: %4, in %5",
     {kNodeParameter, {kNumber, "Enter X/Pitch Angle in degrees (decimal accepted)"},
      {kNumber, "Enter Y/Yaw Angle in degrees (decimal accepted)"},
      {kNumber, "Enter Z/Roll Angle in degrees (decimal accepted)"}, kSpeedParameter, kEngineParameter},
     &MoveNode<&StartAngleDirectionMove>},
    {3, 0, "Move a Node: %0 in the direction of: x:%1, y:%2, z:%3, speed: %4, in %5",
     {kNodeParameter, kXCoordinateParameter, kYCoordinateParameter, kZCoordinateParameter, kSpeedParameter,
      kEngineParameter}, &MoveNode<&StartVectorDirectionMove>},
    {4, 0, "Set Node: %0's Movement speed to %1", {kNodeParameter, kSpeedParameter}, &SetNodeMovementSpeed},
    {5, 0, "Pause Node: %0's Movement", {kNodeParameter}, &PauseNodeMovement},
    {6, 0, "Resume Node: %0's Movement", {kNodeParameter}, &ResumeNodeMovement},
    {7, 0, "Stop Node: %0's Movement", {kNodeParameter}, &StopNodeMovement},
    {8, 0, "Move FPS Camera Node: %0, within %1, from: %2, %3, to: %4, %5, speeds: %6, %7, %8, vertical (%9)",
     kCameraStepParameters, &MoveFirstPersonCamera},
    {9, 0, "Set Mouse X Position: %0", {{kNumber, "Enter X Coordinate (screen coordinate)"}},
     &SetMousePosition<CursorAxis::kX>},
    {10, 0, "Set Mouse Y Position: %0", {{kNumber, "Enter Y Coordinate (screen coordinate)"}},
     &SetMousePosition<CursorAxis::kY>},
    {11, 0, "Handle a Node's Collision: %0, within %1 at: x:%2, y:%3, z:%4",
     {kNodeParameter, kEngineParameter, {kNumber, "Enter Lumbrix Node's Collision X Coordinate (decimal accepted)"},
      {kNumber, "Enter Lumbrix Node's Collision Y Coordinate (decimal accepted)"},
      {kNumber, "Enter Lumbrix Node's Collision Z Coordinate (decimal accepted)"}}, &HandleNodeCollisionAt},
    {12, 0,
     "Move FPS Camera Node with gravity: %0, within %1, from: %2, %3, to: %4, %5, speeds: %6, %7, %8, vertical (%9), "
     "jumping (%A, speed: %B) with gravity: %C, %D, %E",
     kCameraStepParameters.Then({{kNumber, "Enter Jumping movement (1 = On, 0 = Off)"},
                                 {kNumber, "Enter Jumping speed (decimal accepted)"},
                                 {kNumber, "Enter Gravity X Velocity (decimal accepted)"},
                                 {kNumber, "Enter Gravity Y Velocity (decimal accepted)"},
                                 {kNumber, "Enter Gravity Z Velocity (decimal accepted)"}}),
     &MoveFirstPersonCameraWithGravity},
});

// Conditions 0, 1 and 3 are tested, while 2 is raised. The routine of 2 looks for a record of the
// given node with progress 1. CompletePath raises the arrival before it removes the record, so an
// event on this condition can still tell which node has arrived.
inline constexpr auto kConditions = std::to_array<ConditionRow>({
    {0, kTestedCondition, "%o : Node: %0 has a Movement", {kNodeParameter}, &HasNodeMovement},
    {1, kTestedCondition, "%o : Node's: %0 Movement is paused", {kNodeParameter}, &IsNodeMovementPaused},
    {2, kRaisedCondition, "%o : Node's: %0 Path Movement is complete", {kNodeParameter},
     &IsNodePathMovementComplete},
    {3, kTestedCondition, "%o : FPS Camera: %0 is falling due to gravity",
     {{kNumber, "Enter a Lumbrix Camera Node's Fixed Value"}, kEngineParameter}, &IsFirstPersonCameraFalling},
});

// The result flag has to agree with what the routine returns: the movement routines answer through
// FloatResult and are marked kFloatResult, while the cursor ones are marked as integers.
// FirstPersonStepValue takes 0 to 2 for the position and 3 to 5 for the target. In
// AngleBetweenPoints the first axis is the numerator of the arc tangent: with A = (0, 0, 1) and B
// = (0, 0, 0), YAngleBetween is atan2(1, 0), which is 90, and ZAngleBetween is atan2(0, 0), which
// is 0.
inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    {0, kFloatResult, "NodesMovementSpeed(",
     {{kNumberArgument, "Enter an Lumbrix Node's Fixed Value"}}, &ExpressionWrapper<&NodeMovementSpeed>},
    {1, kFloatResult, "NodesMovementPathProgress(",
     {{kNumberArgument, "Enter an Lumbrix Node's Fixed Value"}}, &ExpressionWrapper<&NodeMovementPathProgress>},
    {2, kFloatResult, "DistanceBetween(", kPointArguments, &ExpressionWrapper<&DistanceBetweenPoints>},
    {3, kFloatResult, "XPosFPSCamera(", kFirstPersonArguments, &ExpressionWrapper<&FirstPersonStepValue<0>>},
    {4, kFloatResult, "YPosFPSCamera(", kFirstPersonArguments, &ExpressionWrapper<&FirstPersonStepValue<1>>},
    {5, kFloatResult, "ZPosFPSCamera(", kFirstPersonArguments, &ExpressionWrapper<&FirstPersonStepValue<2>>},
    {6, kFloatResult, "XTargetFPSCamera(", kFirstPersonArguments, &ExpressionWrapper<&FirstPersonStepValue<3>>},
    {7, kFloatResult, "YTargetFPSCamera(", kFirstPersonArguments, &ExpressionWrapper<&FirstPersonStepValue<4>>},
    {8, kFloatResult, "ZTargetFPSCamera(", kFirstPersonArguments, &ExpressionWrapper<&FirstPersonStepValue<5>>},
    {9, kIntegerResult, "MouseXPos(", {}, &ExpressionWrapper<&MousePosition<CursorAxis::kX>>},
    {10, kIntegerResult, "MouseYPos(", {}, &ExpressionWrapper<&MousePosition<CursorAxis::kY>>},
    {11, kIntegerResult, "LastMouseXMovement(", {}, &ExpressionWrapper<&MouseMovement<CursorAxis::kX>>},
    {12, kIntegerResult, "LastMouseYMovement(", {}, &ExpressionWrapper<&MouseMovement<CursorAxis::kY>>},
    {13, kFloatResult, "XFallingVelocityFPS(", kFallArguments,
     &ExpressionWrapper<&FirstPersonFallingVelocity<kAxisX>>},
    {14, kFloatResult, "YFallingVelocityFPS(", kFallArguments,
     &ExpressionWrapper<&FirstPersonFallingVelocity<kAxisY>>},
    {15, kFloatResult, "ZFallingVelocityFPS(", kFallArguments,
     &ExpressionWrapper<&FirstPersonFallingVelocity<kAxisZ>>},
    {16, kFloatResult, "YAngleBetween(", kPointArguments, &ExpressionWrapper<&AngleBetweenPoints<kAxisZ, kAxisX>>},
    {17, kFloatResult, "ZAngleBetween(", kPointArguments, &ExpressionWrapper<&AngleBetweenPoints<kAxisY, kAxisX>>},
    {18, kFloatResult, "XAngleBetween(", kPointArguments, &ExpressionWrapper<&AngleBetweenPoints<kAxisZ, kAxisY>>},
});

}  // namespace qvx::nodes::movement
