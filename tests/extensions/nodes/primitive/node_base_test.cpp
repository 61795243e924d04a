// The node base as LumbrixPR carries it.
#include "extensions/nodes/node_base/node_base_suite.h"
#include "extensions/nodes/primitive/primitive_profile.h"

namespace qvx::test {

INSTANTIATE_TEST_SUITE_P(Primitive, NodeBaseTest, ::testing::Values(kPrimitiveProfile));
INSTANTIATE_TEST_SUITE_P(Primitive, NodeCollisionTest, ::testing::Values(kPrimitiveProfile));

}  // namespace qvx::test
