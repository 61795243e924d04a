// LumbrixCA: the camera node. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/camera/camera_rows.h"

namespace qvx::nodes::camera {
namespace {

constexpr std::uint32_t kObjectFlags = 0x910;

using CameraRunData = extension::PendingRunData<kObjectFlags, 1036>;

QVX_ASSERT_OFFSET_I686(CameraRunData, reader, 636);
QVX_ASSERT_SIZE_I686(CameraRunData, 1036);

// Called again every frame, never redisplayed.
std::int32_t HandleCamera(ObjectHeader*) { return 0; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, CameraRunData>(
    {extension::Identifier("IRCA"), kObjectFlags, 136, 1}, &HandleCamera);

}  // namespace
}  // namespace qvx::nodes::camera

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::camera::kDefinition;

}  // namespace qvx::extension
