// LumbrixMA: the Material Cache Object. Its identity, the start of its run data and
// its tables; the behaviour of its rows lands with its own work.
#include <cstddef>
#include <cstdint>

#include "framework/plugin_tables.h"
#include "framework/run_data.h"
#include "material/material_rows.h"

namespace qvx::material {
namespace {

constexpr std::uint32_t kObjectFlags = 0x901;

using MaterialRunData = extension::PendingRunData<kObjectFlags, 396>;

QVX_ASSERT_OFFSET_I686(MaterialRunData, reader, 360);
QVX_ASSERT_SIZE_I686(MaterialRunData, 396);

// Asks for no further per-frame calls.
std::int32_t HandleMaterial(ObjectHeader*) { return 1; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, MaterialRunData>(
    {extension::Identifier("IRMA"), kObjectFlags, 1076, 2}, &HandleMaterial);

}  // namespace
}  // namespace qvx::material

namespace qvx::extension {

constinit const PluginDefinition kPlugin = material::kDefinition;

}  // namespace qvx::extension
