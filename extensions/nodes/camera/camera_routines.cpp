/*
 * Ties a camera object to an engine object by sending it request messages, and keeps the camera's
 * 2D rectangle in step with the window. Creation fills the run data from the edit data; the first
 * handled frame may then join an engine, and later frames rescale. Actions write the run data
 * first and then send an update, so a value set without a live engine is still kept. Expressions
 * either read the run data directly or ask the engine to refresh it beforehand. The stored engine
 * and the node handle are the state shared by joining, leaving and updating.
 */
#include "nodes/camera/camera_routines.h"

#include <cstdint>
#include <cstring>

#include "framework/edit_data.h"
#include "framework/expression_reader.h"
#include "framework/object_lookup.h"
#include "nodes/camera/camera_text.h"
#include "nodes/collision_results.h"
#include "nodes/engine_requests.h"
#include "qvx/application_record.h"
#include "qvx/play_windows.h"
#include "qvx/run_header.h"

namespace qvx::nodes::camera {

namespace {

// Sent in place of a stack index. The insert action passes its index on unchanged, so entering -1
// there sends the same request as an append.
constexpr std::int32_t kAppendToStack = -1;
// Both field of view conversions use this one constant, so its cut-off digits cancel when degrees
// are set and read back.
constexpr double kPi = 3.1415926535;

// The settings that follow the target in the run data as in the edit data.
constexpr std::size_t kCameraSettingsSize = offsetof(CameraRunData, farPlane) + sizeof(float) -
                                            offsetof(CameraRunData, target);
// CreateCamera copies this many bytes in one go. A field added or resized between target and
// farPlane stops the build here instead of shifting every later setting.
static_assert(kCameraSettingsSize == 40);

// After a change of aim: the marker tells a live engine what moved.
void UpdateAim(ObjectHeader* node, std::int16_t marker) {
  // Without a live engine the new angle or target stays in the run data and no marker is left
  // behind. The marker is set before the update goes out, because the engine reads it while
  // handling that update.
  if (ObjectHeader* engine = LiveEngineOf(node)) {
    CameraOf(node).changeMarker = marker;
    SendNodeUpdate(node, engine);
  }
}

// A request naming the camera by its run data rather than its node handle.
EngineMessage CameraRequest(ObjectHeader* node, ObjectHeader* engine) {
  // The braces zero the whole message, so a caller that sets no index sends 0.
  EngineMessage message{};
  message.SetAddress(MessageSlot::k84, engine);
  message.SetAddress(MessageSlot::k88, node);
  return message;
}

// Adds the node to the engine and puts the camera into its stack at `index`.
void JoinEngineStack(ObjectHeader* node, ObjectHeader* engine, std::int32_t index) {
  // The node goes to the engine first, so that the stack request names a camera the engine has
  // already been told about.
  SendNodeUpdate(node, engine);
  EngineMessage insert = CameraRequest(node, engine);
  insert.first = index;
  SendEngineRequest(engine, kReqInsertCameraIntoStack, insert, nullptr);
}

// Removes the node from the engine and the camera from its stack, wholly
// (request 67) or at one place (request 66 with the index).
void LeaveEngineStack(ObjectHeader* node, ObjectHeader* engine, EngineRequest leave, std::int32_t index = 0) {
  // The removal message is built while the handle is still set. Zeroing the handle afterwards does
  // not disturb the stack request, since CameraRequest names the camera by its run data.
  EngineMessage remove = NodeRequest(node, engine);
  SendEngineRequest(engine, kReqRemoveNode, remove, nullptr);
  HandleOf(node) = 0;
  EngineMessage message = CameraRequest(node, engine);
  message.first = index;
  SendEngineRequest(engine, leave, message, nullptr);
}

// The engine's 16 floats for the camera, or null when no live engine gives
// any. The engine answers with a 32-bit address.
const float* CameraMatrix(ObjectHeader* node, EngineRequest matrix) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return nullptr;
  EngineMessage input{};
  // The handle goes into slot 84 here, the slot where CameraRequest puts the engine.
  input.SetValue(MessageSlot::k84, HandleOf(node));
  EngineMessage reply{};
  SendEngineRequest(engine, matrix, input, &reply);
  // Going through uint32_t first keeps an address such as 0x80001000 from being sign-extended
  // where pointers are wider than 32 bits. A reply of 0 becomes null.
  return reinterpret_cast<const float*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(reply.first)));
}

}  // namespace

