/*
 * Keeps a primitive's shape in its run data and tells the engine when it changes. Setters store
 * first and then call GeometryChanged, which sends an update only when there is a live engine.
 * Creation copies the shape, then lets the node base read its own settings; destruction leaves the
 * engine before it frees anything.
 */
#include "nodes/primitive/primitive_routines.h"

#include <algorithm>

#include "framework/edit_data.h"
#include "framework/object_lookup.h"
#include "nodes/engine_requests.h"
#include "nodes/mesh_layer.h"
#include "nodes/node_engine.h"

namespace qvx::nodes::primitive {

namespace {

// A primitive's 2D object has a fixed size.
constexpr std::int32_t kObjectSize = 32;

}  // namespace

void GeometryChanged(ObjectHeader* node) {
  if (ObjectHeader* engine = LiveEngineOf(node)) {
    // Set ahead of the send, so that the flag is already in the run data when the update goes out.
    PrimitiveOf(node).geometryChanged = 1;
    SendNodeUpdate(node, engine);
  }
}

Word QVX_STDCALL SetPrimitiveType(ObjectHeader* node, Word, Word) {
  // Clamped as 32 bits before the cast: 9 gives 6, -2 gives 0, and 65536 gives 6 where a cast
  // first would wrap it to 0.
  const auto type = static_cast<std::int16_t>(
      std::clamp<std::int32_t>(extension::ReadIntegerParameter(node), kCube, kCone));
  std::int16_t& stored = PrimitiveOf(node).type;
  if (type == stored) return 0;
  stored = type;
  GeometryChanged(node);
  return 0;
}

Word PrimitiveType(ObjectHeader* node, Word) { return PrimitiveOf(node).type; }

Word QVX_STDCALL RotateNodeXToTarget(ObjectHeader* node, Word, Word) {
  const std::int32_t target = extension::ReadIntegerParameter(node);
  // A fixed value of 0 means no target; the request is still sent, with a null address.
  ObjectHeader* object = target != 0 ? extension::FindObjectByFixedValue(target, node) : nullptr;
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  input.SetAddress(MessageSlot::k92, object);
  EngineMessage ignored{};
  SendEngineRequest(engine, kReqRotateXToTarget, input, &ignored);
  UpdateNode(node);
  return 0;
}

std::int32_t CreatePrimitive(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params) {
  const extension::EditDataView edit(editData);
  node->x = params->x;
  node->y = params->y;
  node->width = kObjectSize;
  node->height = kObjectSize;
  PrimitiveRunData& primitive = PrimitiveOf(node);
  edit.Copy(edit::kParameters, &primitive.parameters, sizeof primitive.parameters);
  // Edit data keeps whatever shape number it holds: only the action clamps.
  primitive.type = edit.Read<std::int16_t>(edit::kType);
  CreateNodeFromEditData(node, edit, edit::kNodeSettings, *params);
  CreateMaterialSlots(node);
  return 0;
}

void DestroyPrimitive(ObjectHeader* node, Bool32) {
  // The engine reads the run data in place, so the node leaves it before the slots go.
  RemoveNodeOnDestroy(node);
  DestroyMaterialSlots(node);
}

}  // namespace qvx::nodes::primitive
