// LumbrixCA's table as registered: what the condition flags declare, which
// the behaviour tests cannot see.
#include <gtest/gtest.h>

#include "nodes/camera/camera_rows.h"

namespace qvx::nodes::camera {
namespace {

// "%o : Has collided with a node" is raised; the others are tested.
TEST(CameraRows, OneConditionIsRaisedTheOthersTested) {
  ASSERT_EQ(kConditions.size(), 12u);
  for (const ConditionRow& row : kConditions) EXPECT_EQ(row.flags, row.number == 9 ? 0 : 0x220) << row.text;
  EXPECT_STREQ(kConditions[9].text, "%o : Has collided with a node");
}

}  // namespace
}  // namespace qvx::nodes::camera
