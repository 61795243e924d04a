// LumbrixPR's table as registered: what the flags declare, which the
// behaviour tests cannot see.
#include <gtest/gtest.h>

#include <set>

#include "nodes/primitive/primitive_rows.h"

namespace qvx::nodes::primitive {
namespace {

TEST(PrimitiveRows, CollisionConditionsAreRaisedTheOthersTested) {
  for (const ConditionRow& row : kConditions) {
    const bool raised = row.number == 10 || row.number == 12;
    EXPECT_EQ(row.flags, raised ? kRaisedCondition : kTestedCondition) << row.number;
  }
}

// The counts are declared floats although they give integers, and the
// plane's repeat and hill values the reverse.
TEST(PrimitiveRows, ExpressionsDeclareTheirResultTypes) {
  std::set<int> floats = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 17, 18, 19, 20, 21, 22, 51, 52, 53, 54};
  for (int number = 32; number <= 49; ++number) floats.insert(number);
  for (int number = 56; number <= 70; ++number) floats.insert(number);
  for (const ExpressionRow& row : kExpressions) {
    EXPECT_EQ(row.flags, floats.contains(row.number) ? kFloatResult : kIntegerResult) << row.text;
  }
  EXPECT_STREQ(kExpressions[19].text, kExpressions[54].text);
}

}  // namespace
}  // namespace qvx::nodes::primitive
