// LumbrixPR: the primitive mesh node, a cube, sphere, arrow, plane, tube,
// cylinder or cone that the engine builds from the shape and parameters in
// the node's run data.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"
#include "nodes/primitive/primitive_routines.h"
#include "nodes/primitive/primitive_rows.h"
#include "nodes/primitive/primitive_run_data.h"

namespace qvx::nodes::primitive {
namespace {

constexpr std::int32_t kCollidedCondition = 10;
constexpr std::int32_t kCollidedWithNodeCondition = 12;

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, PrimitiveRunData>(
    {extension::Identifier("IRPR"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleNode, .create = &CreatePrimitive, .destroy = &DestroyPrimitive},
    {.editorPosition = edit::kEditorPosition});

}  // namespace
}  // namespace qvx::nodes::primitive

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::primitive::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

constinit const NodeDefinition kNode = {
    .layout = NodeLayoutOf<primitive::PrimitiveRunData>(),
    .addOrUpdate = kReqAddOrUpdatePrimitiveNode,
    .collidedCondition = primitive::kCollidedCondition,
    .collidedWithNodeCondition = primitive::kCollidedWithNodeCondition,
    .mesh = {.materialSlots = QVX_NODE_FIELD(primitive::PrimitiveRunData, materialSlots),
             .fileName = QVX_NODE_FIELD(primitive::PrimitiveRunData, fileName)},
};

}  // namespace qvx::nodes
