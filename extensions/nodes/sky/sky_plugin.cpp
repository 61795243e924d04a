// LumbrixSK: the sky of the engine's scene, a box of six images or a dome
// textured with one, which the engine reads from the sky's run data. The
// images come from the application's image bank; those the sky loads from
// files or Surface objects are its own.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"
#include "nodes/sky/sky_routines.h"
#include "nodes/sky/sky_rows.h"
#include "nodes/sky/sky_run_data.h"

namespace qvx::nodes::sky {
namespace {

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, SkyRunData>(
    {extension::Identifier("IRSK"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleNodeOnce, .create = &CreateSky, .destroy = &DestroySky});

}  // namespace
}  // namespace qvx::nodes::sky

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::sky::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

// The sky hands the engine no callback and has no collision conditions.
constinit const NodeDefinition kNode = {
    .layout = sky::SkyLayout(),
    .addOrUpdate = kReqAddOrUpdateSkyNode,
    .updateForm = UpdateForm::kRunDataAt88,
    .collidedCondition = -1,
    .collidedWithNodeCondition = -1,
};

}  // namespace qvx::nodes
