// LumbrixBI: the billboard node, a rectangle of the engine's scene with a
// colour and alpha at its top and bottom vertices and one material.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/billboard/billboard_routines.h"
#include "nodes/billboard/billboard_rows.h"
#include "nodes/billboard/billboard_run_data.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"

namespace qvx::nodes::billboard {
namespace {

constexpr std::int32_t kCollidedCondition = 11;
constexpr std::int32_t kCollidedWithNodeCondition = 12;

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, BillboardRunData>(
    {extension::Identifier("IRBI"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleNode, .create = &CreateBillboard, .destroy = &DestroyNode},
    {.editorPosition = edit::kEditorPosition});

}  // namespace
}  // namespace qvx::nodes::billboard

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::billboard::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

constinit const NodeDefinition kNode = {
    .layout = billboard::BillboardLayout(),
    .addOrUpdate = kReqAddOrUpdateBillboardNode,
    .collidedCondition = billboard::kCollidedCondition,
    .collidedWithNodeCondition = billboard::kCollidedWithNodeCondition,
    .frameRefreshWithCallback = true,
};

}  // namespace qvx::nodes
