// LumbrixST: the static mesh node. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/static_mesh/static_mesh_rows.h"

namespace qvx::nodes::static_mesh {
namespace {

constexpr std::uint32_t kObjectFlags = 0x911;

using StaticMeshRunData = extension::PendingRunData<kObjectFlags, 1088>;

QVX_ASSERT_OFFSET_I686(StaticMeshRunData, reader, 636);
QVX_ASSERT_SIZE_I686(StaticMeshRunData, 1088);

// Redisplayed every frame.
std::int32_t HandleStaticMesh(ObjectHeader*) { return 2; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, StaticMeshRunData>(
    {extension::Identifier("IRST"), kObjectFlags, 364, 1}, &HandleStaticMesh);

}  // namespace
}  // namespace qvx::nodes::static_mesh

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::static_mesh::kDefinition;

}  // namespace qvx::extension