std::int32_t CreateCamera(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params) {
  const extension::EditDataView edit(editData);
  CameraRunData& camera = CameraOf(node);
  // Current and unscaled size start out equal; the rescale later changes only the current one.
  node->width = camera.unscaledWidth = edit.Read<std::int16_t>(edit::kWidth);
  node->height = camera.unscaledHeight = edit.Read<std::int16_t>(edit::kHeight);
  node->x = camera.creationX = params->x;
  node->y = camera.creationY = params->y;
  CreateNodeFromEditData(node, edit, edit::kNodeSettings, *params);
  edit.Copy(edit::kCameraSettings, &camera.target, kCameraSettingsSize);
  camera.bindTargetAndRotation = edit.Read<std::uint8_t>(edit::kBindTargetAndRotation);
  camera.node.firstResult = {};
  // Starts as zeros, so if no client size is filled in the display size stays 0 and
  // RescaleCameraRectangle leaves the rectangle alone.
  RECT display{};
  GetWindowClientRect(node->runHeader->framePlayWindow, &display);
  camera.displayWidth = display.right;
  camera.displayHeight = display.bottom;
  return 0;
}

void DestroyCamera(ObjectHeader* node, Bool32) {
  // Both the node and all its stack places go while the run data they refer to still exists. With
  // no live engine there is nothing to take back.
  if (ObjectHeader* engine = LiveEngineOf(node)) LeaveEngineStack(node, engine, kReqRemoveCameraFromStack);
}

std::int32_t HandleCamera(ObjectHeader* node) {
  std::uint8_t& autoAdd = CameraOf(node).node.autoAdd;
  if (autoAdd != 0) {
    // Cleared before the search, so the camera tries once only. If the frame holds no engine, this
    // call goes on to rescale and later frames do not search again.
    autoAdd = 0;
    // Only the first engine of the frame; the frame that adds does not rescale.
    ObjectHeader* engine =
        extension::VisitLiveObjects(node, [](const ObjectHeader& object) { return IsEngineObject(&object); });
    if (engine != nullptr) {
      EngineOf(node) = engine;
      JoinEngineStack(node, engine, kAppendToStack);
      return 0;
    }
  }
  RescaleCameraRectangle(node);
  return 0;
}

void RescaleCameraRectangle(ObjectHeader* node) {
  const RunHeader& frame = *node->runHeader;
  if (frame.application == nullptr || (frame.application->header.flags1 & kHeaderStretchedWindow) == 0) return;
  CameraRunData& camera = CameraOf(node);
  // Without a display size (no play window) there is nothing to scale from.
  if (camera.displayWidth == 0 || camera.displayHeight == 0) return;
  RECT client{};
  if (!GetClientRect(frame.frameWindow, &client)) return;
  const LONG clientWidth = client.right - client.left;
  const LONG clientHeight = client.bottom - client.top;
  // A minimised window has an empty client area; leaving here also keeps zero out of the divisions
  // below.
  if (clientWidth == 0 || clientHeight == 0) return;
  if (clientWidth == camera.displayWidth && clientHeight == camera.displayHeight) return;
  // With a display 640 wide and a client area 800 wide, rx is 0.8, so a creation x of 101 becomes
  // 126.25 and is cut to 126. Starting from the creation position and unscaled size each time
  // keeps these cut fractions from adding up over frames.
  const double rx = static_cast<double>(camera.displayWidth) / clientWidth;
  const double ry = static_cast<double>(camera.displayHeight) / clientHeight;
  node->x = TruncateToInteger(camera.creationX / rx);
  node->y = TruncateToInteger(camera.creationY / ry);
  node->width = TruncateToInteger(camera.unscaledWidth / rx);
  node->height = TruncateToInteger(camera.unscaledHeight / ry);
}

Word QVX_STDCALL AddCameraToEngineStack(ObjectHeader* node, Word, Word) {
  // The object comes from the runtime this instant: no frame test.
  ObjectHeader* engine = extension::ReadObjectParameter(node);
  if (!IsEngineObject(engine)) return 0;
  EngineOf(node) = engine;
  JoinEngineStack(node, engine, kAppendToStack);
  return 0;
}

Word QVX_STDCALL InsertCameraInEngineStack(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = extension::ReadObjectParameter(node);
  // Read before the engine is tested, so both parameters are taken in the order the action lists
  // them.
  const std::int32_t index = extension::ReadIntegerParameter(node);
  if (!IsEngineObject(engine)) return 0;
  // The stored engine remains the previous one, if any, until both requests have been sent.
  JoinEngineStack(node, engine, index);
  EngineOf(node) = engine;
  return 0;
}

