/*
 * Creates, runs and destroys the text overlay, handing each step to the overlay base and the
 * shared text-object layer.
 */
#include "nodes/overlays/text_overlay_routines.h"

#include "framework/edit_data.h"
#include "nodes/overlays/overlay_base.h"
#include "nodes/overlays/text_overlay_run_data.h"
#include "nodes/text_object.h"

namespace qvx::nodes::text_overlay {

std::int32_t CreateTextOverlay(ObjectHeader* overlay, const std::byte* editData, const ObjectCreateParams* params) {
  const extension::EditDataView edit(editData);
  CreateOverlay(overlay, edit, {.width = edit::kWidth, .height = edit::kHeight, .autoAdd = edit::kAutoAdd}, *params);
  CreateTextObject(overlay, edit,
                   {.colour = edit::kColour, .font = edit::kFont, .transparency = edit::kTransparency, .text = edit::kText});
  return 0;
}

void DestroyTextOverlay(ObjectHeader* overlay, Bool32) {
  // Leaving the engine comes first: it reads the text and font in place, so they must not be freed
  // while it still holds the overlay.
  RemoveOverlayOnDestroy(overlay);
  DestroyTextObject(overlay);
}

std::int32_t HandleTextOverlay(ObjectHeader* overlay) {
  AddOverlayToFrameEnginesOnce(overlay);
  return 1;
}

}  // namespace qvx::nodes::text_overlay
