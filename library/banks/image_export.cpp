// Taking images out of the bank: their stored pixels (plain or run coded),
// DIBs of them, a stretched copy in a caller's block, and the DIB helpers
// that go with them.
#include <cstring>

#include "app/depth_modes.h"
#include "app/media_app.h"
#include "banks/image_bank.h"
#include "banks/image_run_coding.h"
#include "palettes/shared_palette.h"
#include "qvx/image_surfaces.h"
#include "qvx/surface_handle.h"
#include "surfaces/image/image_surface.h"
#include "surfaces/memory/dib_surface.h"
#include "surfaces/owned_surface.h"

namespace lib = qvx::lib;

namespace {

// The offset from the start of a packed DIB to its colour table, or to its bits when it has no
// table.
constexpr std::uint32_t kDibHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr std::int32_t kFullTable = 256;

// CopyImagePixels needs the methods of cImageSurface itself, so it owns the object under that
// type; the surface is given back through Release, not delete.
struct ReleaseImageSurfaceObject {
  void operator()(cImageSurface* surface) const {
    if (surface) surface->Release();
  }
};
using OwnedImageSurface = std::unique_ptr<cImageSurface, ReleaseImageSurfaceObject>;

// The DIB mode an image is taken out in: a mode asked for must have DIB
// bits; without one, 8-bit images stay 8-bit and the others become 24-bit.
std::int32_t DibModeFor(const ImageHeader& image, std::int32_t mode) {
  // The range is checked before the mode indexes kDibBitsByMode. A mode out of range or without
  // DIB bits gives 0, which GetImageDib returns as failure.
  if (mode != 0) return mode > 0 && mode <= qvx::kLastDepthMode && lib::kDibBitsByMode[mode] ? mode : 0;
  switch (image.depthMode) {
    case qvx::kMode8Bit: return qvx::kMode8Bit;
    case qvx::kMode24Bit:
    case qvx::kMode15Bit:
    case qvx::kMode16Bit:
    case qvx::kMode32Bit: return qvx::kMode24Bit;
    default: return 0;
  }
}

// Run coded 8-bit DIBs are refused, since their bytes are not simply one index per pixel and could
// not be remapped in place.
bool IsPaletteDib(const BITMAPINFO* dib) {
  return dib && dib->bmiHeader.biBitCount == 8 && dib->bmiHeader.biCompression == BI_RGB;
}

}  // namespace

// With a null buffer the result is the number of bytes to provide; a second call with the same
// flags fills them. 0 means there is no such image or no surface for it.
std::uint32_t CopyImagePixels(MediaApp* app, std::int32_t index, std::uint32_t codingFlags, void* buffer) {
  ImageHeader* image = lib::FindImage(app, index);
  if (!image) return 0;
  OwnedImageSurface surface(cImageSurface::ConstructOverImage(app, image));
  // ExpandedCopy finishes before reset releases the compressed surface it reads from. If it yields
  // null, the check below ends the call.
  if (surface && surface->IsCompressed()) surface.reset(surface->ExpandedCopy());
  if (!surface) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  // An image with an alpha plane leaves through the plain copy even when run coding was asked for,
  // so the flags alone do not tell a caller which form it received.
  if (lib::RunCodingUnit(codingFlags) && !surface->alpha) {
    return out ? surface->EncodeRuns(out, codingFlags) : surface->MeasureRuns(codingFlags);
  }
  return out ? surface->CopyPixelsOut(out) : surface->GetDataSize();
}

std::uint32_t GetImageDib(MediaApp* app, std::int32_t index, std::int32_t mode, BITMAPINFO* buffer) {
  ImageHeader* image = lib::FindImage(app, index);
  if (!image) return 0;
  const std::int32_t dibMode = DibModeFor(*image, mode);
  if (!dibMode) return 0;
  const auto width = static_cast<std::int32_t>(image->width);
  const auto height = static_cast<std::int32_t>(image->height);
  const std::uint32_t size = BuildDibHeader(app, dibMode, width, height, buffer);
  // A sizing call ends here with the byte count. Past this point the result means something else:
  // 1 for a DIB with its pixels drawn, 0 for failure.
  if (!buffer || !size) return size;
  cDIBSurface dib(buffer, nullptr, true);
  const lib::OwnedSurface source(cImageSurface::ConstructOverImage(app, image));
  return source && source->Blit(&dib, 0, 0, 0, 0, width, height, 0, 0, 0, 0) ? 1 : 0;
}

