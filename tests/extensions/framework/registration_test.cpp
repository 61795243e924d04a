// Rows and the routine tables built from them.
#include <gtest/gtest.h>

#include <array>

#include "framework/registration.h"
#include "framework/routines.h"
#include "qvx/run_object_infos.h"
#include "qvx/runtime_globals.h"

extern "C" std::int32_t QVX_STDCALL GetRunObjectInfos(RuntimeGlobals* globals, RunObjectInfos* infos);

namespace qvx::extension {
namespace {

// The count is one more than the highest parameter named, not the number of placeholders, so "%1
// before %0" gives 2 in either order. Letters carry on after the digit 9: %A is parameter 10 and
// %E is 14, which makes 15 although five are named. %o adds nothing, and neither does a percent
// sign at the end of the text.
TEST(Registration, PlaceholdersCountUpToTheHighestParameterNamed) {
  const struct {
    const char* text;
    std::size_t count;
  } cases[] = {
      {"Show", 0},
      {"%o : Is visible", 0},
      {"X position of %o %0", 1},
      {"Delete Vertex(%0) from Mesh(%1)", 2},
      {"Load Material %0's First Texture from %1 (using %2)", 3},
      {"jumping (%A, speed: %B) with gravity: %C, %D, %E", 15},
      {"%1 before %0", 2},
      {"100%", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceholderCount(c.text), c.count) << c.text;
}

// Tables that would hand the runtime wrong numbers do not compile.
constexpr auto kInOrder = std::to_array<ActionRow>({{0, 0, "A %0", {{kNumber, "a"}}, &EmptyRoutine},
                                                    {1, 0, "B", {}, &EmptyRoutine}});
// The second row is numbered 2 at index 1. A row's number has to equal its index, as 0 and 1 do in
// kInOrder.
constexpr auto kOutOfOrder = std::to_array<ActionRow>({{0, 0, "A", {}, &EmptyRoutine}, {2, 0, "B", {}, &EmptyRoutine}});
// Only the flags differ from a valid action row, so they alone must cause the refusal.
constexpr auto kActionWithFlags = std::to_array<ActionRow>({{0, kTestedCondition, "A", {}, &EmptyRoutine}});
// %1 needs two parameters, but the row lists one.
constexpr auto kUnknownParameterNamed = std::to_array<ActionRow>({{0, 0, "A %1", {{kNumber, "a"}}, &EmptyRoutine}});
constexpr auto kNoRoutine = std::to_array<ActionRow>({{0, 0, "A", {}, nullptr}});
constexpr auto kConditionFlags = std::to_array<ConditionRow>({{0, 0x200, "%o : A", {}, &EmptyRoutine}});
Word QVX_STDCALL ZeroExpression(ObjectHeader*, Word) { return 0; }
// The routine is a real one, so the refusal comes from the type 3 and not from a null address.
constexpr auto kExpressionType = std::to_array<ExpressionRow>({{0, 3, "A(", {}, &ZeroExpression}});
static_assert(IsWellFormed(kInOrder, TableKind::kActions));
static_assert(!IsWellFormed(kOutOfOrder, TableKind::kActions));
static_assert(!IsWellFormed(kActionWithFlags, TableKind::kActions));
static_assert(!IsWellFormed(kUnknownParameterNamed, TableKind::kActions));
static_assert(!IsWellFormed(kNoRoutine, TableKind::kActions));
static_assert(!IsWellFormed(kConditionFlags, TableKind::kConditions));
static_assert(!IsWellFormed(kExpressionType, TableKind::kExpressions));

TEST(Registration, RoutineTablesEndWithOneNullEntry) {
  constexpr auto table = BuildRoutineTable(kInOrder);
  // Two rows make three entries. The size is asserted first because index 2 is read below.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0], &EmptyRoutine);
  EXPECT_EQ(table[1], &EmptyRoutine);
  EXPECT_EQ(table[2], nullptr);
}

// The test plug-in registers no condition at all.
TEST(Registration, AKindWithoutEntriesHasOnlyTheNullEntry) {
  RunObjectInfos infos{};
  ASSERT_EQ(GetRunObjectInfos(nullptr, &infos), 1);
  EXPECT_EQ(infos.conditionCount, 0);
  // Even with a count of 0 the table must exist, because its null entry is read next.
  ASSERT_NE(infos.conditions, nullptr);
  EXPECT_EQ(infos.conditions[0], nullptr);
  EXPECT_EQ(infos.actionCount, 1);
  EXPECT_EQ(infos.actions[1], nullptr);
}

}  // namespace
}  // namespace qvx::extension
