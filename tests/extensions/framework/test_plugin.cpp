/*
 * Defines the plug-in that the framework tests run against and hands its expression routines to
 * them. Each expression function is wrapped by ExpressionWrapper and listed in a row. PluginTables
 * joins these rows with the one action and the empty conditions, DefinePlugin turns them into a
 * definition, and kPlugin adds the create and destroy hooks. The hooks write to the shared
 * hookRecord, which a test has to clear before it counts calls.
 */
#include "extensions/framework/test_plugin.h"

#include <string_view>

#include "framework/events.h"
#include "framework/expression_reader.h"
#include "framework/plugin_tables.h"
#include "framework/results.h"
#include "framework/routines.h"
#include "framework/run_data.h"

namespace qvx::test {

namespace {

using namespace qvx::extension;

Word Sum(ObjectHeader* runData, Word p) {
  // The reads are separate statements because parameters come in sequence, while C++ does not fix
  // the order in which the operands of one addition are evaluated.
  const std::int32_t a = ReadIntegerArgument(runData, p);
  const std::int32_t b = ReadIntegerArgument(runData, p);
  return a + b;
}

Word Seven(ObjectHeader*, Word) { return 7; }

Word Half(ObjectHeader* runData, Word p) { return FloatResult(runData, ReadFloatArgument(runData, p) / 2); }

Word Echo(ObjectHeader* runData, Word p) { return TextResult(runData, ReadTextArgument(runData, p)); }

Word SumAroundEvent(ObjectHeader* runData, Word p) {
  const std::int32_t a = ReadIntegerArgument(runData, p);
  // The condition is raised with a read and b still waiting. The sum is right only if the reader
  // goes on to b afterwards.
  RaiseCondition(runData, 5);
  const std::int32_t b = ReadIntegerArgument(runData, p);
  return a + b;
}

std::int32_t HandleTest(ObjectHeader*) { return 1; }

std::int32_t CreateTest(ObjectHeader* runData, const std::byte* editData, const ObjectCreateParams*) {
  ++hookRecord.creates;
  hookRecord.readerAtCreate = ReaderOf(runData) != nullptr && ReaderOf(runData)->runData == runData;
  // The byte itself is the result, so a 3 makes the create part return 3. The edit data must hold
  // at least 21 bytes.
  return static_cast<std::int32_t>(editData[20]);
}

void DestroyTest(ObjectHeader* runData, Bool32) {
  ++hookRecord.destroys;
  hookRecord.readerAtDestroy = ReaderOf(runData) != nullptr;
}

struct TestRunData {
  RuntimeObjectParts<kTestObjectFlags> runtime;
  ExpressionParameterReader* reader;
};

// One action, no condition at all, and the expressions above.
inline constexpr auto kActions = std::to_array<ActionRow>({{0, 0, "Do nothing", {}, &EmptyRoutine}});
// The type is spelled out because std::to_array cannot deduce one from an empty list.
inline constexpr std::array<ConditionRow, 0> kConditions{};
inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    {0, kIntegerResult, "Sum(", {{kNumberArgument, "a"}, {kNumberArgument, "b"}}, &ExpressionWrapper<&Sum>},
    {1, kIntegerResult, "Seven(", {}, &ExpressionWrapper<&Seven>},
    {2, kFloatResult, "Half(", {{kNumberArgument, "x"}}, &ExpressionWrapper<&Half>},
    {3, kTextResult, "Echo$(", {{kTextArgument, "text"}}, &ExpressionWrapper<&Echo>},
    {4, kIntegerResult, "SumAroundEvent(", {{kNumberArgument, "a"}, {kNumberArgument, "b"}},
     &ExpressionWrapper<&SumAroundEvent>},
});

using Tables = PluginTables<kActions, kConditions, kExpressions>;

constexpr PluginDefinition kDefinition =
    DefinePlugin<Tables, TestRunData>({kTestIdentifier, kTestObjectFlags, 21, 1}, &HandleTest);

}  // namespace

HookRecord hookRecord;

std::size_t TestRunDataSize() { return sizeof(TestRunData); }

// The indexes here follow the order of the rows in kExpressions, so moving a row means changing
// them too.
const ExpressionRoutine kSum = kExpressions[0].routine;
const ExpressionRoutine kSeven = kExpressions[1].routine;
const ExpressionRoutine kHalf = kExpressions[2].routine;
const ExpressionRoutine kEcho = kExpressions[3].routine;
const ExpressionRoutine kSumAroundEvent = kExpressions[4].routine;

}  // namespace qvx::test

namespace qvx::extension {

// The hooks are set apart from DefinePlugin, which the eleven plug-ins use
// before they have create and destroy parts of their own.
constinit const PluginDefinition kPlugin = [] {
  // The constexpr definition is copied and only its two hooks are replaced. All of this happens at
  // compile time, as constinit demands.
  PluginDefinition definition = test::kDefinition;
  definition.create = &test::CreateTest;
  definition.destroy = &test::DestroyTest;
  return definition;
}();

}  // namespace qvx::extension
