// What a plug-in's rows declare, without their routines: taken from the
// rows at compile time, so that a test program that only loads the plug-in
// by name (and does not link its routines) can check its declarations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "framework/registration.h"
#include "framework/routines.h"

namespace qvx::test {

struct RowShape {
  std::uint16_t number;
  std::uint16_t flags;
  const char* text;
  std::array<std::int16_t, extension::ParameterList::kCapacity> codes;
  std::size_t parameters;
  bool emptyRoutine;  // the framework's routine of the entries that do nothing
};

template <typename Routine, std::size_t N>
consteval std::array<RowShape, N> ShapesOf(const std::array<extension::AceRow<Routine>, N>& rows) {
  std::array<RowShape, N> shapes{};
  for (std::size_t i = 0; i < N; ++i) {
    const extension::AceRow<Routine>& row = rows[i];
    RowShape& shape = shapes[i];
    shape.number = row.number;
    shape.flags = row.flags;
    shape.text = row.text;
    shape.parameters = row.parameters.size();
    for (std::size_t p = 0; p < row.parameters.size(); ++p) shape.codes[p] = row.parameters[p].code;
    if constexpr (std::is_same_v<Routine, decltype(&extension::EmptyRoutine)>) {
      shape.emptyRoutine = row.routine == &extension::EmptyRoutine;
    }
  }
  return shapes;
}

// The shapes of the three tables of one plug-in.
template <std::size_t Actions, std::size_t Conditions, std::size_t Expressions>
struct PluginShapes {
  std::array<RowShape, Actions> actions;
  std::array<RowShape, Conditions> conditions;
  std::array<RowShape, Expressions> expressions;
};

template <typename A, typename C, typename E>
consteval auto PluginShapesOf(const A& actions, const C& conditions, const E& expressions) {
  return PluginShapes<std::tuple_size_v<A>, std::tuple_size_v<C>, std::tuple_size_v<E>>{
      ShapesOf(actions), ShapesOf(conditions), ShapesOf(expressions)};
}

}  // namespace qvx::test
