// LumbrixIM: the image overlay, one image of a list shown flat over the
// engine's scene in a rectangle of its own. The images come from the
// application's image bank; those the overlay loads from files or Surface
// objects are its own.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/node_definition.h"
#include "nodes/overlays/image_overlay_routines.h"
#include "nodes/overlays/image_overlay_rows.h"
#include "nodes/overlays/image_overlay_run_data.h"
#include "nodes/overlays/overlay_base.h"

namespace qvx::nodes::image_overlay {
namespace {

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, ImageOverlayRunData>(
    {extension::Identifier("IRIM"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleImageOverlay, .create = &CreateImageOverlay, .destroy = &DestroyImageOverlay});

}  // namespace
}  // namespace qvx::nodes::image_overlay

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::image_overlay::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

constinit const OverlayDefinition kOverlay = {
    .engine = QVX_NODE_FIELD(image_overlay::ImageOverlayRunData, engine),
    .autoAdd = QVX_NODE_FIELD(image_overlay::ImageOverlayRunData, autoAdd),
    .add = kReqAddImageOverlay,
    .remove = kReqRemoveImageOverlay,
};

}  // namespace qvx::nodes
