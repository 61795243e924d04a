/*
 * Offers a solid fill, a background-mode setter and BlitDibToDC, which copies from one device
 * context to another by way of a DIB in memory. ReadSourceArea fills a header, a colour table and
 * a pixel buffer; the palette and the final StretchDIBits both work from these.
 */
#include "surfaces/gdi/gdi_helpers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "qvx/gdi_transfer.h"
#include "palettes/log_palette.h"

namespace qvx::lib {

Bool32 FillRectSolidBrush(HDC dc, const RECT& rect, COLORREF32 colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return 0;
  // The result is kept so that the brush is deleted whether or not the fill worked.
  const int filled = ::FillRect(dc, &rect, brush);
  DeleteObject(brush);
  return filled ? 1 : 0;
}

int SetBackgroundMode(HDC dc, int mode) { return SetBkMode(dc, mode); }

}  // namespace qvx::lib

namespace {

// GetDIBits writes the colour table directly behind the header, so the members must keep this
// order; 256 entries are enough for 8-bit pixels.
struct DibWithColours {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

void DispatchPendingMessages() {
  MSG message;
  // The null window takes in messages for all windows of this thread, so their window procedures
  // can run before BlitDibToDC looks at its device contexts.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The source's area (0, 0, width, height) as a DIB of the source's depth;
// false when GDI refuses.
bool ReadSourceArea(HDC source, std::int32_t width, std::int32_t height, DibWithColours& info,
                    std::vector<std::uint8_t>& bits) {
  // Made from the source because a new memory device context holds a monochrome bitmap, and a
  // bitmap compatible with that would lose the colours.
  HBITMAP copy = CreateCompatibleBitmap(source, width, height);
  HDC memory = CreateCompatibleDC(source);
  bool read = false;
  if (copy && memory) {
    HGDIOBJ previous = SelectObject(memory, copy);
    const bool copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
    // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
    // first.
    SelectObject(memory, previous);
    const int bitCount = GetDeviceCaps(source, BITSPIXEL) * GetDeviceCaps(source, PLANES);
    info.header = BITMAPINFOHEADER{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitCount);
    info.header.biCompression = BI_RGB;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) >> 5 gives 8
    // words, so 32 bytes.
    const std::int64_t pitch = ((static_cast<std::int64_t>(width) * bitCount + 31) >> 5) * 4;
    if (copied && bitCount > 0 && pitch * height <= INT32_MAX) {
      bits.resize(static_cast<std::size_t>(pitch * height));
      read = GetDIBits(memory, copy, 0, static_cast<UINT>(height), bits.data(),
                       reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != 0;
    }
  }
  if (memory) DeleteDC(memory);
  if (copy) DeleteObject(copy);
  return read;
}

// A GDI palette of the DIB's colour table.
HPALETTE PaletteOfColours(const DibWithColours& info) {
  const DWORD used = info.header.biClrUsed;
  // A biClrUsed of 0 means the full table for the bit count, 1 << 8 = 256 at 8 bits; a larger
  // count is cut to the 256 entries there is room for.
  const std::int32_t count = used ? static_cast<std::int32_t>(std::min<DWORD>(used, 256)) : 1 << info.header.biBitCount;
  qvx::lib::LogPaletteOf<256> palette{qvx::lib::kPaletteVersion, static_cast<WORD>(count), {}};
  for (std::int32_t i = 0; i < count; ++i) {
    palette.entries[i] = PALETTEENTRY{info.colours[i].rgbRed, info.colours[i].rgbGreen, info.colours[i].rgbBlue, 0};
  }
  return CreatePalette(palette.AsLogPalette());
}

}  // namespace

std::int32_t BlitDibToDC(HDC source, HDC dest, std::int32_t sourceX, std::int32_t sourceY, std::int32_t destX,
                         std::int32_t destY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                         std::int32_t destWidth, std::int32_t destHeight, qvx::Bool32 pumpMessages,
                         qvx::Bool32 keepAspect) {
  if (pumpMessages) DispatchPendingMessages();
  // An empty source has no proportions to keep and nothing to draw.
  if (!source || !dest || sourceWidth <= 0 || sourceHeight <= 0) return 0;
  if (keepAspect) {
    // The smaller ratio makes both sides fit: 200 x 100 into 100 x 100 gives min(1.0, 0.5) = 0.5,
    // so 100 x 50 is drawn.
    const float scale = std::min(static_cast<float>(destHeight) / static_cast<float>(sourceHeight),
                                 static_cast<float>(destWidth) / static_cast<float>(sourceWidth));
    destWidth = static_cast<std::int32_t>(static_cast<float>(sourceWidth) * scale);
    destHeight = static_cast<std::int32_t>(static_cast<float>(sourceHeight) * scale);
  }
  DibWithColours info{};
  std::vector<std::uint8_t> bits;
  if (!ReadSourceArea(source, sourceWidth, sourceHeight, info, bits)) return 0;

  HPALETTE palette = nullptr;
  HPALETTE previousPalette = nullptr;
  if (info.header.biBitCount <= 8) {
    palette = PaletteOfColours(info);
    if (palette) {
      // TRUE selects it as a background palette, so that realizing it maps to colours already in
      // the system palette where possible.
      previousPalette = SelectPalette(dest, palette, TRUE);
      RealizePalette(dest);
    }
  }
  const int drawn = StretchDIBits(dest, destX, destY, destWidth, destHeight, sourceX, -sourceY, sourceWidth,
                                  sourceHeight, bits.data(), reinterpret_cast<const BITMAPINFO*>(&info),
                                  DIB_RGB_COLORS, SRCCOPY);
  if (palette) {
    // The destination gets its own palette back, so that ours can go.
    if (previousPalette) SelectPalette(dest, previousPalette, TRUE);
    DeleteObject(palette);
  }
  // StretchDIBits answers with a count of scan lines; 0 and GDI_ERROR, which is -1 as an int, both
  // become 0.
  return drawn > 0 ? drawn : 0;
}
