// The actions, conditions and expressions of a plug-in as constant rows, and
// the routine tables built from them. An entry's number is its row's place in
// its kind's table: the application's events store those numbers, so every
// table checks at compile time that each row carries its own place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "qvx/run_object_infos.h"

namespace qvx::extension {

// Parameter type codes of actions and conditions.
inline constexpr std::int16_t kObjectSelector = 1;
inline constexpr std::int16_t kNumber = 22;
inline constexpr std::int16_t kComparison = 23;
inline constexpr std::int16_t kColour = 24;
inline constexpr std::int16_t kMeshFile = 40;
inline constexpr std::int16_t kText = 45;
inline constexpr std::int16_t kFileOrText = 63;
// Parameter type codes of expressions.
inline constexpr std::int16_t kNumberArgument = 1;
inline constexpr std::int16_t kTextArgument = 3;

// Condition flags: tested whenever the events reach it, or raised by the plug-in.
inline constexpr std::uint16_t kTestedCondition = 0x220;
inline constexpr std::uint16_t kRaisedCondition = 0;
// Expression flags: the declared type of the result.
inline constexpr std::uint16_t kIntegerResult = 0;
inline constexpr std::uint16_t kTextResult = 1;
inline constexpr std::uint16_t kFloatResult = 2;

struct Parameter {
  std::int16_t code;
  const char* prompt;
};

// The parameters of one entry, in order. Rows live only in constant
// evaluation, which builds the routine tables, so they keep their parameters
// inline.
class ParameterList {
 public:
  static constexpr std::size_t kCapacity = 15;

  constexpr ParameterList() = default;
  constexpr ParameterList(std::initializer_list<Parameter> parameters) {
    if (parameters.size() > kCapacity) throw "more parameters than an entry can hold";
    for (const Parameter& parameter : parameters) items_[count_++] = parameter;
  }

  constexpr const Parameter* begin() const { return items_.data(); }
  constexpr const Parameter* end() const { return items_.data() + count_; }
  constexpr std::size_t size() const { return count_; }
  constexpr bool empty() const { return count_ == 0; }
  constexpr const Parameter& operator[](std::size_t i) const { return items_[i]; }

  // This list followed by more parameters.
  constexpr ParameterList Then(std::initializer_list<Parameter> more) const {
    ParameterList list = *this;
    if (count_ + more.size() > kCapacity) throw "more parameters than an entry can hold";
    for (const Parameter& parameter : more) list.items_[list.count_++] = parameter;
    return list;
  }

 private:
  std::array<Parameter, kCapacity> items_{};
  std::size_t count_ = 0;
};

// One registration: the entry's number, its flags (0 for actions), the text
// that shows it in an event list (%0, %1 ... its parameters, %o the object;
// an expression's name ends with its opening parenthesis), its parameters
// and the routine that the runtime calls.
template <typename Routine>
struct AceRow {
  std::uint16_t number;
  std::uint16_t flags;
  const char* text;
  ParameterList parameters;
  Routine routine;
};

// Actions and conditions share one routine signature; the row types are named
// for the table they belong to.
using ActionRow = AceRow<ActionRoutine>;
using ConditionRow = AceRow<ConditionRoutine>;
using ExpressionRow = AceRow<ExpressionRoutine>;

// What an entry shows and declares, without its number, flags and routine:
// plug-ins that carry the same entry under their own numbers share it.
struct Entry {
  const char* text;
  ParameterList parameters;
};

template <typename Routine>
constexpr AceRow<Routine> Row(std::uint16_t number, const Entry& entry, Routine routine) {
  return {number, 0, entry.text, entry.parameters, routine};
}

template <typename Routine>
constexpr AceRow<Routine> Row(std::uint16_t number, std::uint16_t flags, const Entry& entry, Routine routine) {
  return {number, flags, entry.text, entry.parameters, routine};
}

// The number of %0 ... %9, %A ... %F placeholders a display text uses: the
// highest one plus one.
constexpr std::size_t PlaceholderCount(const char* text) {
  std::size_t count = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (c[0] != '%' || c[1] == '\0') continue;
    std::size_t index = 0;
    if (c[1] >= '0' && c[1] <= '9') {
      index = static_cast<std::size_t>(c[1] - '0');
    } else if (c[1] >= 'A' && c[1] <= 'F') {
      index = static_cast<std::size_t>(c[1] - 'A') + 10;
    } else {
      continue;
    }
    if (index + 1 > count) count = index + 1;
  }
  return count;
}

// Checks a kind's table at compile time: numbers equal places, every row has
// a routine, flags are those of its kind, and the display texts of actions
// and conditions name no parameter they do not have (a few leave their last
// parameters unnamed).
enum class TableKind { kActions, kConditions, kExpressions };

template <typename Row, std::size_t N>
consteval bool IsWellFormed(const std::array<Row, N>& rows, TableKind kind) {
  for (std::size_t i = 0; i < N; ++i) {
    const Row& row = rows[i];
    if (row.number != i || row.routine == nullptr || row.text == nullptr) return false;
    for (const Parameter& parameter : row.parameters) {
      if (parameter.prompt == nullptr) return false;
    }
    switch (kind) {
      case TableKind::kActions:
        if (row.flags != 0 || PlaceholderCount(row.text) > row.parameters.size()) return false;
        break;
      case TableKind::kConditions:
        if ((row.flags != kTestedCondition && row.flags != kRaisedCondition) ||
            PlaceholderCount(row.text) > row.parameters.size()) {
          return false;
        }
        break;
      case TableKind::kExpressions:
        if (row.flags > kFloatResult) return false;
        break;
    }
  }
  return true;
}

// The routine table of a kind: entry n is the routine of row n, followed by
// one null entry.
template <typename Routine, std::size_t N>
consteval std::array<Routine, N + 1> BuildRoutineTable(const std::array<AceRow<Routine>, N>& rows) {
  std::array<Routine, N + 1> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = rows[i].routine;
  table[N] = nullptr;
  return table;
}

}  // namespace qvx::extension
