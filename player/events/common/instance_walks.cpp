/*
 * Supplies the value a walk compares its instances with, and counts or searches object lists.
 * ComparedValue examines its tokens on construction and either stores a value or leaves For to
 * evaluate the expression on each call. Both list functions resolve their reference first; the
 * count accepts a single object or a qualifier, the search only a qualifier.
 */
#include "events/common/instance_walks.h"

#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/selection/object_lists.h"

namespace qvx::player {

namespace {

// The special object's fixed-value expression.
constexpr std::uint32_t kTokenFixedValue = EventCode(24, kSpecialKind);

std::int16_t TokenSize(const std::byte* token) { return Load<std::int16_t>(token + kTokenSize); }

}  // namespace

ComparedValue::ComparedValue(RunHeader& header, const std::byte* parameter) : parameter_(parameter) {
  const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
  if (!data) {
    // Without data the walk still gets a fixed answer: value 0 with comparison -1.
    once_ = true;
    return;
  }
  comparison_ = Load<std::int16_t>(data);
  const std::byte* tokens = parameter + kExpressionTokens;
  const std::byte* end = parameter + Load<std::int16_t>(parameter);
  if (end - tokens < static_cast<std::ptrdiff_t>(kTokenHeaderSize)) {
    once_ = true;
    return;
  }
  const auto code = Load<std::uint32_t>(tokens);
  const std::int16_t size = TokenSize(tokens);
  const std::byte* next = tokens + size;
  // The end token must follow directly, and its four bytes must fit before they are read. A
  // constant followed by further tokens is not single, so it is evaluated for each call.
  const bool single = size >= static_cast<std::int16_t>(kTokenHeaderSize) && end - next >= 4 &&
                      Load<std::uint32_t>(next) == kTokenEnd;
  if (!single) return;
  if (code == kTokenIntegerConstant && size >= static_cast<std::int16_t>(kTokenHeaderSize + 4)) {
    once_ = true;
    value_ = Load<std::int32_t>(tokens + kTokenHeaderSize);
  } else if (code == kTokenDoubleConstant && size >= static_cast<std::int16_t>(kTokenHeaderSize + 8)) {
    once_ = true;
    // The fraction is dropped before comparing, so 2.9 is compared as 2.
    value_ = TruncateToInteger(Load<double>(tokens + kTokenHeaderSize));
  } else if (code == kTokenFixedValue) {
    once_ = true;
    fixedValueToken_ = true;
    // Evaluated during construction, before this walk makes any instance the tested object.
    value_ = ValueAsInteger(EvaluateParameterExpression(header, parameter));
  }
}

std::int32_t ComparedValue::For(RunHeader& header) {
  if (once_) return value_;
  return ValueAsInteger(EvaluateParameterExpression(header, parameter_));
}

std::int32_t InstanceCountOfList(RunHeader& header, std::int16_t reference) {
  const ObjectList list = ResolveObjectList(header, reference);
  if (list.info) return list.info->instanceCount;
  std::int32_t count = 0;
  for (const QualifierMember* member = list.first; member && member != list.last; ++member) {
    // Members without info add nothing; two members with 3 and 2 instances give 5.
    if (const ObjectInfo* info = MemberInfo(header, *member)) count += info->instanceCount;
  }
  return count;
}

bool IsInQualifierList(RunHeader& header, std::int16_t number, std::int16_t reference) {
  const ObjectList list = ResolveObjectList(header, reference);
  if (!list.qualifier) return false;
  for (const QualifierMember* member = list.first; member != list.last && member->number >= 0; ++member) {
    if (member->number == number) return true;
  }
  return false;
}

}  // namespace qvx::player