std::uint32_t BuildDibHeader(MediaApp* app, std::int32_t mode, std::int32_t width, std::int32_t height,
                             BITMAPINFO* header) {
  if (mode == qvx::kMode15Bit || mode == qvx::kMode16Bit || mode == qvx::kMode32Bit) mode = qvx::kMode24Bit;
  if (mode <= 0 || mode > qvx::kLastDepthMode || width < 0 || height < 0) return 0;
  const std::int32_t bits = lib::kDibBitsByMode[mode];
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) >> 5 is 3, so a row
  // takes 12 bytes. The 64-bit arithmetic lets the limit below see the real size instead of a
  // wrapped one.
  const std::uint64_t imageSize = ((std::uint64_t{static_cast<std::uint32_t>(width)} * bits + 31) >> 5) * 4 * height;
  const std::uint64_t tableSize = bits <= 8 ? std::uint64_t{4} << bits : 0;
  const std::uint64_t total = kDibHeaderBytes + tableSize + imageSize;
  if (total > 0x7FFFFFFF) return 0;
  if (header) {
    // Zeroing leaves biCompression at BI_RGB and biClrUsed at 0, which at 8 bits stands for a full
    // table. The pixel bits are not touched here.
    std::memset(header, 0, kDibHeaderBytes);
    BITMAPINFOHEADER& h = header->bmiHeader;
    h.biSize = kDibHeaderBytes;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biSizeImage = static_cast<DWORD>(imageSize);
    if (tableSize) lib::GetModePaletteRGBQuads(header->bmiColors, mode, app);
  }
  return static_cast<std::uint32_t>(total);
}

qvx::Bool32 FillDib(BITMAPINFO* dib, COLORREF32 colour) {
  if (!dib || dib->bmiHeader.biCompression != BI_RGB) return 0;
  const WORD bits = dib->bmiHeader.biBitCount;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  // The bits are expected right behind the header, or at 8 bits behind a table of 256 four-byte
  // colours, 1024 bytes in all, as BuildDibHeader lays them out.
  auto* first = reinterpret_cast<std::uint8_t*>(dib) + kDibHeaderBytes + (bits == 8 ? 4 * kFullTable : 0);
  cDIBSurface view(dib, first, true);
  return view.FillRect(0, 0, view.width, view.height, colour);
}

qvx::Bool32 RemapDibToAppPalette(BITMAPINFO* dib, MediaApp* app, const std::uint8_t* table) {
  if (!IsPaletteDib(dib) || !app || !app->palette) return 0;
  cDIBSurface view(dib, nullptr, true);
  if (!view.pixels) return 0;
  // The pixel indexes are dealt with first; the DIB's own colours are overwritten further down.
  if (table) {
    view.RemapIndices(table);
  } else {
    view.SetPalette(app->palette, 1);
  }
  // Only the entries the DIB's table has room for: its bits follow them.
  const DWORD used = dib->bmiHeader.biClrUsed;
  // A biClrUsed of 0 stands for the full table; with 16, just 16 colours are rewritten.
  const std::int32_t entries = used == 0 || used > kFullTable ? kFullTable : static_cast<std::int32_t>(used);
  lib::PaletteEntriesToRGBQuads(app->palette->entries, dib->bmiColors, entries);
  return 1;
}

qvx::Bool32 IsImageTransparent(MediaApp* app, std::int32_t index) {
  cSurfaceHandle surface;
  if (!GetImageSurface(app, index, &surface, qvx::kImageSurfaceUncompressed)) return 0;
  return surface.IsTransparent();
}

qvx::Bool32 StretchImageToPixels(MediaApp* app, std::int32_t index, std::int32_t width, std::int32_t height,
                                 void* pixels) {
  ImageHeader* image = lib::FindImage(app, index);
  if (!image || !pixels || width <= 0 || height <= 0) return 0;
  const lib::OwnedSurface source(cImageSurface::ConstructOverImage(app, image));
  // The block is laid out as an image of the application's mode, 5-6-5
  // included.
  const lib::OwnedSurface target(cImageSurface::ConstructOverPixels(app, width, height, image->transparentColor,
                                                                    static_cast<std::uint8_t*>(pixels), nullptr));
  if (!source || !target) return 0;
  // The whole source is scaled to the whole target, and the result lands directly in the caller's
  // block.
  return source->Stretch(target.get(), 0, 0, width, height, 0, 0, source->width, source->height, 0, 0, 0, 0);
}
