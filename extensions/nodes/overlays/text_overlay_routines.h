// The text overlay's run object: the overlay base (overlay_base.h) and the
// text, font, colour and transparency it shares with the 3D text
// (nodes/text_object.h). Changes are only stored: the engine reads them in
// place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes::text_overlay {

std::int32_t CreateTextOverlay(ObjectHeader* overlay, const std::byte* editData, const ObjectCreateParams* params);
void DestroyTextOverlay(ObjectHeader* overlay, Bool32 fast);
// The first and only frame: the automatic add; no further calls.
std::int32_t HandleTextOverlay(ObjectHeader* overlay);

}  // namespace qvx::nodes::text_overlay