Word QVX_STDCALL RemoveCameraFromEngineStackAt(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = extension::ReadObjectParameter(node);
  const std::int32_t index = extension::ReadIntegerParameter(node);
  if (!IsEngineObject(engine)) return 0;
  // The index reaches only the stack request; the node itself is removed from the engine whatever
  // the index is.
  LeaveEngineStack(node, engine, kReqRemoveCameraFromStackAt, index);
  return 0;
}

Word QVX_STDCALL RemoveCameraFromEngineStack(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = extension::ReadObjectParameter(node);
  if (!IsEngineObject(engine)) return 0;
  LeaveEngineStack(node, engine, kReqRemoveCameraFromStack);
  EngineOf(node) = nullptr;
  return 0;
}

Word QVX_STDCALL IsCameraInEngineStack(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = extension::FindObjectByFixedValue(extension::ReadIntegerParameter(node), node);
  if (!IsEngineObject(engine)) return 0;
  EngineMessage input = CameraRequest(node, engine);
  EngineMessage reply{};
  SendEngineRequest(engine, kReqIsCameraInStack, input, &reply);
  // Any non-zero flag from the engine is turned into exactly 1.
  return reply.flag != 0 ? 1 : 0;
}

Word CameraStackIndicesText(ObjectHeader* node, Word p) {
  ObjectHeader* engine = extension::FindObjectByFixedValue(extension::ReadIntegerArgument(node, p), node);
  CameraTextObject text;
  if (IsEngineObject(engine)) {
    EngineMessage input = NodeRequest(node, engine);
    // The engine writes its answer into the local text object through this address, so no reply
    // message is passed.
    input.SetAddress(MessageSlot::k92, &text);
    SendEngineRequest(engine, kReqGetCameraStackIndices, input, nullptr);
  }
  return extension::TextResult(node, text.Text());
}

template <Axis A>
Word QVX_STDCALL SetCameraAngle(ObjectHeader* node, Word, Word) {
  RotationOf(node)[A] = extension::ReadFloatParameter(node);
  UpdateAim(node, kAngleChanged);
  return 0;
}

template <Axis A>
Word QVX_STDCALL SetCameraTarget(ObjectHeader* node, Word, Word) {
  CameraOf(node).target[A] = extension::ReadFloatParameter(node);
  UpdateAim(node, kTargetChanged);
  return 0;
}

Word QVX_STDCALL SetCameraTargetPoint(ObjectHeader* node, Word, Word) {
  // Each read takes the next parameter, so the order of the loop is the order of x, y and z.
  for (float& value : CameraOf(node).target) value = extension::ReadFloatParameter(node);
  UpdateAim(node, kTargetChanged);
  return 0;
}

template <Axis A>
Word CameraTarget(ObjectHeader* node, Word) {
  float& value = CameraOf(node).target[A];
  if (ObjectHeader* engine = LiveEngineOf(node)) {
    EngineMessage input = CameraRequest(node, engine);
    EngineMessage reply{};
    SendEngineRequest(engine, kReqGetCameraTarget, input, &reply);
    // The value is a reference, so the engine's answer also replaces the stored axis. The other
    // two axes keep what they had.
    value = reply.vector[A];
  }
  return extension::FloatResult(node, value);
}

Word QVX_STDCALL BindsTargetAndRotation(ObjectHeader* node, Word, Word) {
  return CameraOf(node).bindTargetAndRotation != 0 ? 1 : 0;
}

Word QVX_STDCALL SetFieldOfView(ObjectHeader* node, Word, Word) {
  const double degrees = extension::ReadFloatParameter(node);
  // 90 degrees is stored as about 1.5708. The value is not limited to any range.
  CameraOf(node).fieldOfView = static_cast<float>(degrees * kPi / 180.0);
  UpdateNode(node);
  return 0;
}

Word FieldOfView(ObjectHeader* node, Word) {
  const double radians = CameraOf(node).fieldOfView;
  return extension::FloatResult(node, static_cast<float>(radians * 180.0 / kPi));
}

template <EngineRequest Matrix>
Word CameraMatrixAddress(ObjectHeader* node, Word) {
  // The address points at the engine's own floats, not at a copy, and a null matrix gives 0.
  return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(CameraMatrix(node, Matrix)));
}

