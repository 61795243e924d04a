// A material's four textures: each an image of the application's image bank
// or a render target. The loads put a new image into the bank from a file
// or from an image of a Surface object; the images they add are the cache's
// own, deleted when a later load replaces them or when the cache goes.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::material {

// Texture `texture` (from 0) of a material: (index, file name, engine Fixed
// Value). The engine named becomes the one told about deleted images, even
// when nothing else happens. A render target is not loaded into.
void LoadTextureFromFile(ObjectHeader* runData, std::size_t texture);
// (index, Surface object's Fixed Value, image index, engine Fixed Value).
void LoadTextureFromSurfaceObject(ObjectHeader* runData, std::size_t texture);
// The width or height of the texture's bank image; 0 without one.
Word TextureImageWidth(ObjectHeader* runData, Word p, std::size_t texture);
Word TextureImageHeight(ObjectHeader* runData, Word p, std::size_t texture);

template <std::size_t Texture>
void LoadMaterialTextureFromFile(ObjectHeader* runData, Word, Word) {
  LoadTextureFromFile(runData, Texture);
}

template <std::size_t Texture>
void LoadMaterialTextureFromSurfaceObject(ObjectHeader* runData, Word, Word) {
  LoadTextureFromSurfaceObject(runData, Texture);
}

template <std::size_t Texture>
Word GetMaterialTextureWidth(ObjectHeader* runData, Word p) {
  return TextureImageWidth(runData, p, Texture);
}

template <std::size_t Texture>
Word GetMaterialTextureHeight(ObjectHeader* runData, Word p) {
  return TextureImageHeight(runData, p, Texture);
}

}  // namespace qvx::material
