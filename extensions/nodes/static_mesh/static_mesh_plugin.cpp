// LumbrixST: the static mesh node, whose geometry the engine loads from the
// mesh file named in the node's run data, plain or as an octree.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"
#include "nodes/static_mesh/static_mesh_routines.h"
#include "nodes/static_mesh/static_mesh_rows.h"
#include "nodes/static_mesh/static_mesh_run_data.h"

namespace qvx::nodes::static_mesh {
namespace {

constexpr std::int32_t kCollidedCondition = 12;
constexpr std::int32_t kCollidedWithNodeCondition = 14;

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, StaticMeshRunData>(
    {extension::Identifier("IRST"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleNode, .create = &CreateStaticMesh, .destroy = &DestroyStaticMesh});

}  // namespace
}  // namespace qvx::nodes::static_mesh

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::static_mesh::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

constinit const NodeDefinition kNode = {
    .layout = NodeLayoutOf<static_mesh::StaticMeshRunData>(),
    .addOrUpdate = kReqAddOrUpdateStaticMeshNode,
    .collidedCondition = static_mesh::kCollidedCondition,
    .collidedWithNodeCondition = static_mesh::kCollidedWithNodeCondition,
    .mesh = {.materialSlots = QVX_NODE_FIELD(static_mesh::StaticMeshRunData, materialSlots),
             .fileName = QVX_NODE_FIELD(static_mesh::StaticMeshRunData, meshPath)},
};

}  // namespace qvx::nodes
