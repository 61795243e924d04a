#include "images/bank_images.h"

#include "images/bank_imports.h"
#include "qvx/run_header.h"
#include "qvx/runtime_globals.h"
#include "qvx/surface_handle.h"

namespace qvx::images {

std::uint16_t AddSurfaceToImageBank(ObjectHeader* runData, cSurfaceHandle* surface, std::int32_t hotSpotX,
                                    std::int32_t hotSpotY) {
  const RuntimeGlobals& globals = *runData->runHeader->globals;
  std::uint32_t flags = globals.displayMode & kDepthModeMask;
  if (surface->HasAlphaChannel()) flags |= kImageHasAlpha;
  const std::int32_t width = surface->GetWidth();
  const std::int32_t height = surface->GetHeight();

  const std::uint16_t number =
      AddImage(globals.mediaApp, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
               static_cast<std::int16_t>(HotSpotCoordinate(hotSpotX, width)),
               static_cast<std::int16_t>(HotSpotCoordinate(hotSpotY, height)), 0, 0,
               surface->GetTransparentColor(), flags, nullptr, nullptr);
  if (number == 0) return 0;

  cSurfaceHandle image;
  if (GetImageSurface(globals.mediaApp, number, &image, kImageSurfaceAsStored)) {
    surface->CopyTo(image);
    ReleaseImageSurface(&image);
  }
  return number;
}

}  // namespace qvx::images
