// Surfaces for bank images as the runtime program and the plug-ins ask for
// them: the stored image, a plain copy of a compressed one, or the display
// driver's cached texture.
#include "app/media_app.h"
#include "banks/image_bank.h"
#include "banks/resource_bank.h"
#include "qvx/image_surfaces.h"
#include "qvx/surface_handle.h"
#include "surfaces/image/image_surface.h"
#include "surfaces/image/texture_cache.h"

namespace lib = qvx::lib;

namespace {

qvx::Bool32 TextureSurface(MediaApp* app, std::int32_t index, cSurfaceHandle* handle) {
  const CachedTextureEntry* entry = lib::UseCachedTexture(app, index, 0, false);
  if (!entry) return 0;
  cSurfaceImplementation* texture = entry->texture;
  handle->SetSurfaceImplementation(texture->CreateSimilar(texture->width, texture->height));
  return handle->IsValid();
}

}  // namespace

qvx::Bool32 GetImageSurface(MediaApp* app, std::int32_t index, cSurfaceHandle* handle, std::int32_t type) {
  if (!app || !handle) return 0;
  if (type == qvx::kImageSurfaceTexture && (app->modeWord & qvx::kModeDisplayDriver)) {
    return TextureSurface(app, index, handle);
  }
  ImageHeader* image = lib::FindImage(app, index);
  if (!image) return 0;
  handle->Delete();
  cImageSurface* surface = cImageSurface::ConstructOverImage(app, image);
  if (!surface) return 0;
  if (type == qvx::kImageSurfaceUncompressed && surface->IsCompressed()) {
    // The copy is what the caller gets; without one the handle stays empty.
    cSurfaceImplementation* copy = surface->CreateSimilar(surface->width, surface->height);
    if (copy && !surface->Blit(copy, 0, 0, 0, 0, surface->width, surface->height, 0, 0, 0, qvx::kBlitCopyAlpha)) {
      copy->Release();
      copy = nullptr;
    }
    surface->Release();
    handle->SetSurfaceImplementation(copy);
    return 1;
  }
  handle->SetSurfaceImplementation(surface);
  return 1;
}

qvx::Bool32 ReleaseImageSurface(cSurfaceHandle* handle) { return handle ? handle->Delete() : 0; }
