// Lumbrix2T: the text overlay. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/overlays/text_overlay_rows.h"

namespace qvx::nodes::text_overlay {
namespace {

constexpr std::uint32_t kObjectFlags = 0x10B11;

using TextOverlayRunData = extension::PendingRunData<kObjectFlags, 704>;

QVX_ASSERT_OFFSET_I686(TextOverlayRunData, reader, 672);
QVX_ASSERT_SIZE_I686(TextOverlayRunData, 704);

// Asks for no further per-frame calls.
std::int32_t HandleTextOverlay(ObjectHeader*) { return 1; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, TextOverlayRunData>(
    {extension::Identifier("IR2T"), kObjectFlags, 96, 1}, &HandleTextOverlay, {.textColour = 28});

}  // namespace
}  // namespace qvx::nodes::text_overlay

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::text_overlay::kDefinition;

}  // namespace qvx::extension
