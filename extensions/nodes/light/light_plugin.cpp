// LumbrixLI: the light node. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/light/light_rows.h"

namespace qvx::nodes::light {
namespace {

constexpr std::uint32_t kObjectFlags = 0x901;

using LightRunData = extension::PendingRunData<kObjectFlags, 580>;

QVX_ASSERT_OFFSET_I686(LightRunData, reader, 360);
QVX_ASSERT_SIZE_I686(LightRunData, 580);

// Asks for no further per-frame calls.
std::int32_t HandleLight(ObjectHeader*) { return 1; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, LightRunData>(
    {extension::Identifier("IRLI"), kObjectFlags, 132, 1}, &HandleLight);

}  // namespace
}  // namespace qvx::nodes::light

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::light::kDefinition;

}  // namespace qvx::extension
