/*
 * Works out one step of a first-person camera from mouse positions and speeds, and either sends it
 * to the engine or only reports it. Both ways go through ComputeStep, which asks the engine for
 * the camera's position, target and up vector, turns the view, moves the camera and stores the
 * result in the object's cache. The actions then send position, target and node direction, while
 * the value expressions read the cache and recompute only when it does not fit. The fall queries
 * are separate and rely on state the engine keeps.
 */
#include "nodes/movement/first_person_camera.h"

#include <algorithm>

#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/engine_requests.h"
#include "nodes/movement/movement_math.h"
#include "nodes/movement/movement_run_data.h"
#include "nodes/movement/node_movements.h"
#include "qvx/run_header.h"

namespace qvx::nodes::movement {

namespace {

// The pitch keeps the view from turning over: from 88 down to 176 it stops
// at 88, from 176 up to 272 at 272.
constexpr float kLowestPitch = 88.0f;
constexpr float kTurnOverPitch = 176.0f;
constexpr float kHighestPitch = 272.0f;

// The frame's size in pixels: the first two words of its record.
struct FrameSize {
  std::int32_t width;
  std::int32_t height;
};

Vector3 Vector(const EngineMessage& message) { return {message.vector[0], message.vector[1], message.vector[2]}; }

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// a + b * k, per component.
Vector3 PlusScaled(const Vector3& a, const Vector3& b, float k) {
  return {a[0] + b[0] * k, a[1] + b[1] * k, a[2] + b[2] * k};
}

void SetVector(EngineMessage& message, const Vector3& v) { std::copy(v.begin(), v.end(), message.vector); }

// How far a mouse movement turns, as a fraction of the frame's size; a
// frame of no size (or none at all) turns nothing.
float Turn(std::int32_t from, std::int32_t to, std::int32_t size) {
  if (size == 0) return 0.0f;
  const auto extent = static_cast<float>(size);
  // With a size of 800, going from 400 to 500 gives 0.5 - 0.625 = -0.125; at a rotation speed of
  // 100 the caller's subtraction then raises the angle by 12.5.
  return static_cast<float>(from) / extent - static_cast<float>(to) / extent;
}

struct FirstPersonStep {
  Vector3 position;
  Vector3 target;
};

// The step from where the engine has the camera; false when the engine does
// not know it. `input` and `reply` carry the engine and the camera on.
bool ComputeStep(ObjectHeader* object, const FirstPersonInput& in, EngineMessage& input, EngineMessage& reply,
                 bool endsNodeMovement, FirstPersonStep& step) {
  input = {};
  reply = {};
  input.SetAddress(MessageSlot::k84, in.engine);
  input.SetAddress(MessageSlot::k88, in.camera);
  SendEngineRequest(in.engine, kReqGetNodePositionOfObject, input, &reply);
  // Leaving here keeps both the movement record and the cached step untouched.
  if (reply.flag == 0) return false;
  // Only a step that is really sent ends the node movement; an expression asking for a value
  // passes false and leaves it running.
  if (endsNodeMovement) RemoveMovementRecord(object, in.camera);
  const Vector3 p = Vector(reply);
  // The reply is cleared before each request so that a vector from the previous answer cannot pass
  // for this one's.
  reply = {};
  SendEngineRequest(in.engine, kReqGetCameraTarget, input, &reply);
  const Vector3 t = Vector(reply);
  reply = {};
  SendEngineRequest(in.engine, kReqGetCameraUpVector, input, &reply);
  const Vector3 up = Vector(reply);

  // The current view angles come from the direction between position and target, so turning builds
  // on what the engine has now and not on an angle kept here.
  Vector3 angles = HorizontalAngles(Minus(t, p));
  float& pitch = angles[0];
  float& yaw = angles[1];
  if (in.oldX != in.newX || in.oldY != in.newY) {
    const auto* frame = reinterpret_cast<const FrameSize*>(object->runHeader->frame);
    const FrameSize size = frame != nullptr ? *frame : FrameSize{};
    yaw = yaw - Turn(in.oldX, in.newX, size.width) * in.rotationSpeed;
    pitch = pitch - Turn(in.oldY, in.newY, size.height) * in.rotationSpeed;
    // This test has to come first, because the next one also covers its range: a pitch of 200
    // becomes 272, while 100, or exactly 176, becomes 88. Values up to 88 and from 272 on pass
    // unchanged.
    if (pitch > kTurnOverPitch && pitch < kHighestPitch) {
      pitch = kHighestPitch;
    } else if (pitch > kLowestPitch && pitch < kHighestPitch) {
      pitch = kLowestPitch;
    }
  }

  // The target stays at the camera's distance from the origin, 1 at least.
  const float reach = std::max(Length(p), 1.0f);
  // Only the length of the position counts: a camera at (3, 0, 4) gets its target 5 units ahead.
  // The minimum of 1 keeps the view vector from shrinking to nothing at the origin, where it would
  // have no direction.
  const Vector3 ahead{0.0f, 0.0f, reach};
  Matrix turn{};
  BuildRotationMatrix(turn, pitch, yaw, 0.0f);
  const Vector3 view = TransformPoint(ahead, turn);
  Vector3 forward = view;
  // Without vertical movement the forward direction is built from the yaw alone, so looking up or
  // down neither lifts the camera nor slows it.
  if (!in.vertical) {
    Matrix level{};
    BuildRotationMatrix(level, 0.0f, yaw, 0.0f);
    forward = TransformPoint(ahead, level);
  }
  // Normalizing removes the reach from the vector, so the distance moved depends on the speed
  // alone.
  Normalize(forward);
  // A speed of 100 moves 12.5 units per step, and 40 moves 5.
  const Vector3 moved = PlusScaled(p, forward, in.movementSpeed / 100.0f * 12.5f);
  Vector3 sideways = CrossProduct(view, up);
  // The height is dropped before normalizing, so that level strafing still covers its full
  // distance.
  if (!in.vertical) sideways[1] = 0.0f;
  Normalize(sideways);
  // Strafing is added to the position already moved forward, so both movements count in the same
  // step.
  step.position = PlusScaled(moved, sideways, in.strafingSpeed / 100.0f * 12.5f);
  // The view is added at its full length, not normalized, which puts the target exactly the reach
  // away from the new position.
  step.target = Plus(step.position, view);

  FirstPersonCache& cache = MovementOf(object).firstPerson;
  // Every computed step lands here, sent or not, together with the mouse values it was made from;
  // FirstPersonStepValue compares those and takes its result from here.
  cache = {in.oldX, in.oldY, in.newX, in.newY, step.position, step.target};
  return true;
}

// Each read takes the next parameter, so the order of these statements is part of the action's
// format and must not change.
FirstPersonInput ReadStepParameters(ObjectHeader* object) {
  FirstPersonInput in{};
  in.camera = ObjectByFixedValue(object, extension::ReadIntegerParameter(object));
  in.engine = EngineByFixedValue(object, extension::ReadIntegerParameter(object));
  in.oldX = extension::ReadIntegerParameter(object);
  in.oldY = extension::ReadIntegerParameter(object);
  in.newX = extension::ReadIntegerParameter(object);
  in.newY = extension::ReadIntegerParameter(object);
  in.rotationSpeed = extension::ReadFloatParameter(object);
  in.movementSpeed = extension::ReadFloatParameter(object);
  in.strafingSpeed = extension::ReadFloatParameter(object);
  in.vertical = extension::ReadIntegerParameter(object) != 0;
  return in;
}

// The counterpart for expressions: the same ten values in the same order, taken from the argument
// list.
FirstPersonInput ReadStepArguments(ObjectHeader* object, Word p) {
  FirstPersonInput in{};
  in.camera = ObjectByFixedValue(object, extension::ReadIntegerArgument(object, p));
  in.engine = EngineByFixedValue(object, extension::ReadIntegerArgument(object, p));
  in.oldX = extension::ReadIntegerArgument(object, p);
  in.oldY = extension::ReadIntegerArgument(object, p);
  in.newX = extension::ReadIntegerArgument(object, p);
  in.newY = extension::ReadIntegerArgument(object, p);
  in.rotationSpeed = extension::ReadFloatArgument(object, p);
  in.movementSpeed = extension::ReadFloatArgument(object, p);
  in.strafingSpeed = extension::ReadFloatArgument(object, p);
  in.vertical = extension::ReadIntegerArgument(object, p) != 0;
  return in;
}

// The fall state the engine keeps for the camera; a zero reply without both.
EngineMessage FallState(ObjectHeader* camera, ObjectHeader* engine) {
  EngineMessage reply{};
  if (camera == nullptr || engine == nullptr) return reply;
  EngineMessage input{};
  input.SetAddress(MessageSlot::k84, engine);
  input.SetAddress(MessageSlot::k88, camera);
  SendEngineRequest(engine, kReqGetFirstPersonFallState, input, &reply);
  return reply;
}

}  // namespace

void StepFirstPersonCamera(ObjectHeader* object, const FirstPersonInput& in) {
  if (in.camera == nullptr || in.engine == nullptr) return;
  EngineMessage input;
  EngineMessage reply;
  FirstPersonStep step;
  if (!ComputeStep(object, in, input, reply, true, step)) return;
  // ComputeStep leaves the engine and the camera in their slots, so only the vector changes
  // between these two requests.
  SetVector(input, step.position);
  SendEngineRequest(in.engine, kReqSetNodePositionOfObject, input, nullptr);
  SetVector(input, step.target);
  SendEngineRequest(in.engine, kReqSetCameraTargetOfObject, input, nullptr);

  // The node is turned toward the new target from where the engine puts the
  // camera in the world.
  input = {};
  reply = {};
  // This request takes the camera in the slot where the others take the engine. The handle comes
  // back in that same slot of the reply and is moved to k88 for the requests below.
  input.SetAddress(MessageSlot::k84, in.camera);
  SendEngineRequest(in.engine, kReqGetNodeHandleOfObject, input, &reply);
  const std::uint32_t handle = reply.Value(MessageSlot::k84);
  input.SetAddress(MessageSlot::k84, in.engine);
  input.SetValue(MessageSlot::k88, handle);
  // The reply of the handle is passed on as it is.
  SendEngineRequest(in.engine, kReqGetAbsolutePosition, input, &reply);
  SetVector(input, HorizontalAngles(Minus(step.target, Vector(reply))));
  SendEngineRequest(in.engine, kReqSetNodeDirection, input, nullptr);
}

Word QVX_STDCALL MoveFirstPersonCamera(ObjectHeader* object, Word, Word) {
  StepFirstPersonCamera(object, ReadStepParameters(object));
  return 0;
}

Word QVX_STDCALL MoveFirstPersonCameraWithGravity(ObjectHeader* object, Word, Word) {
  const FirstPersonInput in = ReadStepParameters(object);
  // The jump and gravity values follow the ten step parameters and are read even when the camera
  // or engine is null.
  const bool jumping = extension::ReadIntegerParameter(object) != 0;
  const float jumpingSpeed = extension::ReadFloatParameter(object);
  Vector3 gravity;
  for (float& value : gravity) value = extension::ReadFloatParameter(object);
  if (in.camera != nullptr && in.engine != nullptr) {
    EngineMessage input{};
    input.flag = jumping ? 1 : 0;
    SetVector(input, gravity);
    input.wide = jumpingSpeed;
    input.SetAddress(MessageSlot::k84, in.engine);
    input.SetAddress(MessageSlot::k88, in.camera);
    // The gravity settings reach the engine before the step of the same action is computed.
    SendEngineRequest(in.engine, kReqSetFirstPersonGravity, input, nullptr);
  }
  StepFirstPersonCamera(object, in);
  return 0;
}

template <int Field>
Word FirstPersonStepValue(ObjectHeader* object, Word p) {
  const FirstPersonInput in = ReadStepArguments(object, p);
  const FirstPersonCache& cache = MovementOf(object).firstPerson;
  // Both speeds must be 0 for a hit, since a moving camera gets a new position even when the mouse
  // rests.
  const bool hit = in.oldX == cache.oldX && in.oldY == cache.oldY && in.newX == cache.newX &&
                   in.newY == cache.newY && in.movementSpeed == 0.0f && in.strafingSpeed == 0.0f;
  if (!hit) {
    EngineMessage input;
    EngineMessage reply;
    FirstPersonStep step;
    if (in.camera == nullptr || in.engine == nullptr || !ComputeStep(object, in, input, reply, false, step)) {
      return extension::FloatResult(object, 0.0f);
    }
  }
  // The cache is held by reference, so after a miss it already shows the step just computed, and
  // the local step is not needed. Field 4, for instance, picks the target, and 4 % 3 = 1 its y.
  const Vector3& value = Field < 3 ? cache.position : cache.target;
  return extension::FloatResult(object, value[Field % 3]);
}

Word QVX_STDCALL IsFirstPersonCameraFalling(ObjectHeader* object, Word, Word) {
  ObjectHeader* camera = ObjectByFixedValue(object, extension::ReadIntegerParameter(object));
  ObjectHeader* engine = EngineByFixedValue(object, extension::ReadIntegerParameter(object));
  // A null camera or engine gives a zero reply, which reads as not falling.
  return FallState(camera, engine).flag != 0 ? 1 : 0;
}

template <Axis A>
Word FirstPersonFallingVelocity(ObjectHeader* object, Word p) {
  ObjectHeader* camera = ObjectByFixedValue(object, extension::ReadIntegerArgument(object, p));
  ObjectHeader* engine = EngineByFixedValue(object, extension::ReadIntegerArgument(object, p));
  return extension::FloatResult(object, FallState(camera, engine).vector[A]);
}

// The template bodies are in this source file, so each field and axis used elsewhere needs its
// instantiation here to link.
template Word FirstPersonStepValue<0>(ObjectHeader*, Word);
template Word FirstPersonStepValue<1>(ObjectHeader*, Word);
template Word FirstPersonStepValue<2>(ObjectHeader*, Word);
template Word FirstPersonStepValue<3>(ObjectHeader*, Word);
template Word FirstPersonStepValue<4>(ObjectHeader*, Word);
template Word FirstPersonStepValue<5>(ObjectHeader*, Word);
template Word FirstPersonFallingVelocity<kAxisX>(ObjectHeader*, Word);
template Word FirstPersonFallingVelocity<kAxisY>(ObjectHeader*, Word);
template Word FirstPersonFallingVelocity<kAxisZ>(ObjectHeader*, Word);

}  // namespace qvx::nodes::movement
