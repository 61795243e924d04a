/*
 * Makes a new bank image from a surface in two steps: AddImage creates a blank one of the right
 * size, then the pixels are copied in through a surface borrowed from the bank. AddImageFileToBank
 * puts a file load in front of the same path.
 */
#include "images/bank_images.h"

#include "images/image_file_reading.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/run_header.h"
#include "qvx/runtime_globals.h"
#include "qvx/surface_handle.h"

namespace qvx::images {

std::uint16_t AddSurfaceToImageBank(ObjectHeader* runData, cSurfaceHandle* surface, std::int32_t hotSpotX,
                                    std::int32_t hotSpotY) {
  const RuntimeGlobals& globals = *runData->runHeader->globals;
  // Only the depth bits of the display mode may pass; its other bits would be taken for AddImage
  // flags.
  std::uint32_t flags = globals.displayMode & kDepthModeMask;
  if (surface->HasAlphaChannel()) flags |= kAddAlpha;
  const std::int32_t width = surface->GetWidth();
  const std::int32_t height = surface->GetHeight();

  // The bank numbers images with 16 bits.
  const auto number = static_cast<std::uint16_t>(AddImage(globals.mediaApp, width, height,
                                                           HotSpotCoordinate(hotSpotX, width),
                                                           HotSpotCoordinate(hotSpotY, height), 0, 0,
                                                           surface->GetTransparentColor(), flags, nullptr, nullptr));
  if (number == 0) return 0;

  cSurfaceHandle image;
  if (GetImageSurface(globals.mediaApp, number, &image, kImageSurfaceAsStored)) {
    surface->CopyTo(image);
    // The borrowed surface goes back to the bank before the handle leaves scope.
    ReleaseImageSurface(&image);
  }
  return number;
}

std::uint16_t AddImageFileToBank(ObjectHeader* runData, const char* fileName, std::int32_t hotSpotX,
                                 std::int32_t hotSpotY) {
  cSurfaceHandle surface;
  // The load's result is not tested: whether an image comes out is decided by the surface's size
  // when AddImage sees it.
  LoadImageFileIntoSurface(runData, &surface, fileName, 0);
  return AddSurfaceToImageBank(runData, &surface, hotSpotX, hotSpotY);
}

}  // namespace qvx::images
