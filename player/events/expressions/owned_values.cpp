/*
 * Gives stored values their own heap copy of a text and frees it when the value is replaced or
 * released.
 */
#include "events/expressions/owned_values.h"

#include <cwchar>

#include "events/expressions/value_conversions.h"
#include "qvx/memory.h"
#include "runner/data/heap_string.h"

namespace qvx::player {

void StoreValue(RunValue& destination, const RunValue& source) {
  RunValue stored = source;
  // The copy is made before the release, since the source text may be the very one the release
  // frees.
  if (IsText(source)) stored.text = NewHeapString(ValueAsString(source));
  ReleaseValue(destination);
  destination = stored;
}

void ReleaseValue(RunValue& value) {
  if (IsText(value)) FreeBlock(value.text);
  value = RunValue{};
}

void ReleaseValues(RunValue* values, std::int32_t count) {
  for (std::int32_t i = 0; values && i < count; ++i) ReleaseValue(values[i]);
}

}  // namespace qvx::player
