// What a plug-in tells the framework about itself. Each plug-in defines the
// one `kPlugin` as a constant, so the framework's exports read it without any
// start-up code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/registration.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::extension {

// The three routine tables, each ending with a null entry after `count`.
template <typename Routine>
struct RoutineTable {
  const Routine* routines;
  std::uint16_t count;
};

template <typename Routine, std::size_t N>
constexpr RoutineTable<Routine> TableOf(const std::array<Routine, N>& table) {
  static_assert(N >= 1, "a routine table ends with its null entry");
  return {table.data(), static_cast<std::uint16_t>(N - 1)};
}

// The plug-in's own part of its run-object exports: the framework creates
// the object's parameter reader before `create` and frees it after `destroy`.
// `create` returns 0 on success; `handle` returns the per-frame result flags
// (1 no further calls, 2 redisplay).
using CreateHook = std::int32_t (*)(ObjectHeader* runData, const std::byte* editData,
                                    const ObjectCreateParams* params);
using DestroyHook = void (*)(ObjectHeader* runData, Bool32 fast);
using HandleHook = std::int32_t (*)(ObjectHeader* runData);

struct PluginDefinition {
  std::uint32_t identifier;  // four ASCII letters, the most significant first
  std::uint32_t objectFlags;
  std::uint16_t editDataSize;
  std::uint16_t editVersion;
  std::uint16_t runDataSize;
  std::uint16_t ownFieldsOffset;  // where the parameter reader's address is kept
  RoutineTable<ConditionRoutine> conditions;
  RoutineTable<ActionRoutine> actions;
  RoutineTable<ExpressionRoutine> expressions;
  HandleHook handle;
  CreateHook create = nullptr;    // null: nothing beyond the reader
  DestroyHook destroy = nullptr;
  // Edit-time answers of the plug-ins that have them (0: none): where the
  // edit data keeps the text colour, and where the editor's position goes.
  std::uint16_t editTextColourOffset = 0;
  std::uint16_t editorPositionOffset = 0;
};

extern const PluginDefinition kPlugin;

// An identifier from its four ASCII letters, the first the most significant.
constexpr std::uint32_t Identifier(const char (&letters)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(letters[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(letters[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(letters[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(letters[3]));
}

}  // namespace qvx::extension
