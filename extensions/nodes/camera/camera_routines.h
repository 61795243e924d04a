// The camera's own routines: its place in the engine's camera stack, its
// aim (target, up vector, angles with the change marker the engine reads),
// its lens, its matrices, the mouse pick, frame rate and triangle count, and
// its run object, which keeps its 2D rectangle in proportion to a window
// stretched from the application's display size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/camera/camera_run_data.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"
#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes::camera {

std::int32_t CreateCamera(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params);
void DestroyCamera(ObjectHeader* node, Bool32 fast);
// The first frame joins the frame's first engine and its camera stack; every
// other frame rescales the rectangle. Returns 0: called every frame, never
// redisplayed.
std::int32_t HandleCamera(ObjectHeader* node);

// With the stretch flag set and a window client area other than the display
// size, the rectangle from the creation position and the unscaled size,
// scaled by client / display.
void RescaleCameraRectangle(ObjectHeader* node);

// "Add to Lumbrix Engine (%0) stack": stored, added, appended to the stack.
Word QVX_STDCALL AddCameraToEngineStack(ObjectHeader* node, Word, Word);
// "Insert in Lumbrix Engine (%0) stack at %1": added, inserted, then stored.
Word QVX_STDCALL InsertCameraInEngineStack(ObjectHeader* node, Word, Word);
// "Remove from Lumbrix Engine (%0) stack at %1": the node leaves the selected
// engine and that place of its stack; the stored engine stays.
Word QVX_STDCALL RemoveCameraFromEngineStackAt(ObjectHeader* node, Word, Word);
// "Remove all from Lumbrix Engine (%0) stack": the node leaves the selected
// engine and its whole stack; the camera is detached.
Word QVX_STDCALL RemoveCameraFromEngineStack(ObjectHeader* node, Word, Word);
// "%o : Added to Lumbrix Engine (%0) stack": asks the engine named.
Word QVX_STDCALL IsCameraInEngineStack(ObjectHeader* node, Word, Word);
// "CameraEngineStackIndicies$(": the engine's text, empty for no engine.
Word CameraStackIndicesText(ObjectHeader* node, Word p);

// "Set X Angle to %0"...: as the node base's, with the angle change marked.
template <Axis A>
Word QVX_STDCALL SetCameraAngle(ObjectHeader* node, Word, Word);
// "Set X Target to %0"...: with the target change marked.
template <Axis A>
Word QVX_STDCALL SetCameraTarget(ObjectHeader* node, Word, Word);
// "Set Target to %0, %1, %2": x, y, z in that order, one update.
Word QVX_STDCALL SetCameraTargetPoint(ObjectHeader* node, Word, Word);
// "XTarget("...: that axis of the target, refreshed from a live engine.
template <Axis A>
Word CameraTarget(ObjectHeader* node, Word p);

// The camera's settings that only wait in the run data for the engine: a
// float (or one axis of a vector), or a flag set to a value or from the
// parameter (any non-zero value is 1).
template <auto Member, Axis A = kAxisX>
float& CameraSetting(ObjectHeader* node) {
  auto& field = CameraOf(node).*Member;
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, float>) {
    return field;
  } else {
    return field[A];
  }
}

template <auto Member, Axis A = kAxisX>
Word QVX_STDCALL SetCameraSetting(ObjectHeader* node, Word, Word) {
  CameraSetting<Member, A>(node) = extension::ReadFloatParameter(node);
  UpdateNode(node);
  return 0;
}

template <auto Member, Axis A = kAxisX>
Word CameraSettingValue(ObjectHeader* node, Word) {
  return extension::FloatResult(node, CameraSetting<Member, A>(node));
}

template <auto Flag, std::uint8_t Value>
Word QVX_STDCALL SetCameraFlagTo(ObjectHeader* node, Word, Word) {
  CameraOf(node).*Flag = Value;
  UpdateNode(node);
  return 0;
}

template <auto Flag>
Word QVX_STDCALL SetCameraFlag(ObjectHeader* node, Word, Word) {
  CameraOf(node).*Flag = extension::ReadIntegerParameter(node) != 0 ? 1 : 0;
  UpdateNode(node);
  return 0;
}

// "%o : Binds Target and Rotation".
Word QVX_STDCALL BindsTargetAndRotation(ObjectHeader* node, Word, Word);

// "Set Field of View to %0" takes degrees; the run data keeps radians.
Word QVX_STDCALL SetFieldOfView(ObjectHeader* node, Word, Word);
// "FOV(": degrees.
Word FieldOfView(ObjectHeader* node, Word p);

// "ViewMatrix(", "ProjectionMatrix(": the address of the engine's 16 floats,
// 0 without a live engine.
template <EngineRequest Matrix>
Word CameraMatrixAddress(ObjectHeader* node, Word p);
// "ViewMatrix$(", "ProjectionMatrix$(": the 16 values as text, empty
// without a live engine.
template <EngineRequest Matrix>
Word CameraMatrixText(ObjectHeader* node, Word p);

// "Set Object's Width %0", "Set Object's Height %0": the current and the
// unscaled size, from which later rescales start; nothing is sent.
Word QVX_STDCALL SetCameraObjectWidth(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetCameraObjectHeight(ObjectHeader* node, Word, Word);
// "ObjWidth(", "ObjHeight(": the rectangle as the rescale left it.
Word CameraObjectWidth(ObjectHeader* node, Word p);
Word CameraObjectHeight(ObjectHeader* node, Word p);

// "XCollisionTargetLocation("...: of the result for the node named by the
// argument; 0.0 with collisions off or no such result.
template <Axis A>
Word CollisionTargetLocation(ObjectHeader* node, Word p);

// The pick expressions refresh the node in a live engine first, then read
// what the engine wrote: "MousePickFV(", "MousePickX("..., "MousePickName$(",
// "GetFPS(", "GetTri(".
Word PickedFixedValue(ObjectHeader* node, Word p);
template <Axis A>
Word PickPoint(ObjectHeader* node, Word p);
Word PickedName(ObjectHeader* node, Word p);
Word FrameRate(ObjectHeader* node, Word p);
Word TriangleCount(ObjectHeader* node, Word p);

}  // namespace qvx::nodes::camera
