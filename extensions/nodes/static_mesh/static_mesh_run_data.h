// The run data of a static mesh node, which the engine reads in place: the
// path of the mesh file and the octree flag it loads the mesh by, the node
// base's fields and the mesh layer's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/run_data.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::static_mesh {

inline constexpr std::uint32_t kObjectFlags = 0x911;

struct StaticMeshRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  // Also where the mesh layer's saves put the name of the file they write.
  MeshFileName meshPath;
  std::uint8_t octree;  // 1: the engine loads the mesh as an octree
  std::uint8_t unused901;
  std::int16_t transposition;
  std::uint8_t unused904[8];
  NodeFields node;
  MaterialSlotList* materialSlots;
  ObjectHeader* engine;
  std::uint32_t handle;
};

QVX_ASSERT_SIZE_I686(StaticMeshRunData, 1088);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, reader, 636);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, meshPath, 640);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, octree, 900);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, transposition, 902);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node, 912);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.rotation, 924);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.visible, 948);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.culling, 950);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.useCollisions, 953);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.collisionRadius, 956);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.collisionTranslation, 968);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.firstResult, 980);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.firstResult.entry, 1056);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.firstResult.resultIndex, 1060);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.firstResult.next, 1064);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.autoAdd, 1068);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, node.parent, 1072);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, materialSlots, 1076);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, engine, 1080);
QVX_ASSERT_OFFSET_I686(StaticMeshRunData, handle, 1084);

// The edit data: the header, the mesh path and the octree flag, then the
// node base's settings.
namespace edit {
inline constexpr std::uint16_t kSize = 364;
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kMeshPath = 20;
inline constexpr std::size_t kOctree = 280;
inline constexpr NodeEditLayout kNodeSettings{.transposition = 282, .transform = 292, .autoAdd = 360};
}  // namespace edit

inline StaticMeshRunData& StaticMeshOf(ObjectHeader* node) { return *reinterpret_cast<StaticMeshRunData*>(node); }

}  // namespace qvx::nodes::static_mesh
