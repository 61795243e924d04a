// LumbrixMO's table as registered: what the condition flags declare, which
// the behaviour tests cannot see.
#include <gtest/gtest.h>

#include "nodes/movement/movement_rows.h"

namespace qvx::nodes::movement {
namespace {

// The arrival of a path movement is raised; the others are tested.
TEST(MovementRows, TheArrivalIsRaisedTheOthersTested) {
  ASSERT_EQ(kConditions.size(), 4u);
  for (const ConditionRow& row : kConditions) EXPECT_EQ(row.flags, row.number == 2 ? 0 : 0x220) << row.text;
  EXPECT_STREQ(kConditions[2].text, "%o : Node's: %0 Path Movement is complete");
}

}  // namespace
}  // namespace qvx::nodes::movement