template <EngineRequest Matrix>
Word CameraMatrixText(ObjectHeader* node, Word) {
  const float* matrix = CameraMatrix(node, Matrix);
  // An engine that gives no address has no matrix to show.
  if (matrix == nullptr) return extension::TextResult(node, {});
  float values[16];
  std::memcpy(values, matrix, sizeof values);
  return extension::TextResult(node, FormatMatrixText(values));
}

Word QVX_STDCALL SetCameraObjectWidth(ObjectHeader* node, Word, Word) {
  // Under a stretched window the set value lasts only until the next rescale: 100 in a window
  // twice the display size then becomes 200, and that is what ObjWidth( reads.
  node->width = CameraOf(node).unscaledWidth = extension::ReadIntegerParameter(node);
  return 0;
}

Word QVX_STDCALL SetCameraObjectHeight(ObjectHeader* node, Word, Word) {
  node->height = CameraOf(node).unscaledHeight = extension::ReadIntegerParameter(node);
  return 0;
}

Word CameraObjectWidth(ObjectHeader* node, Word) { return node->width; }
Word CameraObjectHeight(ObjectHeader* node, Word) { return node->height; }

template <Axis A>
Word CollisionTargetLocation(ObjectHeader* node, Word p) {
  const std::int32_t other = extension::ReadIntegerArgument(node, p);
  // With collisions off the results are not searched at all, so one left from earlier is not
  // reported.
  const CollisionResultBlock* block =
      UsesCollisionsOf(node) != 0 ? FindCollisionResult(&FirstResultOf(node), other) : nullptr;
  return extension::FloatResult(node, block != nullptr ? block->targetLocation[A] : 0.0f);
}

Word PickedFixedValue(ObjectHeader* node, Word) {
  // The update comes first because the engine writes the picked value during it; without a live
  // engine the last stored value is returned.
  UpdateNode(node);
  return CameraOf(node).pickedFixedValue;
}

template <Axis A>
Word PickPoint(ObjectHeader* node, Word) {
  UpdateNode(node);
  return extension::FloatResult(node, CameraOf(node).pickPoint[A]);
}

Word PickedName(ObjectHeader* node, Word) {
  UpdateNode(node);
  const char* name = CameraOf(node).pickedName;
  // The length is capped at the field's size, so a name that fills it without a terminator is not
  // read past its end.
  return extension::TextResult(node, {name, strnlen(name, kPickedNameSize)});
}

Word FrameRate(ObjectHeader* node, Word) {
  UpdateNode(node);
  return extension::FloatResult(node, static_cast<float>(CameraOf(node).frameRate));
}

Word TriangleCount(ObjectHeader* node, Word) {
  UpdateNode(node);
  return extension::FloatResult(node, static_cast<float>(CameraOf(node).triangleCount));
}

// The header only declares these templates and their bodies are here, so each axis or matrix used
// in the tables needs its line below, or linking fails.
template Word QVX_STDCALL SetCameraAngle<kAxisX>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetCameraAngle<kAxisY>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetCameraAngle<kAxisZ>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetCameraTarget<kAxisX>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetCameraTarget<kAxisY>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetCameraTarget<kAxisZ>(ObjectHeader*, Word, Word);
template Word CameraTarget<kAxisX>(ObjectHeader*, Word);
template Word CameraTarget<kAxisY>(ObjectHeader*, Word);
template Word CameraTarget<kAxisZ>(ObjectHeader*, Word);
template Word CameraMatrixAddress<kReqGetViewMatrix>(ObjectHeader*, Word);
template Word CameraMatrixAddress<kReqGetProjectionMatrix>(ObjectHeader*, Word);
template Word CameraMatrixText<kReqGetViewMatrix>(ObjectHeader*, Word);
template Word CameraMatrixText<kReqGetProjectionMatrix>(ObjectHeader*, Word);
template Word CollisionTargetLocation<kAxisX>(ObjectHeader*, Word);
template Word CollisionTargetLocation<kAxisY>(ObjectHeader*, Word);
template Word CollisionTargetLocation<kAxisZ>(ObjectHeader*, Word);
template Word PickPoint<kAxisX>(ObjectHeader*, Word);
template Word PickPoint<kAxisY>(ObjectHeader*, Word);
template Word PickPoint<kAxisZ>(ObjectHeader*, Word);

}  // namespace qvx::nodes::camera
