// LumbrixIM: the image overlay. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/overlays/image_overlay_rows.h"

namespace qvx::nodes::image_overlay {
namespace {

constexpr std::uint32_t kObjectFlags = 0xB11;

using ImageOverlayRunData = extension::PendingRunData<kObjectFlags, 712>;

QVX_ASSERT_OFFSET_I686(ImageOverlayRunData, reader, 672);
QVX_ASSERT_SIZE_I686(ImageOverlayRunData, 712);

// Redisplayed every frame.
std::int32_t HandleImageOverlay(ObjectHeader*) { return 2; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, ImageOverlayRunData>(
    {extension::Identifier("IRIM"), kObjectFlags, 40, 1}, &HandleImageOverlay);

}  // namespace
}  // namespace qvx::nodes::image_overlay

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::image_overlay::kDefinition;

}  // namespace qvx::extension
