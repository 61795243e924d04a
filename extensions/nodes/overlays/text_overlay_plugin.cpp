// Lumbrix2T: the text overlay, a text that the engine shows flat over its
// scene in the overlay's font, colour and transparency. The runtime's font
// and text-colour actions reach it through the entry points of
// nodes/text_object.h.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/node_definition.h"
#include "nodes/overlays/overlay_base.h"
#include "nodes/overlays/text_overlay_routines.h"
#include "nodes/overlays/text_overlay_rows.h"
#include "nodes/overlays/text_overlay_run_data.h"
#include "nodes/text_object.h"

namespace qvx::nodes::text_overlay {
namespace {

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, TextOverlayRunData>(
    {extension::Identifier("IR2T"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleTextOverlay, .create = &CreateTextOverlay, .destroy = &DestroyTextOverlay},
    {.textColour = edit::kColour});

}  // namespace
}  // namespace qvx::nodes::text_overlay

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::text_overlay::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

constinit const OverlayDefinition kOverlay = {
    .engine = QVX_NODE_FIELD(text_overlay::TextOverlayRunData, engine),
    .autoAdd = QVX_NODE_FIELD(text_overlay::TextOverlayRunData, autoAdd),
    .add = kReqAddTextOverlay,
    .remove = kReqRemoveTextOverlay,
};

// Every change is only stored: the engine reads the overlay in place.
constinit const TextObjectDefinition kTextObject = {
    .colour = QVX_NODE_FIELD(text_overlay::TextOverlayRunData, colour),
    .font = QVX_NODE_FIELD(text_overlay::TextOverlayRunData, font),
    .text = QVX_NODE_FIELD(text_overlay::TextOverlayRunData, text),
    .transparency = QVX_NODE_FIELD(text_overlay::TextOverlayRunData, transparency),
};

}  // namespace qvx::nodes
