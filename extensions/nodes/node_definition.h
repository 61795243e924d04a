// The node base is one design compiled into each scene-node plug-in against
// that plug-in's run-data layout, which the engine reads and writes in place.
// Each node plug-in describes its layout and its requests once, as the one
// `kNode`; the node base's routines reach the fields through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "qvx/engine_protocol.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

using Vector3 = std::array<float, 3>;

// Axes as the engine numbers them in its requests.
enum Axis : std::int32_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

// A field of a plug-in object's run data; offset 0 means that the object's
// kind has no such field.
template <typename T>
struct Field {
  std::uint16_t offset = 0;

  constexpr bool present() const { return offset != 0; }
  // Only a field the kind has: offset 0 is the runtime's ObjectHeader, which
  // a write through an absent field would corrupt. Reaching for one is a
  // fault of the plug-in's own tables, so it stops the program at once.
  T& In(ObjectHeader* runData) const {
    if (!present()) __builtin_trap();
    return *reinterpret_cast<T*>(reinterpret_cast<std::byte*>(runData) + offset);
  }
};

#define QVX_NODE_FIELD(RunData, member) \
  ::qvx::nodes::Field<decltype(RunData::member)> { static_cast<std::uint16_t>(offsetof(RunData, member)) }

// The node base's fields in the order in which most node kinds keep them.
struct NodeFields {
  Vector3 position;  // relative to the parent
  Vector3 rotation;  // degrees
  Vector3 scale;
  std::uint8_t visible;
  std::uint8_t unused1;
  std::int16_t culling;  // 0 off, 1 box, 2 frustum box, 3 frustum sphere
  std::uint8_t debug;
  std::uint8_t useCollisions;
  std::uint8_t unused2[2];
  Vector3 collisionRadius;
  Vector3 collisionTranslation;
  CollisionResultBlock firstResult;
  std::uint8_t autoAdd;  // add to the frame's engines on the first frame
  std::uint8_t unused3[3];
  std::int32_t parent;  // Fixed Value of the parent node, 0 for none
};

QVX_ASSERT_SIZE_I686(NodeFields, 164);
QVX_ASSERT_OFFSET_I686(NodeFields, visible, 36);
QVX_ASSERT_OFFSET_I686(NodeFields, culling, 38);
QVX_ASSERT_OFFSET_I686(NodeFields, useCollisions, 41);
QVX_ASSERT_OFFSET_I686(NodeFields, collisionRadius, 44);
QVX_ASSERT_OFFSET_I686(NodeFields, firstResult, 68);
QVX_ASSERT_OFFSET_I686(NodeFields, autoAdd, 156);
QVX_ASSERT_OFFSET_I686(NodeFields, parent, 160);

struct NodeLayout {
  Field<Vector3> position;
  Field<Vector3> rotation;
  Field<Vector3> scale;
  Field<std::uint8_t> visible;
  Field<std::int16_t> culling;
  Field<std::uint8_t> debug;
  Field<std::uint8_t> useCollisions;
  Field<Vector3> collisionRadius;
  Field<Vector3> collisionTranslation;
  Field<CollisionResultBlock> firstResult;
  Field<std::uint8_t> autoAdd;
  Field<std::int32_t> parent;
  Field<ObjectHeader*> engine;   // the stored engine object, null for none
  Field<std::uint32_t> handle;   // the engine's node handle, 0 when not in an engine
  Field<std::int16_t> transposition;  // of the 2D position into 3D, 0..7
};

