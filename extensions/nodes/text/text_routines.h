// The 3D text node's run object: what it keeps beyond the node base (the
// text, its font, colour and transparency; nodes/text_object.h) and how the
// engine learns of their changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes::text {

// The engine takes a new font only when it adds the node: a live engine
// drops the node (when it holds it) and adds it again.
void TextFontChanged(ObjectHeader* node);

std::int32_t CreateText(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params);
void DestroyText(ObjectHeader* node, Bool32 fast);

}  // namespace qvx::nodes::text
