// LumbrixPR: the primitive mesh node. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "nodes/primitive/primitive_rows.h"

namespace qvx::nodes::primitive {
namespace {

constexpr std::uint32_t kObjectFlags = 0x911;

using PrimitiveRunData = extension::PendingRunData<kObjectFlags, 1164>;

QVX_ASSERT_OFFSET_I686(PrimitiveRunData, reader, 636);
QVX_ASSERT_SIZE_I686(PrimitiveRunData, 1164);

// Redisplayed every frame.
std::int32_t HandlePrimitive(ObjectHeader*) { return 2; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, PrimitiveRunData>(
    {extension::Identifier("IRPR"), kObjectFlags, 176, 1}, &HandlePrimitive, {.editorPosition = 96});

}  // namespace
}  // namespace qvx::nodes::primitive

namespace qvx::extension {

constinit const PluginDefinition kPlugin = nodes::primitive::kDefinition;

}  // namespace qvx::extension
