// The node base as LumbrixST carries it.
#include "extensions/nodes/node_base/node_base_suite.h"
#include "extensions/nodes/static_mesh/static_mesh_profile.h"

namespace qvx::test {

INSTANTIATE_TEST_SUITE_P(StaticMesh, NodeBaseTest, ::testing::Values(kStaticMeshProfile));
INSTANTIATE_TEST_SUITE_P(StaticMesh, NodeCollisionTest, ::testing::Values(kStaticMeshProfile));

}  // namespace qvx::test
