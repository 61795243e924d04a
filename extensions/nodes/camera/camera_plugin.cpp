// LumbrixCA: the camera node. The engine films the scene through it; it
// takes a place in the engine's camera stack and keeps its 2D rectangle in
// proportion to a stretched window.
#include <cstdint>

#include "framework/plugin_tables.h"
#include "nodes/camera/camera_routines.h"
#include "nodes/camera/camera_rows.h"
#include "nodes/camera/camera_run_data.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::camera {
namespace {

constexpr std::int32_t kCollidedCondition = 9;
constexpr std::int32_t kCollidedWithNodeCondition = 11;

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, CameraRunData>(
    {extension::Identifier("IRCA"), kObjectFlags, edit::kSize, edit::kVersion},
    {.handle = &HandleCamera, .create = &CreateCamera, .destroy = &DestroyCamera});

}  // namespace
}  // namespace qvx::nodes::camera

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::camera::kDefinition;

}  // namespace qvx::extension

namespace qvx::nodes {

constinit const NodeDefinition kNode = {
    .layout = NodeLayoutOf<camera::CameraRunData>(),
    .addOrUpdate = kReqAddOrUpdateCameraNode,
    .collidedCondition = camera::kCollidedCondition,
    .collidedWithNodeCondition = camera::kCollidedWithNodeCondition,
};

}  // namespace qvx::nodes
