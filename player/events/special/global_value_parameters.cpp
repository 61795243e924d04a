#include "events/special/global_value_parameters.h"

#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/records/event_layout.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

// After the stream's leading word, the constant's token and its value.
constexpr std::size_t kFastTokenAt = 2;
constexpr std::size_t kFastConstantAt = kFastTokenAt + kTokenHeaderSize;

std::int32_t IndexOf(RunHeader& header, const std::byte* parameter, std::int16_t expressionCode) {
  if (!parameter) return -1;
  if (ParameterCodeOf(parameter) == expressionCode) {
    const RunValue value = EvaluateParameterExpression(header, parameter);
    return IsText(value) ? -1 : IndexFromOne(ValueAsInteger(value));
  }
  const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
  return data ? Load<std::int16_t>(data) : -1;
}

// The token's code is checked, not its size: a stream whose first token
// is not the constant of the form is refused rather than read as one.
template <typename T>
std::optional<T> FastConstant(const std::byte* parameter, std::uint32_t token) {
  const std::byte* data = ParameterData(parameter, kFastConstantAt + sizeof(T));
  if (!data || Load<std::uint32_t>(data + kFastTokenAt) != token) return std::nullopt;
  return Load<T>(data + kFastConstantAt);
}

}  // namespace

std::int32_t GlobalValueIndex(RunHeader& header, const std::byte* parameter) {
  return IndexOf(header, parameter, kParameterValueIndex);
}

std::int32_t GlobalStringIndex(RunHeader& header, const std::byte* parameter) {
  return IndexOf(header, parameter, kParameterStringIndex);
}

std::optional<std::int32_t> FastIntegerConstant(const std::byte* parameter) {
  return FastConstant<std::int32_t>(parameter, kTokenIntegerConstant);
}

std::optional<double> FastDoubleConstant(const std::byte* parameter) { return FastConstant<double>(parameter, kTokenDoubleConstant); }

}  // namespace qvx::player
