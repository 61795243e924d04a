// LumbrixMO: the node movement object. It moves any number of the engine's
// nodes, each to a point, along waypoints or in a direction, steers a
// camera node as a first-person camera, and reads and moves the cursor.
#include "framework/plugin_tables.h"
#include "nodes/movement/movement_rows.h"
#include "nodes/movement/movement_run_data.h"
#include "nodes/movement/node_movements.h"

namespace qvx::nodes::movement {
namespace {

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, MovementRunData>(
    {extension::Identifier("IRMO"), kObjectFlags, 20, 1},
    {.handle = &HandleMovementObject, .create = &CreateMovementObject, .destroy = &DestroyMovementObject});

}  // namespace
}  // namespace qvx::nodes::movement

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::movement::kDefinition;

}  // namespace qvx::extension