// The layout of a run data that keeps the node base's fields as `node`, the
// engine and handle as `engine` and `handle`, and a transposition mode as
// `transposition` when it has one.
template <typename RunData>
constexpr NodeLayout NodeLayoutOf() {
  constexpr auto at = [](std::size_t nodeOffset, std::size_t member) {
    return static_cast<std::uint16_t>(nodeOffset + member);
  };
  constexpr std::size_t node = offsetof(RunData, node);
  NodeLayout layout{
      .position = {at(node, offsetof(NodeFields, position))},
      .rotation = {at(node, offsetof(NodeFields, rotation))},
      .scale = {at(node, offsetof(NodeFields, scale))},
      .visible = {at(node, offsetof(NodeFields, visible))},
      .culling = {at(node, offsetof(NodeFields, culling))},
      .debug = {at(node, offsetof(NodeFields, debug))},
      .useCollisions = {at(node, offsetof(NodeFields, useCollisions))},
      .collisionRadius = {at(node, offsetof(NodeFields, collisionRadius))},
      .collisionTranslation = {at(node, offsetof(NodeFields, collisionTranslation))},
      .firstResult = {at(node, offsetof(NodeFields, firstResult))},
      .autoAdd = {at(node, offsetof(NodeFields, autoAdd))},
      .parent = {at(node, offsetof(NodeFields, parent))},
      .engine = QVX_NODE_FIELD(RunData, engine),
      .handle = QVX_NODE_FIELD(RunData, handle),
      .transposition = {},
  };
  if constexpr (requires { RunData::transposition; }) layout.transposition = QVX_NODE_FIELD(RunData, transposition);
  return layout;
}

// Where the edit data keeps the node base's settings. From `transform` on,
// every node kind keeps them at the same distances (NodeEditFields).
struct NodeEditLayout {
  std::uint16_t transposition = 0;  // i16; 0: the kind has no transposition
  std::uint16_t transform = 0;
  std::uint16_t autoAdd = 0;  // u8
};

// Distances from NodeEditLayout::transform.
namespace edit_fields {
inline constexpr std::size_t kPosition = 0;
inline constexpr std::size_t kRotation = 12;
inline constexpr std::size_t kScale = 24;
inline constexpr std::size_t kVisible = 36;
inline constexpr std::size_t kCulling = 38;
inline constexpr std::size_t kDebug = 40;
inline constexpr std::size_t kUseCollisions = 41;
inline constexpr std::size_t kCollisionRadius = 44;
inline constexpr std::size_t kCollisionTranslation = 56;
}  // namespace edit_fields

// The material slots of a mesh node: the Material Cache Object Fixed Value
// that the node last asked its engine to put into each slot.
using MaterialSlotList = std::vector<std::int32_t>;
// Begin, end and capacity, as the release target's own lists.
QVX_ASSERT_SIZE_I686(MaterialSlotList, 12);

// The file name the engine reads in place while it saves a mesh.
inline constexpr std::size_t kMeshFileNameSize = 260;
using MeshFileName = std::array<char, kMeshFileNameSize>;

// The mesh layer's fields, for the node kinds that carry meshes.
struct MeshLayout {
  Field<MaterialSlotList*> materialSlots;
  Field<MeshFileName> fileName;
};

// How a kind's add-or-update request names the node: with the node's
// callback at 88 and its run data at 92, or, for a kind that takes no
// callback (the sky), with its run data at 88.
enum class UpdateForm { kWithCallback, kRunDataAt88 };

struct NodeDefinition {
  NodeLayout layout;
  EngineRequest addOrUpdate;  // the kind's add-or-update request
  UpdateForm updateForm = UpdateForm::kWithCallback;
  // The kind's numbers of "has collided with a node" and "has collided with
  // node", raised once each per collision result.
  std::int32_t collidedCondition;
  std::int32_t collidedWithNodeCondition;
  MeshLayout mesh = {};
  // Whether the per-frame refresh of a node that follows its 2D position
  // hands the engine the node's callback, as every other update does.
  bool frameRefreshWithCallback = false;
};

extern const NodeDefinition kNode;

// The node base's fields of a node of the plug-in's kind.
inline Vector3& PositionOf(ObjectHeader* node) { return kNode.layout.position.In(node); }
inline Vector3& RotationOf(ObjectHeader* node) { return kNode.layout.rotation.In(node); }
inline Vector3& ScaleOf(ObjectHeader* node) { return kNode.layout.scale.In(node); }
inline ObjectHeader*& EngineOf(ObjectHeader* node) { return kNode.layout.engine.In(node); }
inline std::uint32_t& HandleOf(ObjectHeader* node) { return kNode.layout.handle.In(node); }
inline std::int32_t& ParentOf(ObjectHeader* node) { return kNode.layout.parent.In(node); }
inline std::uint8_t& UsesCollisionsOf(ObjectHeader* node) { return kNode.layout.useCollisions.In(node); }
inline CollisionResultBlock& FirstResultOf(ObjectHeader* node) { return kNode.layout.firstResult.In(node); }

}  // namespace qvx::nodes
