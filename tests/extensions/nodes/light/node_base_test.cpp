// The node base as LumbrixLI carries it.
#include "extensions/nodes/light/light_profile.h"
#include "extensions/nodes/node_base/node_base_suite.h"

namespace qvx::test {

INSTANTIATE_TEST_SUITE_P(Light, NodeBaseTest, ::testing::Values(kLightProfile));
INSTANTIATE_TEST_SUITE_P(Light, NodeCollisionTest, ::testing::Values(kLightProfile));

}  // namespace qvx::test
