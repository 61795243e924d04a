// LumbrixSK: the sky node. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/sky/sky_rows.h"

namespace qvx::nodes::sky {
namespace {

constexpr std::uint32_t kObjectFlags = 0x901;

using SkyRunData = extension::PendingRunData<kObjectFlags, 444>;

QVX_ASSERT_OFFSET_I686(SkyRunData, reader, 360);
QVX_ASSERT_SIZE_I686(SkyRunData, 444);

// Asks for no further per-frame calls.
std::int32_t HandleSky(ObjectHeader*) { return 1; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, SkyRunData>(
    {extension::Identifier("IRSK"), kObjectFlags, 84, 1}, &HandleSky);

}  // namespace
}  // namespace qvx::nodes::sky

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::sky::kDefinition;

}  // namespace qvx::extension
