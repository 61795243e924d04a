/*
 * Builds and tears down a cache's list of material records. CreateMaterialCache allocates the two
 * lists and fills one from the stored edit data, marking each record with its owner.
 * DestroyMaterialCache deletes the added images, then the shader sources, then the list itself.
 * Shader texts are separate heap blocks reached by plain pointers in the records, so they have to
 * be released by hand.
 */
#include "material/material_cache.h"

#include <cstring>
#include <new>

#include "material/material_edit_data.h"
#include "material/material_shaders.h"
#include "material/material_stored_form.h"

namespace qvx::material {

MaterialRecord* MaterialAt(ObjectHeader* runData, std::int32_t index) { return CacheOf(runData).materials->At(index); }

void InitMaterialDefaults(ObjectHeader* runData, std::size_t index) {
  MaterialRecord& material = CacheOf(runData).materials->first[index];
  // The clear also wipes the two shader source pointers without freeing them, so a record that
  // still owns texts must go through ReleaseShaderSources first.
  std::memset(static_cast<void*>(&material), 0, sizeof material);
  material.index = static_cast<std::int32_t>(index);
  for (std::int16_t& exponent : material.renderTargetExponent) exponent = 9;  // 512 x 512
  StoreText(material.vertexShaderEntryPoint, "main");
  StoreText(material.pixelShaderEntryPoint, "main");
  material.ambientColour = 0xFFFFFF;
  material.diffuseColour = 0xFFFFFF;
  material.specularColour = 0xFFFFFF;
  material.backfaceCulling = 1;
  material.gouraudShading = 1;
  material.lighting = 1;
  material.thickness = 1.0f;
  material.zBuffer = 1;  // less equal
  material.zWrite = 1;
  material.antiAliasing = 4;          // simple and line smooth
  material.vertexColourMaterial = 1;  // diffuse
  for (std::uint8_t& mask : material.colourMask) mask = 1;
  material.owner = runData;
}

char* CopyShaderSource(const char* text) {
  if (text == nullptr) return nullptr;
  // The terminator is counted and copied too: "main" takes 5 bytes.
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new (std::nothrow) char[size];
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

void ReleaseShaderSources(MaterialRecord& material) {
  delete[] material.vertexShaderSource;
  delete[] material.pixelShaderSource;
  // Null pointers make a second release harmless, since delete[] on null does nothing.
  material.vertexShaderSource = nullptr;
  material.pixelShaderSource = nullptr;
}

std::int32_t CreateMaterialCache(ObjectHeader* runData, const std::byte* editData, const ObjectCreateParams* params) {
  MaterialRunData& cache = CacheOf(runData);
  runData->x = params->x;
  runData->y = params->y;
  cache.addedImages = new (std::nothrow) images::AddedImageList{};
  cache.materials = new (std::nothrow) MaterialList{};
  // Both fields are assigned before this test, so after a failure each holds either a list or
  // null, which DestroyMaterialCache can handle.
  if (cache.addedImages == nullptr || cache.materials == nullptr) return 1;
  cache.shaderConstantCallback = &MaterialShaderConstantCallback;

  // The runtime converts older edit data before creating objects; a block it
  // left as it was is read in its own form all the same.
  const StoredMaterials stored = StoredMaterialsOf(editData);
  for (std::size_t material = 0; material < stored.count; ++material) {
    // Offset and record size both come from the stored block's own description, so the loop does
    // not depend on one record layout.
    MaterialRecord record = DecodeStoredMaterial(editData + stored.OffsetOf(material), stored.recordSize);
    // The owner is a live address in this run, so it is set here for each record as it is loaded.
    record.owner = runData;
    if (cache.materials->Append(record) == nullptr) return 1;
  }
  cache.imageEngine = nullptr;
  return 0;
}

void DestroyMaterialCache(ObjectHeader* runData, Bool32) {
  MaterialRunData& cache = CacheOf(runData);
  // Uses the engine remembered in imageEngine for the deletion notices, and leaves addedImages
  // null.
  images::ReleaseAddedImages(runData, cache.addedImages, cache.imageEngine);
  if (cache.materials != nullptr) {
    for (MaterialRecord* material = cache.materials->first; material != cache.materials->last; ++material) {
      // The texts go while the records can still be read; after the list's Release their addresses
      // would be lost.
      ReleaseShaderSources(*material);
    }
    cache.materials->Release();
    delete cache.materials;
    cache.materials = nullptr;
  }
}

}  // namespace qvx::material
