/*
 * Sets up, re-adds and tears down the run object of a 3D text. Creation fills the node base from
 * the edit data before the text's own settings. A font change removes the engine's node and sends
 * an update, and destruction takes the node away before its data is freed.
 */
#include "nodes/text/text_routines.h"

#include "framework/edit_data.h"
#include "nodes/engine_requests.h"
#include "nodes/node_engine.h"
#include "nodes/text/text_run_data.h"
#include "nodes/text_object.h"

namespace qvx::nodes::text {

namespace {

// A 3D text's 2D object has a fixed size.
constexpr std::int32_t kObjectSize = 32;

}  // namespace

void TextFontChanged(ObjectHeader* node) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return;
  std::uint32_t& handle = HandleOf(node);
  if (handle != 0) {
    EngineMessage removal = NodeRequest(node, engine);
    SendEngineRequest(engine, kReqRemoveNode, removal, nullptr);
    // With the handle back at 0, the update below adds a node instead of changing the removed one.
    handle = 0;
  }
  SendNodeUpdate(node, engine);
}

std::int32_t CreateText(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params) {
  const extension::EditDataView edit(editData);
  node->x = params->x;
  node->y = params->y;
  node->width = kObjectSize;
  node->height = kObjectSize;
  // No transposition: the position is the edited one.
  CreateNodeFromEditData(node, edit, edit::kNodeSettings, *params);
  CreateTextObject(node, edit,
                   {.colour = edit::kColour, .font = edit::kFont, .transparency = edit::kTransparency, .text = edit::kText});
  return 0;
}

void DestroyText(ObjectHeader* node, Bool32) {
  // The engine reads the text and font in place, so the node goes before they are freed.
  RemoveNodeOnDestroy(node);
  DestroyTextObject(node);
}

}  // namespace qvx::nodes::text
