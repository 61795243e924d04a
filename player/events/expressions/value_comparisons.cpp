/*
 * Reduces two values to a single Order, then asks whether a comparison code holds for that order.
 * Keeping NaN and mixed types as orders of their own lets one switch settle them for every code.
 * CompareValues reaches that switch through a table of routines, CompareValuesByCode directly.
 */
#include "events/expressions/value_comparisons.h"

#include <iterator>

#include "events/expressions/value_conversions.h"

namespace qvx::player {

namespace {

// How two values stand: ordered (-1, 0, 1), unordered (a NaN: only
// "different" holds) or incomparable (a string and a number: nothing holds).
enum class Order { kLess, kEqual, kGreater, kUnordered, kIncomparable };

// With a NaN on either side all three tests are false, which leaves kUnordered; integers cannot
// get that far.
template <typename T>
Order OrderOf(T a, T b) {
  if (a < b) return Order::kLess;
  if (a > b) return Order::kGreater;
  if (a == b) return Order::kEqual;
  return Order::kUnordered;
}

Order OrderOfStrings(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    // Units are compared as unsigned 16-bit numbers, without regard to locale or case. "ab"
    // against "abc" meets 0 against 'c' at the third unit and is less.
    const auto x = static_cast<std::uint16_t>(*a);
    const auto y = static_cast<std::uint16_t>(*b);
    if (x != y) return x < y ? Order::kLess : Order::kGreater;
    if (x == 0) return Order::kEqual;
  }
}

Order OrderOfValues(const RunValue& left, const RunValue& right) {
  if (IsText(left) || IsText(right)) {
    if (!IsText(left) || !IsText(right)) return Order::kIncomparable;
    return OrderOfStrings(ValueAsString(left), ValueAsString(right));
  }
  // Two integers are compared directly. With one double among them both become doubles, which hold
  // every 32-bit integer exactly, so 3 against 3.5 is less.
  if (!IsDouble(left) && !IsDouble(right)) return OrderOf(left.integer, right.integer);
  return OrderOf(ValueAsDouble(left), ValueAsDouble(right));
}

bool Holds(Order order, std::int32_t code) {
  switch (code) {
    case kCompareEqual:
      return order == Order::kEqual;
    case kCompareDifferent:
      // The orders are listed rather than written as "not equal", which would also accept
      // kIncomparable and make a string differ from a number.
      return order == Order::kLess || order == Order::kGreater || order == Order::kUnordered;
    case kCompareLessOrEqual:
      return order == Order::kLess || order == Order::kEqual;
    case kCompareLess:
      return order == Order::kLess;
    case kCompareGreaterOrEqual:
      return order == Order::kGreater || order == Order::kEqual;
    case kCompareGreater:
      return order == Order::kGreater;
    default:
      return false;
  }
}

using ComparisonRoutine = bool (*)(const RunValue&, const RunValue&);
// The code is the index, so the routines must stay in the order of the ComparisonCode values.
constexpr ComparisonRoutine kComparisonRoutines[] = {CompareEqual, CompareNotEqual, CompareLessOrEqual,
                                                     CompareLess, CompareGreaterOrEqual, CompareGreater};

}  // namespace

bool CompareEqual(const RunValue& left, const RunValue& right) {
  return Holds(OrderOfValues(left, right), kCompareEqual);
}
bool CompareNotEqual(const RunValue& left, const RunValue& right) {
  return Holds(OrderOfValues(left, right), kCompareDifferent);
}
bool CompareLessOrEqual(const RunValue& left, const RunValue& right) {
  return Holds(OrderOfValues(left, right), kCompareLessOrEqual);
}
bool CompareLess(const RunValue& left, const RunValue& right) {
  return Holds(OrderOfValues(left, right), kCompareLess);
}
bool CompareGreaterOrEqual(const RunValue& left, const RunValue& right) {
  return Holds(OrderOfValues(left, right), kCompareGreaterOrEqual);
}
bool CompareGreater(const RunValue& left, const RunValue& right) {
  return Holds(OrderOfValues(left, right), kCompareGreater);
}

bool CompareValues(const RunValue& left, const RunValue& right, std::int32_t code) {
  // The code comes from stored data, so it is checked before it indexes the table.
  if (code < 0 || code >= static_cast<std::int32_t>(std::size(kComparisonRoutines))) return false;
  return kComparisonRoutines[code](left, right);
}

bool CompareValuesByCode(const RunValue& left, const RunValue& right, std::int32_t code) {
  return Holds(OrderOfValues(left, right), code);
}

}  // namespace qvx::player
