// Results of expressions: an integer is returned as it is; a float or a text
// also marks the object's state word, which the runtime cleared before the
// call, so that it reads the word as the right type.
#pragma once

#include <cstdint>
#include <string_view>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::extension {

Word FloatResult(ObjectHeader* runData, float value);
// Copies the text into a buffer of the runtime's per-cycle pool, which frees
// it at the end of the cycle. When the pool has no buffer to give, the result
// is a constant empty text, never a null address.
Word TextResult(ObjectHeader* runData, std::string_view text);
// A text the object keeps itself, handed over without a copy: the runtime
// converts a text result at once, before the object can change it. Null
// gives the empty text.
Word KeptTextResult(ObjectHeader* runData, const char* text);

}  // namespace qvx::extension
