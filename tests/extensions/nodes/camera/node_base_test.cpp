// The node base as LumbrixCA carries it.
#include "extensions/nodes/camera/camera_profile.h"
#include "extensions/nodes/node_base/node_base_suite.h"

namespace qvx::test {

INSTANTIATE_TEST_SUITE_P(Camera, NodeBaseTest, ::testing::Values(kCameraProfile));
INSTANTIATE_TEST_SUITE_P(Camera, NodeCollisionTest, ::testing::Values(kCameraProfile));

}  // namespace qvx::test
