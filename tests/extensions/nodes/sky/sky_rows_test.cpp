// LumbrixSK's table as registered: what the condition flags declare, which
// the behaviour tests cannot see.
#include <gtest/gtest.h>

#include "nodes/sky/sky_rows.h"

namespace qvx::nodes::sky {
namespace {

TEST(SkyRows, EveryConditionIsTested) {
  ASSERT_EQ(kConditions.size(), 3u);
  for (const ConditionRow& row : kConditions) EXPECT_EQ(row.flags, 0x220) << row.text;
}

}  // namespace
}  // namespace qvx::nodes::sky
