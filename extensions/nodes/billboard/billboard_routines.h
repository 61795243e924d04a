// The billboard's own routines: its size, the colours and alphas of its
// vertices, its one material, the rotation and scale it does not have, and
// its run object's parts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/billboard/billboard_run_data.h"
#include "nodes/node_engine.h"
#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes::billboard {

// "Set Width to %0" and "Set Height to %0": a value equal to the stored one
// (ordinary float comparison) changes nothing and sends nothing.
template <float BillboardRunData::*Size>
Word QVX_STDCALL SetBillboardSize(ObjectHeader* node, Word, Word) {
  const float value = extension::ReadFloatParameter(node);
  float& stored = BillboardOf(node).*Size;
  if (value == stored) return 0;
  stored = value;
  UpdateNode(node);
  return 0;
}

template <float BillboardRunData::*Size>
Word BillboardSize(ObjectHeader* node, Word) {
  return extension::FloatResult(node, BillboardOf(node).*Size);
}

// "Set Top Vertex Colour to %0"...: the colour the runtime hands over as p1.
template <VertexColour BillboardRunData::*Vertices>
Word QVX_STDCALL SetBillboardVertexColour(ObjectHeader* node, Word colour, Word) {
  (BillboardOf(node).*Vertices).colour = static_cast<std::uint32_t>(colour);
  UpdateNode(node);
  return 0;
}

// "Set Top Vertex Alpha Colour Component to %0"...: clamped to 0..255.
template <VertexColour BillboardRunData::*Vertices>
Word QVX_STDCALL SetBillboardVertexAlpha(ObjectHeader* node, Word, Word);

template <VertexColour BillboardRunData::*Vertices>
Word BillboardVertexColour(ObjectHeader* node, Word) {
  return static_cast<Word>((BillboardOf(node).*Vertices).colour);
}

template <VertexColour BillboardRunData::*Vertices>
Word BillboardVertexAlpha(ObjectHeader* node, Word) {
  return (BillboardOf(node).*Vertices).alpha;
}

extern template Word QVX_STDCALL SetBillboardVertexAlpha<&BillboardRunData::top>(ObjectHeader*, Word, Word);
extern template Word QVX_STDCALL SetBillboardVertexAlpha<&BillboardRunData::bottom>(ObjectHeader*, Word, Word);

// "Load Material %0": a new Material Cache Object's Fixed Value, or 0 to
// take a loaded one off, goes into the engine's slot 0 and is kept, only
// while the engine is live; anything else changes nothing.
Word QVX_STDCALL LoadBillboardMaterial(ObjectHeader* node, Word, Word);
// "%o : Has loaded a material" and "%o : Has loaded material: %0".
Word QVX_STDCALL HasBillboardMaterial(ObjectHeader* node, Word, Word);
Word QVX_STDCALL IsBillboardMaterial(ObjectHeader* node, Word, Word);
// "LoadedMaterial(".
Word BillboardMaterial(ObjectHeader* node, Word p);

// Every rotation and scale expression: 0.0, marked as a float.
Word QVX_STDCALL ZeroFloatExpression(ObjectHeader* runData, Word p);

std::int32_t CreateBillboard(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params);

}  // namespace qvx::nodes::billboard
