// The light's own routines: its colours, type, radius, cone and attenuation,
// and its creation. Every setter ends with the update of a live engine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/light/light_run_data.h"
#include "nodes/node_engine.h"
#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes::light {

// "Set Ambient Colour to %0"...: the colour the runtime hands over as p1.
template <std::uint32_t LightSettings::*Colour>
Word QVX_STDCALL SetLightColour(ObjectHeader* node, Word colour, Word) {
  LightOf(node).settings.*Colour = static_cast<std::uint32_t>(colour);
  UpdateNode(node);
  return 0;
}

// The cone angles, the constant and quadratic attenuation and the falloff:
// each stored as given, alone.
template <float LightSettings::*Setting>
Word QVX_STDCALL SetLightSetting(ObjectHeader* node, Word, Word) {
  LightOf(node).settings.*Setting = extension::ReadFloatParameter(node);
  UpdateNode(node);
  return 0;
}

// "Set Radius to %0": the attenuation becomes purely linear, the reciprocal
// of the radius (a radius of 0 gives an infinite factor).
Word QVX_STDCALL SetLightRadius(ObjectHeader* node, Word, Word);
// "Set Linear Attenuation to %0": the radius becomes its reciprocal.
Word QVX_STDCALL SetLightLinearAttenuation(ObjectHeader* node, Word, Word);

// "Light Type: Point", "... Spot", "... Directional".
template <std::int16_t Type>
Word QVX_STDCALL SetLightTypeTo(ObjectHeader* node, Word, Word) {
  LightOf(node).type = Type;
  UpdateNode(node);
  return 0;
}
// "Light Type: %0": a value that names no type leaves the type; the light
// is refreshed either way.
Word QVX_STDCALL SetLightType(ObjectHeader* node, Word, Word);

template <std::uint32_t LightSettings::*Colour>
Word LightColour(ObjectHeader* node, Word) {
  return static_cast<Word>(LightOf(node).settings.*Colour);
}

template <float LightSettings::*Setting>
Word LightSetting(ObjectHeader* node, Word) {
  return extension::FloatResult(node, LightOf(node).settings.*Setting);
}

// "LightType(".
Word LightType(ObjectHeader* node, Word p);

std::int32_t CreateLight(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params);

}  // namespace qvx::nodes::light
