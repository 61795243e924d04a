// LumbrixBI: the billboard node. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/billboard/billboard_rows.h"

namespace qvx::nodes::billboard {
namespace {

constexpr std::uint32_t kObjectFlags = 0x911;

using BillboardRunData = extension::PendingRunData<kObjectFlags, 848>;

QVX_ASSERT_OFFSET_I686(BillboardRunData, reader, 636);
QVX_ASSERT_SIZE_I686(BillboardRunData, 848);

// Redisplayed every frame.
std::int32_t HandleBillboard(ObjectHeader*) { return 2; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, BillboardRunData>(
    {extension::Identifier("IRBI"), kObjectFlags, 116, 2}, &HandleBillboard, {.editorPosition = 32});

}  // namespace
}  // namespace qvx::nodes::billboard

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::billboard::kDefinition;

}  // namespace qvx::extension
