// The Material Cache Object's run data and its list of materials. The
// Lumbrix engine reads two of its fields in place: the shader-constant
// callback and the list, whose header describes the records exactly
// whenever the object returns to the runtime or sends a request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/in_place_list.h"
#include "framework/run_data.h"
#include "images/added_images.h"
#include "material/material_record.h"
#include "qvx/abi.h"
#include "qvx/engine_protocol.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::material {

inline constexpr std::uint32_t kObjectFlags = 0x901;

// The routine that the engine calls while it draws a node with one of the
// cache's materials, with +84 the cache, +88 the engine, +92 the node's
// handle, +56 the material index and +60 the node's Fixed Value. Returns 0.
using ShaderConstantCallback = std::int32_t(QVX_CDECL*)(EngineMessage* message);

using MaterialList = extension::InPlaceList<MaterialRecord>;

struct MaterialRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  ShaderConstantCallback shaderConstantCallback;
  // What the last callback passed; nothing clears them.
  ObjectHeader* callbackEngine;
  std::uint32_t callbackNode;
  std::int32_t callbackMaterial;
  std::int32_t callbackNodeFixedValue;
  // The engine named by the latest texture load, told about deleted images.
  ObjectHeader* imageEngine;
  images::AddedImageList* addedImages;
  MaterialList* materials;
};

QVX_ASSERT_SIZE_I686(MaterialRunData, 396);
QVX_ASSERT_OFFSET_I686(MaterialRunData, reader, 360);
QVX_ASSERT_OFFSET_I686(MaterialRunData, shaderConstantCallback, 364);
QVX_ASSERT_OFFSET_I686(MaterialRunData, callbackEngine, 368);
QVX_ASSERT_OFFSET_I686(MaterialRunData, callbackNode, 372);
QVX_ASSERT_OFFSET_I686(MaterialRunData, callbackMaterial, 376);
QVX_ASSERT_OFFSET_I686(MaterialRunData, callbackNodeFixedValue, 380);
QVX_ASSERT_OFFSET_I686(MaterialRunData, imageEngine, 384);
QVX_ASSERT_OFFSET_I686(MaterialRunData, addedImages, 388);
QVX_ASSERT_OFFSET_I686(MaterialRunData, materials, 392);

inline MaterialRunData& CacheOf(ObjectHeader* runData) { return *reinterpret_cast<MaterialRunData*>(runData); }

// The material at a position of the list; null outside it.
MaterialRecord* MaterialAt(ObjectHeader* runData, std::int32_t index);

// Sets the material at that position (inside the list) to a fresh
// material's settings, owned by this cache.
void InitMaterialDefaults(ObjectHeader* runData, std::size_t index);

// Copies a text into a text field, cut to the field less its terminator;
// null stands for the empty text.
template <std::size_t N>
void StoreText(char (&field)[N], const char* text) {
  std::size_t length = 0;
  if (text != nullptr) {
    while (length < N - 1 && text[length] != '\0') ++length;
    for (std::size_t i = 0; i < length; ++i) field[i] = text[i];
  }
  for (std::size_t i = length; i < N; ++i) field[i] = '\0';
}

// A text field's text, up to its terminator or the field's end.
template <std::size_t N>
std::string_view TextOf(const char (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return {field, length};
}

// A shader source text of the record's own, of exactly the length it needs;
// null for null (and when memory is short).
char* CopyShaderSource(const char* text);
// Frees both source texts of the material and sets them to null.
void ReleaseShaderSources(MaterialRecord& material);

std::int32_t CreateMaterialCache(ObjectHeader* runData, const std::byte* editData, const ObjectCreateParams* params);
void DestroyMaterialCache(ObjectHeader* runData, Bool32 fast);

}  // namespace qvx::material
