// Lumbrix2T: the text overlay. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/expression_reader.h"
#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/overlays/text_overlay_rows.h"

namespace qvx::nodes::text_overlay {
namespace {

constexpr std::uint32_t kObjectFlags = 0x10B11;

struct TextOverlayRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  std::byte pendingFields[28];  // laid out with the plug-in's own work
};

QVX_ASSERT_OFFSET_I686(TextOverlayRunData, reader, 672);
QVX_ASSERT_SIZE_I686(TextOverlayRunData, 704);

// Asks for no further per-frame calls.
std::int32_t HandleTextOverlay(ObjectHeader*) { return 1; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

}  // namespace
}  // namespace qvx::nodes::text_overlay

namespace qvx::extension {

constinit const PluginDefinition kPlugin{
    .identifier = Identifier("IR2T"),
    .objectFlags = nodes::text_overlay::kObjectFlags,
    .editDataSize = 96,
    .editVersion = 1,
    .runDataSize = sizeof(nodes::text_overlay::TextOverlayRunData),
    .ownFieldsOffset = offsetof(nodes::text_overlay::TextOverlayRunData, reader),
    .conditions = nodes::text_overlay::Tables::conditions,
    .actions = nodes::text_overlay::Tables::actions,
    .expressions = nodes::text_overlay::Tables::expressions,
    .handle = &nodes::text_overlay::HandleTextOverlay,
    .editTextColourOffset = 28,
};

}  // namespace qvx::extension
