// LumbrixSK: the sky node. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/expression_reader.h"
#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/sky/sky_rows.h"

namespace qvx::nodes::sky {
namespace {

constexpr std::uint32_t kObjectFlags = 0x901;

struct SkyRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  std::byte pendingFields[80];  // laid out with the plug-in's own work
};

QVX_ASSERT_OFFSET_I686(SkyRunData, reader, 360);
QVX_ASSERT_SIZE_I686(SkyRunData, 444);

// Asks for no further per-frame calls.
std::int32_t HandleSky(ObjectHeader*) { return 1; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

}  // namespace
}  // namespace qvx::nodes::sky

namespace qvx::extension {

constinit const PluginDefinition kPlugin{
    .identifier = Identifier("IRSK"),
    .objectFlags = nodes::sky::kObjectFlags,
    .editDataSize = 84,
    .editVersion = 1,
    .runDataSize = sizeof(nodes::sky::SkyRunData),
    .ownFieldsOffset = offsetof(nodes::sky::SkyRunData, reader),
    .conditions = nodes::sky::Tables::conditions,
    .actions = nodes::sky::Tables::actions,
    .expressions = nodes::sky::Tables::expressions,
    .handle = &nodes::sky::HandleSky,
};

}  // namespace qvx::extension
