// A plug-in's three routine tables, built at compile time from its rows
// after the rows have been checked.
#pragma once

#include "framework/plugin_definition.h"
#include "framework/registration.h"

namespace qvx::extension {

template <const auto& Actions, const auto& Conditions, const auto& Expressions>
struct PluginTables {
  static_assert(IsWellFormed(Actions, TableKind::kActions), "action rows out of order or malformed");
  static_assert(IsWellFormed(Conditions, TableKind::kConditions), "condition rows out of order or malformed");
  static_assert(IsWellFormed(Expressions, TableKind::kExpressions), "expression rows out of order or malformed");

  static constexpr auto kActionTable = BuildRoutineTable(Actions);
  static constexpr auto kConditionTable = BuildRoutineTable(Conditions);
  static constexpr auto kExpressionTable = BuildRoutineTable(Expressions);

  static constexpr RoutineTable<ConditionRoutine> conditions = TableOf(kConditionTable);
  static constexpr RoutineTable<ActionRoutine> actions = TableOf(kActionTable);
  static constexpr RoutineTable<ExpressionRoutine> expressions = TableOf(kExpressionTable);
};

}  // namespace qvx::extension
