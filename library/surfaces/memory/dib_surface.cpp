#include "surfaces/memory/dib_surface.h"

#include <cstring>
#include <new>
#include <optional>

#include "palettes/log_palette.h"
#include "palettes/shared_palette.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

struct DibFormat {
  std::int32_t depth;
  std::int32_t colorCount;    // entries of the colour table, 0 above 8 bits
  std::uint32_t headerExtra;  // bytes between the 40-byte header and the bits
};

std::uint32_t MaskAt(const BITMAPINFO& info, int i) {
  std::uint32_t mask;
  std::memcpy(&mask, reinterpret_cast<const std::uint8_t*>(info.bmiColors) + 4 * i, sizeof mask);
  return mask;
}

// The depth the DIB is read as. Fewer than 8 bits a pixel are refused: the
// 8-bit routines would read a byte per pixel and run past the packed rows
// (DIBs of 1 and 4 bits are expanded to 8 bits before they reach here).
std::optional<DibFormat> FormatOf(const BITMAPINFO& info) {
  const BITMAPINFOHEADER& h = info.bmiHeader;
  if (h.biCompression == BI_BITFIELDS) {
    const std::uint32_t red = MaskAt(info, 0), green = MaskAt(info, 1), blue = MaskAt(info, 2);
    if (h.biBitCount == 16 && red == 0x7C00 && green == 0x3E0 && blue == 0x1F) return DibFormat{15, 0, 12};
    if (h.biBitCount == 16 && red == 0xF800 && green == 0x7E0 && blue == 0x1F) return DibFormat{16, 0, 12};
    if (h.biBitCount == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF) return DibFormat{32, 0, 12};
    return std::nullopt;
  }
  if (h.biCompression != BI_RGB) return std::nullopt;
  switch (h.biBitCount) {
    case 8: {
      // A table of more than 256 entries cannot be an 8-bit DIB's: only the
      // first 256 are read, and the bits are taken to follow them.
      const std::int32_t used = h.biClrUsed == 0 || h.biClrUsed > 256 ? 256 : static_cast<std::int32_t>(h.biClrUsed);
      return DibFormat{8, used, 4u * static_cast<std::uint32_t>(used)};
    }
    case 16:
      return DibFormat{15, 0, 0};
    case 24:
      return DibFormat{24, 0, 0};
    case 32:
      return DibFormat{32, 0, 0};
    default:
      return std::nullopt;
  }
}

// A 32-bit DIB's fourth bytes become an alpha plane, unless all of them are
// 255: an opaque DIB gets none.
void TakeAlphaFromFourthBytes(cSurfaceImplementation& surface) {
  std::uint8_t* plane = surface.CreateAlphaChannel();
  if (!plane) return;
  bool opaque = true;
  for (std::int32_t y = 0; y < surface.height; ++y) {
    const std::uint8_t* pixel = surface.PixelAddress(0, y);
    std::uint8_t* alphaRow = surface.AlphaAddress(0, y);
    for (std::int32_t x = 0; x < surface.width; ++x, pixel += 4) {
      alphaRow[x] = pixel[3];
      opaque = opaque && pixel[3] == 255;
    }
  }
  if (opaque) surface.FreeAlphaChannel();
}

}  // namespace

cDIBSurface::cDIBSurface(const BITMAPINFO* info, void* bits, bool takePalette) {
  routines = nullptr;
  if (!info) return;
  const std::optional<DibFormat> format = FormatOf(*info);
  if (!format) return;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Sizes are checked before anything is addressed through them.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return;
  const std::int32_t rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const std::optional<std::int32_t> rowBytes = lib::PaddedPitch(h.biWidth, format->depth);
  if (!rowBytes || !lib::CheckedBlockSize(*rowBytes, rows, 0)) return;

  if (format->depth == 8 && takePalette) {
    lib::LogPaletteOf<256> colours{lib::kPaletteVersion, static_cast<WORD>(format->colorCount), {}};
    const RGBQUAD* table = info->bmiColors;
    for (std::int32_t i = 0; i < format->colorCount; ++i) {
      colours.entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    }
    palette = AcquireSharedPalette(colours.AsLogPalette());
  }
  auto* first = static_cast<std::uint8_t*>(bits);
  if (!first) first = reinterpret_cast<std::uint8_t*>(const_cast<BITMAPINFO*>(info)) + 40 + format->headerExtra;

  SetDepth(format->depth);
  width = h.biWidth;
  height = rows;
  pitch = *rowBytes;
  const bool bottomUp = h.biHeight > 0;
  orientation = bottomUp ? -1 : 0;
  rowStep = bottomUp ? -pitch : pitch;
  allocation = first;
  pixels = bottomUp ? first + static_cast<std::intptr_t>(rows - 1) * pitch : first;
  clipRight = width;
  clipBottom = height;
  if (format->depth == 32) TakeAlphaFromFourthBytes(*this);
}

cDIBSurface::~cDIBSurface() {
  allocation = nullptr;
  pixels = nullptr;
}

void* cDIBSurface::DeletingDestructor(std::uint32_t flags) {
  this->~cDIBSurface();
  if (flags & 1) ::operator delete(static_cast<void*>(this));
  return this;
}

cSurfaceImplementation* cDIBSurface::CreateSimilar(std::int32_t, std::int32_t) { return nullptr; }

qvx::Bool32 cDIBSurface::SetDepthAndPalette(std::int32_t) { return 0; }
