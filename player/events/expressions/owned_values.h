// Values that last: global values and alterable values keep their texts
// as copies of their own, since a text an expression gives points into the
// event data, another value or the per-cycle pool, all of which can go
// before the value does. Every store into such a table goes through
// StoreValue, and whoever frees the table releases its values first.
#pragma once

#include <cstdint>

#include "qvx/run_value.h"

namespace qvx::player {

// destination := source, a text as a copy the destination owns (a null
// text when memory runs out, which reads as the empty string); the text
// the destination owned before is freed. The source may be the
// destination itself, or hold the text the destination owns.
void StoreValue(RunValue& destination, const RunValue& source);

// Frees the text a stored value owns; the value becomes integer 0.
void ReleaseValue(RunValue& value);
void ReleaseValues(RunValue* values, std::int32_t count);

}  // namespace qvx::player
