// LumbrixLI: the light node, a point, spot or directional light of the
// engine's scene whose colours, range, cone and attenuation the engine
// reads from the node's run data.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/light/light_routines.h"
#include "nodes/light/light_rows.h"
#include "nodes/light/light_run_data.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"

namespace qvx::nodes::light {
namespace {

constexpr std::int32_t kCollidedCondition = 9;
constexpr std::int32_t kCollidedWithNodeCondition = 10;

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, LightRunData>(
    {extension::Identifier("IRLI"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleNodeOnce, .create = &CreateLight, .destroy = &DestroyNode});

}  // namespace
}  // namespace qvx::nodes::light

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::light::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

constinit const NodeDefinition kNode = {
    .layout = NodeLayoutOf<light::LightRunData>(),
    .addOrUpdate = kReqAddOrUpdateLightNode,
    .collidedCondition = light::kCollidedCondition,
    .collidedWithNodeCondition = light::kCollidedWithNodeCondition,
};

}  // namespace qvx::nodes
