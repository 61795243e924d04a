// LumbrixTX: the 3D text node. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/text/text_rows.h"

namespace qvx::nodes::text {
namespace {

constexpr std::uint32_t kObjectFlags = 0x10901;

using TextRunData = extension::PendingRunData<kObjectFlags, 556>;

QVX_ASSERT_OFFSET_I686(TextRunData, reader, 360);
QVX_ASSERT_SIZE_I686(TextRunData, 556);

// Asks for no further per-frame calls.
std::int32_t HandleText(ObjectHeader*) { return 1; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, TextRunData>(
    {extension::Identifier("IRTX"), kObjectFlags, 156, 1}, &HandleText, {.textColour = 88});

}  // namespace
}  // namespace qvx::nodes::text

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::text::kDefinition;

}  // namespace qvx::extension
