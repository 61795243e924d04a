/*
 * Creates a light from its edit data and handles the settings that take more than a plain store:
 * radius and linear attenuation, which rewrite each other, and the type, which is range-checked.
 * The setters write the run data before they call UpdateNode, so the update finds the new values
 * in place.
 */
#include "nodes/light/light_routines.h"

#include "framework/edit_data.h"

namespace qvx::nodes::light {

Word QVX_STDCALL SetLightRadius(ObjectHeader* node, Word, Word) {
  LightSettings& settings = LightOf(node).settings;
  settings.radius = extension::ReadFloatParameter(node);
  // Constant and quadratic factors set earlier are lost here; a radius of 200 leaves only a linear
  // factor of 1 / 200 = 0.005.
  settings.constantAttenuation = 0.0f;
  settings.linearAttenuation = 1.0f / settings.radius;
  settings.quadraticAttenuation = 0.0f;
  UpdateNode(node);
  return 0;
}

Word QVX_STDCALL SetLightLinearAttenuation(ObjectHeader* node, Word, Word) {
  LightSettings& settings = LightOf(node).settings;
  settings.linearAttenuation = extension::ReadFloatParameter(node);
  // The constant and quadratic factors stay, unlike in SetLightRadius; a factor of 0.04 gives a
  // radius of 25, and 0 gives an infinite one.
  settings.radius = 1.0f / settings.linearAttenuation;
  UpdateNode(node);
  return 0;
}

Word QVX_STDCALL SetLightType(ObjectHeader* node, Word, Word) {
  const std::int32_t type = extension::ReadIntegerParameter(node);
  // The range is tested on the full integer, before narrowing: 65537 cut to 16 bits would pass as
  // 1.
  if (type >= kPoint && type <= kDirectional) LightOf(node).type = static_cast<std::int16_t>(type);
  UpdateNode(node);
  return 0;
}

Word LightType(ObjectHeader* node, Word) { return LightOf(node).type; }

std::int32_t CreateLight(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params) {
  const extension::EditDataView edit(editData);
  node->x = params->x;
  node->y = params->y;
  CreateNodeFromEditData(node, edit, edit::kNodeSettings, *params);
  LightRunData& light = LightOf(node);
  // Nothing is clamped: the engine takes the settings as the author gave them.
  edit.Copy(edit::kSettings, &light.settings, sizeof light.settings);
  light.type = edit.Read<std::int16_t>(edit::kType);
  return 0;
}

}  // namespace qvx::nodes::light
