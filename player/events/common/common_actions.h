// The actions every object kind from 2 on answers that move, turn and
// animate objects and drive their movements (0 to 23, 40 to 48, 62, the
// physics commands 68 to 75, 78, 79), and the active kind's own paste,
// scale and angle actions (80, 83, 85 to 88). Each applies to the object
// the action's pass gives (another pass follows while objects remain).
#pragma once

#include <cstddef>

#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::player {

// The start every action shares: the object of this pass, or null (the
// record then notes that it found none). Asks for another pass while
// objects remain.
ObjectHeader* BeginObjectAction(RunHeader& header, std::byte* record);

void ActionSetPosition(RunHeader& header, std::byte* record);  // 1
void ActionSetX(RunHeader& header, std::byte* record);         // 2
void ActionSetY(RunHeader& header, std::byte* record);         // 3
void ActionStop(RunHeader& header, std::byte* record);         // 4
void ActionStart(RunHeader& header, std::byte* record);        // 5
void ActionSetSpeed(RunHeader& header, std::byte* record);     // 6
void ActionSetMaximumSpeed(RunHeader& header, std::byte* record);  // 7
void ActionMarkPlayArea(RunHeader& header, std::byte* record);     // 8
void ActionBounce(RunHeader& header, std::byte* record);           // 9
void ActionReverse(RunHeader& header, std::byte* record);          // 10
void ActionNextMovement(RunHeader& header, std::byte* record);     // 11
void ActionPreviousMovement(RunHeader& header, std::byte* record);  // 12
void ActionSelectMovement(RunHeader& header, std::byte* record);    // 13
void ActionLookAt(RunHeader& header, std::byte* record);            // 14
void ActionStopAnimation(RunHeader& header, std::byte* record);     // 15
void ActionStartAnimation(RunHeader& header, std::byte* record);    // 16
void ActionForceAnimation(RunHeader& header, std::byte* record);    // 17
void ActionForceDirection(RunHeader& header, std::byte* record);    // 18
void ActionForceAnimationSpeed(RunHeader& header, std::byte* record);  // 19
void ActionRestoreAnimation(RunHeader& header, std::byte* record);     // 20
void ActionRestoreDirection(RunHeader& header, std::byte* record);     // 21
void ActionRestoreAnimationSpeed(RunHeader& header, std::byte* record);  // 22
void ActionSetDirection(RunHeader& header, std::byte* record);           // 23
void ActionForceFrame(RunHeader& header, std::byte* record);             // 40
void ActionRestoreFrame(RunHeader& header, std::byte* record);           // 41
void ActionSetAcceleration(RunHeader& header, std::byte* record);        // 42
void ActionSetDeceleration(RunHeader& header, std::byte* record);        // 43
void ActionSetRotationSpeed(RunHeader& header, std::byte* record);       // 44
void ActionSetAllowedDirections(RunHeader& header, std::byte* record);   // 45
void ActionJumpToPathNode(RunHeader& header, std::byte* record);         // 46
void ActionSetGravity(RunHeader& header, std::byte* record);             // 47
void ActionMoveToPathNode(RunHeader& header, std::byte* record);         // 48
void ActionPhysicsCommand(RunHeader& header, std::byte* record);         // 68-75, 78, 79

void ActionPasteIntoBackground(RunHeader& header, std::byte* record);  // 80
void ActionAddToBackground(RunHeader& header, std::byte* record);      // 83
void ActionReplaceColour(RunHeader& header, std::byte* record);        // 84
void ActionSetScale(RunHeader& header, std::byte* record);             // 85
void ActionSetScaleX(RunHeader& header, std::byte* record);            // 86
void ActionSetScaleY(RunHeader& header, std::byte* record);            // 87
void ActionSetAngle(RunHeader& header, std::byte* record);             // 88
void ActionLoadAnimationFrame(RunHeader& header, std::byte* record);   // 89

// Stores the scales and the resample bit, and takes size and hot spot
// from the image so scaled; nothing when they are already so, or when a
// scale is not a finite number.
void ApplyObjectScale(ObjectHeader& object, bool resample, float scaleX, float scaleY);

}  // namespace qvx::player
