/*
 * Ties a node's run data to the engine that shows it. Creation only fills the fields from the edit
 * data; the first frame may then add the node to the frame's engines, and later updates pass the
 * engine the address of the run data. The stored engine pointer is checked with LiveEngineOf
 * before a later request uses it, while the add and remove actions take their engine from a
 * parameter. The handle names the node in requests such as removal and is set back to 0 once that
 * is sent.
 */
#include "nodes/node_engine.h"

#include "framework/parameters.h"
#include "framework/run_data.h"
#include "nodes/engine_requests.h"
#include "nodes/node_collisions.h"

namespace qvx::nodes {

namespace {

constexpr std::int32_t kNoFurtherCalls = 1;
constexpr std::int32_t kRedisplay = 2;

}  // namespace

// The stored pointer can outlast the engine's place in the frame, so code that uses it later
// should get it here. A failed check returns null but leaves the stored pointer as it is.
ObjectHeader* LiveEngineOf(ObjectHeader* node) {
  ObjectHeader* engine = EngineOf(node);
  return IsEngineLive(engine, node) ? engine : nullptr;
}

// The other slots are zero, for the caller to fill as its request needs. The handle is copied now,
// so a later change to it does not reach the message.
EngineMessage NodeRequest(ObjectHeader* node, ObjectHeader* engine) {
  EngineMessage message{};
  message.SetAddress(MessageSlot::k84, engine);
  message.SetValue(MessageSlot::k88, HandleOf(node));
  return message;
}

void SendNodeUpdate(ObjectHeader* node, ObjectHeader* engine) {
  EngineMessage message{};
  message.SetAddress(MessageSlot::k84, engine);
  // Slot 88 depends on the kind: the run data itself in one form, the callback in the other, which
  // moves the run data to 92. The engine would misread the message if the two were mixed.
  if (kNode.updateForm == UpdateForm::kRunDataAt88) {
    message.SetAddress(MessageSlot::k88, node);
  } else {
    message.SetCallback(MessageSlot::k88, &NodeEngineCallback);
    message.SetAddress(MessageSlot::k92, node);
  }
  SendEngineRequest(engine, kNode.addOrUpdate, message, nullptr);
}

void UpdateNode(ObjectHeader* node) {
  if (ObjectHeader* engine = LiveEngineOf(node)) SendNodeUpdate(node, engine);
}

// Each mode from 1 to 7 fills two axes and leaves the third alone: mode 2 with x 100 and y 50 sets
// position[0] to 100 and position[2] to 50, and keeps position[1]. Other modes change nothing.
void TransposePosition(Vector3& position, std::int32_t mode, std::int32_t x, std::int32_t y) {
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  switch (mode) {
    case 1: position[0] = fx; position[1] = fy; break;
    case 2: position[0] = fx; position[2] = fy; break;
    case 3: position[1] = fx; position[0] = fy; break;
    case 4: position[1] = fx; position[2] = fy; break;
    case 5: position[2] = fx; position[0] = fy; break;
    case 6: position[2] = fx; position[1] = fy; break;
    // Mode 2 with the second axis reversed, so y 50 gives -50. Subtracting from 0.0 makes y 0 a
    // plain 0 instead of the negative zero that a sign change would give.
    case 7: position[0] = fx; position[2] = 0.0f - fy; break;
    default: break;
  }
}

// Sends nothing to an engine and does not touch the parent, engine or handle fields.
void CreateNodeFromEditData(ObjectHeader* node, const extension::EditDataView& edit, const NodeEditLayout& layout,
                            const ObjectCreateParams& params) {
  namespace at = edit_fields;
  const NodeLayout& fields = kNode.layout;
  const std::size_t transform = layout.transform;
  std::int16_t mode = 0;
  // Needs the setting in both the edit data and the run data; otherwise the mode stays 0 and the
  // edited position is used whole.
  if (layout.transposition != 0 && fields.transposition.present()) {
    mode = edit.Read<std::int16_t>(layout.transposition);
    fields.transposition.In(node) = mode;
  }
  // Mode 0 takes the edited position; modes 1 to 7 replace the axes they
  // fill with the creation position; any other value leaves it at zero.
  if (mode >= 0 && mode <= 7) {
    Vector3& position = PositionOf(node);
    edit.Copy(transform + at::kPosition, position.data(), sizeof position);
    // Runs after the copy so that the axis the mode does not fill keeps its edited value: mode 1
    // created at 320, 240 with an edited z of 5 gives (320, 240, 5).
    TransposePosition(position, mode, params.x, params.y);
  }
  // A kind without rotation or scale keeps other settings at those places.
  if (fields.rotation.present()) edit.Copy(transform + at::kRotation, RotationOf(node).data(), sizeof(Vector3));
  if (fields.scale.present()) edit.Copy(transform + at::kScale, ScaleOf(node).data(), sizeof(Vector3));
  fields.visible.In(node) = edit.Read<std::uint8_t>(transform + at::kVisible);
  fields.culling.In(node) = edit.Read<std::int16_t>(transform + at::kCulling);
  fields.debug.In(node) = edit.Read<std::uint8_t>(transform + at::kDebug);
  UsesCollisionsOf(node) = edit.Read<std::uint8_t>(transform + at::kUseCollisions);
  edit.Copy(transform + at::kCollisionRadius, fields.collisionRadius.In(node).data(), sizeof(Vector3));
  edit.Copy(transform + at::kCollisionTranslation, fields.collisionTranslation.In(node).data(), sizeof(Vector3));
  // Has an offset of its own, not a distance from `transform`.
  fields.autoAdd.In(node) = edit.Read<std::uint8_t>(layout.autoAdd);
}

void AddToFrameEnginesOnce(ObjectHeader* node) {
  std::uint8_t& autoAdd = kNode.layout.autoAdd.In(node);
  if (autoAdd == 0) return;
  // Cleared before the loop, so the node is added at most once, even if the frame has no engine
  // yet.
  autoAdd = 0;
  ForEachEngineObject(node, [node](ObjectHeader* engine) {
    // Stored before the update because the callback looks the engine up here. With several engines
    // in the frame, each gets the node and the last one visited stays stored.
    EngineOf(node) = engine;
    SendNodeUpdate(node, engine);
  });
}

std::int32_t HandleNode(ObjectHeader* node) {
  AddToFrameEnginesOnce(node);
  const Field<std::int16_t>& transposition = kNode.layout.transposition;
  // A kind without the field counts as mode 0; reading the absent field would stop the program.
  const std::int16_t mode = transposition.present() ? transposition.In(node) : 0;
  if (mode == 0) return kRedisplay;
  // Repeated in every frame, so the axes the mode fills follow the 2D position and anything else
  // written to them is lost. The motion flag is set even without a live engine.
  TransposePosition(PositionOf(node), mode, node->x, node->y);
  extension::MotionChangedFlag(node) = 1;
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return kRedisplay;
  if (kNode.frameRefreshWithCallback) {
    SendNodeUpdate(node, engine);
  } else {
    // The node base's refresh hands the engine no callback.
    EngineMessage message{};
    message.SetAddress(MessageSlot::k84, engine);
    message.SetAddress(MessageSlot::k92, node);
    SendEngineRequest(engine, kNode.addOrUpdate, message, nullptr);
  }
  return kRedisplay;
}

// For kinds with nothing to refresh per frame: the return value ends the calls after the automatic
// add.
std::int32_t HandleNodeOnce(ObjectHeader* node) {
  AddToFrameEnginesOnce(node);
  return kNoFurtherCalls;
}

void RemoveNodeOnDestroy(ObjectHeader* node) {
  if (ObjectHeader* engine = LiveEngineOf(node)) {
    EngineMessage message = NodeRequest(node, engine);
    SendEngineRequest(engine, kReqRemoveNode, message, nullptr);
    // Cleared only after the request, which names the node by this handle.
    HandleOf(node) = 0;
  }
}

void DestroyNode(ObjectHeader* node, Bool32) { RemoveNodeOnDestroy(node); }

Word QVX_STDCALL AddNodeToEngine(ObjectHeader* node, Word, Word) {
  // The object comes from the runtime this instant: no frame test.
  ObjectHeader* engine = extension::ReadObjectParameter(node);
  if (!IsEngineObject(engine)) return 0;
  // Stored first, so that a callback during the update already finds the new engine.
  EngineOf(node) = engine;
  SendNodeUpdate(node, engine);
  return 0;
}

Word QVX_STDCALL RemoveNodeFromEngine(ObjectHeader* node, Word, Word) {
  ObjectHeader* engine = extension::ReadObjectParameter(node);
  if (!IsEngineObject(engine)) return 0;
  EngineMessage message = NodeRequest(node, engine);
  SendEngineRequest(engine, kReqRemoveNode, message, nullptr);
  HandleOf(node) = 0;
  // With no engine stored, LiveEngineOf returns null and later setters change only the run data,
  // until the node is added again.
  EngineOf(node) = nullptr;
  return 0;
}

}  // namespace qvx::nodes
