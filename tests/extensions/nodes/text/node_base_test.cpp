// The node base as LumbrixTX carries it.
#include "extensions/nodes/node_base/node_base_suite.h"
#include "extensions/nodes/text/text_profile.h"

namespace qvx::test {

INSTANTIATE_TEST_SUITE_P(Text, NodeBaseTest, ::testing::Values(kTextProfile));
INSTANTIATE_TEST_SUITE_P(Text, NodeCollisionTest, ::testing::Values(kTextProfile));

}  // namespace qvx::test
