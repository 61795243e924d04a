/*
 * Finds a parameter inside a packed record by stepping over those before it, then decodes it as a
 * number or a text. The condition and action lookups share one walk and differ only in the header
 * size they skip. Their null result can go straight to the decoders, which answer it with zero or
 * the empty text. Expression parameters go to the evaluator; the others are read in place after a
 * size check.
 */
#include "events/common/common_records.h"

#include <cwchar>

#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"

namespace qvx::player {

namespace {

const std::byte* NthParameter(const std::byte* record, std::size_t headerSize, std::int32_t n) {
  const std::int16_t size = Load<std::int16_t>(record);
  if (n < 0 || n >= Load<std::int8_t>(record + kRecordParameterCount) || size <= 0) return nullptr;
  const std::byte* end = record + size;
  const std::byte* parameter = record + headerSize;
  for (std::int32_t i = 0;; ++i) {
    if (end - parameter < static_cast<std::ptrdiff_t>(kParameterHeaderSize)) return nullptr;
    const std::int16_t bytes = Load<std::int16_t>(parameter);
    // A size must cover its own header, so the walk moves forward on each step, and must end
    // within the record. Checking before the rank test means the parameter returned has passed
    // too.
    if (bytes < static_cast<std::int16_t>(kParameterHeaderSize) || bytes > end - parameter) return nullptr;
    if (i == n) return parameter;
    parameter += bytes;
  }
}

bool IsWideConstant(std::int16_t code) { return code == 2 || code == 24 || code == 25 || code == 29; }

}  // namespace

const std::byte* ConditionParameter(const std::byte* record, std::int32_t n) {
  return NthParameter(record, kConditionHeaderSize, n);
}
const std::byte* ActionParameter(const std::byte* record, std::int32_t n) {
  return NthParameter(record, kActionHeaderSize, n);
}

const std::byte* ParameterData(const std::byte* parameter, std::size_t bytes) {
  if (!parameter) return nullptr;
  const std::int16_t size = Load<std::int16_t>(parameter);
  // The sign is tested first because the cast would turn -1 into a huge size that passes the
  // comparison.
  if (size < 0 || static_cast<std::size_t>(size) < kParameterHeaderSize + bytes) return nullptr;
  return parameter + kParameterHeaderSize;
}

RunValue ParameterNumber(RunHeader& header, const std::byte* parameter) {
  if (!parameter) return IntegerValue(0);
  const std::int16_t code = ParameterCodeOf(parameter);
  if (IsExpressionParameter(code)) return EvaluateParameterExpression(header, parameter);
  if (IsWideConstant(code)) {
    const std::byte* data = ParameterData(parameter, sizeof(std::int32_t));
    return IntegerValue(data ? Load<std::int32_t>(data) : 0);
  }
  const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
  // The load is signed, so a stored 0xFFFF reads as -1, not 65535.
  return IntegerValue(data ? Load<std::int16_t>(data) : 0);
}

std::int32_t ParameterInteger(RunHeader& header, const std::byte* parameter) {
  return ValueAsInteger(ParameterNumber(header, parameter));
}

const wchar_t* ParameterText(RunHeader& header, const std::byte* parameter) {
  if (!parameter) return kEmptyText;
  if (IsExpressionParameter(ParameterCodeOf(parameter))) return EvaluateParameterString(header, parameter);
  const std::int16_t size = Load<std::int16_t>(parameter);
  if (size < static_cast<std::int16_t>(kStringAt + sizeof(wchar_t))) return kEmptyText;
  const auto* text = reinterpret_cast<const wchar_t*>(parameter + kStringAt);
  const std::size_t units = (static_cast<std::size_t>(size) - kStringAt) / sizeof(wchar_t);
  // The terminator must lie within the parameter's own bytes; otherwise a reader of the text would
  // run past its end.
  return std::wmemchr(text, L'\0', units) ? text : kEmptyText;
}

}  // namespace qvx::player
