// Adding an image from a DIB: the DIB is loaded into a surface of the
// application's depth, which is then copied into a blank image.
#include <cstdlib>
#include <cstring>

#include "app/media_app.h"
#include "banks/image_bank.h"
#include "qvx/dib.h"
#include "qvx/image_surfaces.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "surfaces/image/image_rows.h"

namespace lib = qvx::lib;

namespace {

// LoadDib's flag that keeps a palette DIB's indexes as they are.
constexpr std::uint32_t kLoadPaletteAsIs = 0x4;

// Where the alpha plane lies behind a DIB: past its header, a full colour
// table and the bits, a 16-bit DIB without masks counting as 15 bits.
const std::uint8_t* AlphaBehind(const BITMAPINFO* dib) {
  const BITMAPINFOHEADER& header = dib->bmiHeader;
  std::int32_t depth = header.biBitCount;
  if (depth == 16 && header.biCompression != BI_BITFIELDS) depth = 15;
  const std::uint32_t size = GetDibSize(header.biWidth, header.biHeight, depth);
  return size ? reinterpret_cast<const std::uint8_t*>(dib) + size : nullptr;
}

}  // namespace

std::int32_t AddImageFromDib(MediaApp* app, const ImageInfo* info, const BITMAPINFO* dib, COLORREF32 transparent,
                             std::uint32_t flags) {
  if (!app || !info || !dib) return 0;
  const std::uint32_t mode = app->modeWord & qvx::kDepthModeMask;
  const std::int32_t depth = lib::ImageDepthOfMode(mode);
  if (!depth) return 0;
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, depth, qvx::kTypeMemory, qvx::kDriverBuiltIn);
  cSurfaceHandle loaded;
  const LONG height = dib->bmiHeader.biHeight;
  if (!loaded.Create(dib->bmiHeader.biWidth, height < 0 ? -height : height, prototype)) return 0;
  if (depth == 8) loaded.SetPalette(app->palette, 0);
  if (!loaded.LoadDib(dib, nullptr, depth == 8 ? kLoadPaletteAsIs : 0)) return 0;

  const bool alpha = flags & qvx::kAddAlpha;
  const std::int32_t index =
      AddImage(app, loaded.GetWidth(), loaded.GetHeight(), info->hotSpotX, info->hotSpotY, info->actionPointX,
               info->actionPointY, transparent, mode | (alpha ? qvx::kAddAlpha : 0), nullptr, nullptr);
  if (!index) return 0;
  cSurfaceHandle image;
  if (!GetImageSurface(app, index, &image, qvx::kImageSurfaceAsStored) || !image.IsValid()) {
    DeleteImage(app, index);
    return 0;
  }
  // A blank image whose pixels could not be copied in is no image.
  if (!loaded.CopyTo(image)) {
    ReleaseImageSurface(&image);
    DeleteImage(app, index);
    return 0;
  }
  const cSurfaceImplementation* stored = image.implementation;
  const std::uint8_t* plane = alpha ? AlphaBehind(dib) : nullptr;
  if (plane && stored->alpha) {
    std::memcpy(stored->alpha, plane, static_cast<std::size_t>(stored->alphaPitch) * stored->height);
  }
  ReleaseImageSurface(&image);
  lib::ChecksumImage(app, index);
  return lib::ShareEqualImage(app, index, flags & qvx::kAddShare);
}

std::int32_t AddSharedImageFromDib(MediaApp* app, const ImageInfo* info, const BITMAPINFO* dib) {
  return AddImageFromDib(app, info, dib, 0, qvx::kAddShare);
}
