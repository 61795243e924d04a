// LumbrixMA: the Material Cache Object. It keeps the list of materials that
// the Lumbrix engine reads in place, the images it added to the application's
// image bank for their textures, and the callback through which the engine
// lets events set shader constants.
#include "framework/plugin_tables.h"
#include "material/material_cache.h"
#include "material/material_edit_data.h"
#include "material/material_rows.h"

namespace qvx::material {
namespace {

// Asks for no further per-frame calls.
std::int32_t HandleMaterialCache(ObjectHeader*) { return 1; }

using Tables = extension::PluginTables<kActions, kConditions, kExpressions>;

constexpr extension::PluginDefinition kDefinition = extension::DefinePlugin<Tables, MaterialRunData>(
    {extension::Identifier("IRMA"), kObjectFlags, kEditDataSize, kEditVersion},
    {.handle = &HandleMaterialCache, .create = &CreateMaterialCache, .destroy = &DestroyMaterialCache});

}  // namespace
}  // namespace qvx::material

namespace qvx::extension {

constinit const PluginDefinition kPlugin = material::kDefinition;

}  // namespace qvx::extension
