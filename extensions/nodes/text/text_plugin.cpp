// LumbrixTX: the 3D text node, a text that the engine shows in its scene in
// the node's font, colour and transparency. The runtime's font and
// text-colour actions reach it through the entry points of
// nodes/text_object.h.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"
#include "nodes/text/text_routines.h"
#include "nodes/text/text_rows.h"
#include "nodes/text/text_run_data.h"
#include "nodes/text_object.h"

namespace qvx::nodes::text {
namespace {

constexpr std::int32_t kCollidedCondition = 9;
constexpr std::int32_t kCollidedWithNodeCondition = 10;

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, TextRunData>(
    {extension::Identifier("IRTX"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleNodeOnce, .create = &CreateText, .destroy = &DestroyText}, {.textColour = edit::kColour});

}  // namespace
}  // namespace qvx::nodes::text

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::text::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

constinit const NodeDefinition kNode = {
    .layout = NodeLayoutOf<text::TextRunData>(),
    .addOrUpdate = kReqAddOrUpdateTextNode,
    .collidedCondition = text::kCollidedCondition,
    .collidedWithNodeCondition = text::kCollidedWithNodeCondition,
};

constinit const TextObjectDefinition kTextObject = {
    .colour = QVX_NODE_FIELD(text::TextRunData, colour),
    .font = QVX_NODE_FIELD(text::TextRunData, font),
    .text = QVX_NODE_FIELD(text::TextRunData, text),
    .transparency = QVX_NODE_FIELD(text::TextRunData, transparency),
    .changed = &UpdateNode,
    .fontChanged = &text::TextFontChanged,
};

}  // namespace qvx::nodes
