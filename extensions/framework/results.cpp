/*
 * Turns a float or a text into the single Word an expression returns, setting the matching bit in
 * the object's state and leaving its other bits alone.
 */
#include "framework/results.h"

#include <bit>
#include <cstring>

#include "framework/services.h"

namespace qvx::extension {

Word FloatResult(ObjectHeader* runData, float value) {
  runData->state |= kStateFloatResult;
  // The bits are passed on, not the numeric value: 1.0f becomes 0x3F800000.
  return static_cast<Word>(std::bit_cast<std::uint32_t>(value));
}

namespace {

const char kEmptyText[] = "";

}  // namespace

Word TextResult(ObjectHeader* runData, std::string_view text) {
  runData->state |= kStateTextResult;
  auto* buffer = reinterpret_cast<char*>(
      ServicesOf(runData).getStringBuffer(runData, 0, static_cast<Word>(text.size() + 1)));
  if (buffer == nullptr) return reinterpret_cast<Word>(kEmptyText);
  std::memcpy(buffer, text.data(), text.size());
  // A string_view need not end in a zero, so the extra byte requested above holds one.
  buffer[text.size()] = '\0';
  return reinterpret_cast<Word>(buffer);
}

Word KeptTextResult(ObjectHeader* runData, const char* text) {
  runData->state |= kStateTextResult;
  return reinterpret_cast<Word>(text != nullptr ? text : kEmptyText);
}

}  // namespace qvx::extension
