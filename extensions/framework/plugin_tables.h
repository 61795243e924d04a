// A plug-in's three routine tables, built at compile time from its rows
// after the rows have been checked.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The constants a plug-in reports about its object kind.
struct PluginIdentity {
  std::uint32_t identifier;
  std::uint32_t objectFlags;
  std::uint16_t editDataSize;
  std::uint16_t editVersion;
};

// Where the edit data keeps what the edit-time exports of a few plug-ins
// read and write (0: the plug-in has no such export body).
struct EditTimeFields {
  std::uint16_t textColour = 0;
  std::uint16_t editorPosition = 0;
};

// The plug-in's parts of its run-object exports.
struct RunObjectHooks {
  HandleHook handle;
  CreateHook create = nullptr;
  DestroyHook destroy = nullptr;
};

// The definition of a plug-in whose run data `RunData` keeps the parameter
// reader in its member `reader`.
template <typename Tables, typename RunData>
constexpr PluginDefinition DefinePlugin(PluginIdentity identity, RunObjectHooks hooks, EditTimeFields editTime = {}) {
  return {.identifier = identity.identifier,
          .objectFlags = identity.objectFlags,
          .editDataSize = identity.editDataSize,
          .editVersion = identity.editVersion,
          .runDataSize = static_cast<std::uint16_t>(sizeof(RunData)),
          .ownFieldsOffset = static_cast<std::uint16_t>(offsetof(RunData, reader)),
          .conditions = Tables::conditions,
          .actions = Tables::actions,
          .expressions = Tables::expressions,
          .handle = hooks.handle,
          .create = hooks.create,
          .destroy = hooks.destroy,
          .editTextColourOffset = editTime.textColour,
          .editorPositionOffset = editTime.editorPosition};
}

// A plug-in whose objects need nothing at creation and destruction beyond
// their parameter reader.
template <typename Tables, typename RunData>
constexpr PluginDefinition DefinePlugin(PluginIdentity identity, HandleHook handle, EditTimeFields editTime = {}) {
  return DefinePlugin<Tables, RunData>(identity, RunObjectHooks{.handle = handle}, editTime);
}

}  // namespace qvx::extension
