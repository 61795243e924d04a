// The primitive's own routines: its shape and shape parameters, turning it
// toward another node, and its run object's parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/primitive/primitive_run_data.h"
#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes::primitive {

// After a change of the shape: with a live engine, mark the geometry as
// changed and send the update; otherwise the change waits in the run data.
void GeometryChanged(ObjectHeader* node);

// The setters of the shape parameters: no range check and no comparison
// with the stored value. Integer parameters are read as integers.
template <auto Member>
Word QVX_STDCALL SetPrimitiveParameter(ObjectHeader* node, Word, Word) {
  auto& field = PrimitiveOf(node).parameters.*Member;
  if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, float>) {
    field = extension::ReadFloatParameter(node);
  } else {
    field = extension::ReadIntegerParameter(node);
  }
  GeometryChanged(node);
  return 0;
}

// The stored parameter, a float marked as such whatever the row declares.
template <auto Member>
Word PrimitiveParameter(ObjectHeader* node, Word) {
  const auto value = PrimitiveOf(node).parameters.*Member;
  if constexpr (std::is_same_v<decltype(value), const float>) {
    return extension::FloatResult(node, value);
  } else {
    return value;
  }
}

// "Set Primitive Type: %0": clamped to the seven shapes; the current shape
// changes nothing.
Word QVX_STDCALL SetPrimitiveType(ObjectHeader* node, Word, Word);
// "PrimType(".
Word PrimitiveType(ObjectHeader* node, Word p);
// "Rotate X to Target Object %0": the engine turns the node toward the
// target (any kind of object, or none); the node's angles stay as stored.
Word QVX_STDCALL RotateNodeXToTarget(ObjectHeader* node, Word, Word);

std::int32_t CreatePrimitive(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params);
void DestroyPrimitive(ObjectHeader* node, Bool32 fast);

}  // namespace qvx::nodes::primitive
