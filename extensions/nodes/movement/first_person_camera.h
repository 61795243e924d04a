// A camera node of the engine steered as a first-person camera: the mouse
// movement turns the view, the camera moves forward and sideways in the
// view's frame, and its target stays straight ahead. The engine may let the
// camera fall and jump under gravity of its own.
#pragma once

#include <cstdint>

#include "nodes/node_definition.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes::movement {

// What events pass in for one step; the speeds are per 100 as for nodes.
struct FirstPersonInput {
  ObjectHeader* camera;
  ObjectHeader* engine;  // null unless the object named is an engine
  std::int32_t oldX;
  std::int32_t oldY;
  std::int32_t newX;
  std::int32_t newY;
  float rotationSpeed;
  float movementSpeed;
  float strafingSpeed;
  bool vertical;  // moving forward follows the pitch, and strafing may leave the plane
};

// The step sent to the engine: position, target and the node's direction.
// The camera's node movement ends here.
void StepFirstPersonCamera(ObjectHeader* object, const FirstPersonInput& input);

// "Move FPS Camera Node: %0, ..." and "Move FPS Camera Node with gravity: %0, ...".
Word QVX_STDCALL MoveFirstPersonCamera(ObjectHeader* object, Word, Word);
Word QVX_STDCALL MoveFirstPersonCameraWithGravity(ObjectHeader* object, Word, Word);

// "XPosFPSCamera(" ... "ZTargetFPSCamera(": the step computed, not sent, or
// the last one computed when the mouse values are the same and both speeds
// are 0. Field 0 to 2: position x, y, z; 3 to 5: target x, y, z.
template <int Field>
Word FirstPersonStepValue(ObjectHeader* object, Word p);

// "%o : FPS Camera: %0 is falling due to gravity".
Word QVX_STDCALL IsFirstPersonCameraFalling(ObjectHeader* object, Word, Word);
// "XFallingVelocityFPS(" ...
template <Axis A>
Word FirstPersonFallingVelocity(ObjectHeader* object, Word p);

}  // namespace qvx::nodes::movement
