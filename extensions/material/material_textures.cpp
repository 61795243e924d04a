#include "material/material_textures.h"

#include <cstdint>

#include "framework/expression_reader.h"
#include "framework/object_lookup.h"
#include "framework/parameters.h"
#include "images/added_images.h"
#include "images/bank_images.h"
#include "images/surface_object.h"
#include "material/material_cache.h"
#include "nodes/engine_requests.h"
#include "qvx/images.h"
#include "qvx/run_header.h"
#include "qvx/runtime_globals.h"

namespace qvx::material {

namespace {

// Every load names the engine to tell about deleted images first, before
// anything else is checked.
void NameImageEngine(ObjectHeader* runData, std::int32_t fixedValue) {
  ObjectHeader* object = extension::FindObjectByFixedValue(fixedValue, runData);
  CacheOf(runData).imageEngine = nodes::IsEngineObject(object) ? object : nullptr;
}

// Ahead of a load into a texture: false, with nothing done, for an index
// outside the list or a render target; otherwise deletes the texture's
// current image when the cache added it itself (`deleted` says whether).
bool ClearForLoad(ObjectHeader* runData, std::int32_t index, std::size_t texture, bool& deleted) {
  const MaterialRecord* material = MaterialAt(runData, index);
  if (material == nullptr || material->renderTarget[texture] != 0) return false;
  MaterialRunData& cache = CacheOf(runData);
  deleted = images::DeleteAddedBankImage(runData, *cache.addedImages, cache.imageEngine, material->image[texture]);
  return true;
}

// The end of a load: a new image becomes the texture's and the cache's own.
// A load that brought none leaves the texture as it was, except that a
// number whose image was just deleted is not kept.
void FinishLoad(ObjectHeader* runData, std::int32_t index, std::size_t texture, bool deleted, std::uint16_t number) {
  // Looked up again: the engine told of the deletion may have run events.
  MaterialRecord* material = MaterialAt(runData, index);
  if (material == nullptr) return;
  images::StoreLoadedImage(material->image[texture], *CacheOf(runData).addedImages, deleted, number);
}

ImageInfo InfoOfTexture(ObjectHeader* runData, Word p, std::size_t texture) {
  ImageInfo info{};
  const MaterialRecord* material = MaterialAt(runData, extension::ReadIntegerArgument(runData, p));
  if (material != nullptr && material->image[texture] != 0) {
    GetImageInfo(runData->runHeader->globals->mediaApp, material->image[texture], &info);
  }
  return info;
}

}  // namespace

void LoadTextureFromFile(ObjectHeader* runData, std::size_t texture) {
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  const char* file = extension::ReadTextParameter(runData);
  const std::int32_t engine = extension::ReadIntegerParameter(runData);
  NameImageEngine(runData, engine);
  bool deleted = false;
  if (!ClearForLoad(runData, index, texture, deleted)) return;
  FinishLoad(runData, index, texture, deleted, images::AddImageFileToBank(runData, file, 0, 0));
}

void LoadTextureFromSurfaceObject(ObjectHeader* runData, std::size_t texture) {
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  const std::int32_t surfaceObject = extension::ReadIntegerParameter(runData);
  const std::int32_t image = extension::ReadIntegerParameter(runData);
  const std::int32_t engine = extension::ReadIntegerParameter(runData);
  NameImageEngine(runData, engine);
  bool deleted = false;
  if (!ClearForLoad(runData, index, texture, deleted)) return;
  FinishLoad(runData, index, texture, deleted, images::AddSurfaceObjectImageToBank(runData, surfaceObject, image, 0, 0));
}

Word TextureImageWidth(ObjectHeader* runData, Word p, std::size_t texture) {
  return InfoOfTexture(runData, p, texture).width;
}

Word TextureImageHeight(ObjectHeader* runData, Word p, std::size_t texture) {
  return InfoOfTexture(runData, p, texture).height;
}

}  // namespace qvx::material
