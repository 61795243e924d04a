// The node base as LumbrixSK carries it; the sky has no collisions.
#include "extensions/nodes/node_base/node_base_suite.h"
#include "extensions/nodes/sky/sky_profile.h"

namespace qvx::test {

INSTANTIATE_TEST_SUITE_P(Sky, NodeBaseTest, ::testing::Values(kSkyProfile));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NodeCollisionTest);

}  // namespace qvx::test
