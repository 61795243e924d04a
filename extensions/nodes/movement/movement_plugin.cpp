// LumbrixMO: the node movement object. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/movement/movement_rows.h"

namespace qvx::nodes::movement {
namespace {

constexpr std::uint32_t kObjectFlags = 0x901;

using MovementRunData = extension::PendingRunData<kObjectFlags, 416>;

QVX_ASSERT_OFFSET_I686(MovementRunData, reader, 360);
QVX_ASSERT_SIZE_I686(MovementRunData, 416);

// Called again every frame, never redisplayed.
std::int32_t HandleMovement(ObjectHeader*) { return 0; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, MovementRunData>(
    {extension::Identifier("IRMO"), kObjectFlags, 20, 1}, &HandleMovement);

}  // namespace
}  // namespace qvx::nodes::movement

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::movement::kDefinition;

}  // namespace qvx::extension
