// The font a counter or a text object was given by the font actions: a
// font of the application's font bank, kept in the kind's fields.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

// The override goes with its object, and so does the cache's font of that
// number: the bank may give the number to another font. It becomes 0.
void ReleaseFontOverride(ObjectHeader& object, std::int32_t& font);

}  // namespace qvx::player
