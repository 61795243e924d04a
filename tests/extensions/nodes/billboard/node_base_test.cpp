// The node base as LumbrixBI carries it.
#include "extensions/nodes/billboard/billboard_profile.h"
#include "extensions/nodes/node_base/node_base_suite.h"

namespace qvx::test {

INSTANTIATE_TEST_SUITE_P(Billboard, NodeBaseTest, ::testing::Values(kBillboardProfile));
INSTANTIATE_TEST_SUITE_P(Billboard, NodeCollisionTest, ::testing::Values(kBillboardProfile));

}  // namespace qvx::test
