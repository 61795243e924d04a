/*
 * Turns a block of bytes into an icon. The header is copied out and checked, the places of the
 * pixels and the mask are worked out and compared with the block's size, and then the bits go into
 * two temporary bitmaps that the system combines. The caller owns the icon that comes back.
 */
#include "shell/icon_from_dib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qvx::player {

namespace {

constexpr LONG kLargestIcon = 256;
constexpr std::size_t kSmallIconMaskGap = 256;
constexpr std::size_t kIconMaskGap = 1024;

// Rows are padded to whole 32-bit units: 16 pixels at 4 bits take 8 bytes, 17 pixels at 1 bit take
// 4.
std::size_t RowBytes(LONG width, WORD bits) { return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4; }

// A DIB header with its colour table, for SetDIBits.
struct BitmapInfo256 {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

}  // namespace

HICON CreateIconFromDib(const void* dib, std::size_t size) {
  BITMAPINFOHEADER header;
  if (!dib || size < sizeof header) return nullptr;
  std::memcpy(&header, dib, sizeof header);
  const LONG width = header.biWidth;
  // Icon DIBs count the mask's rows in their height.
  const LONG storedHeight = std::labs(header.biHeight);
  // A width of 32 stored with a height of 64 gives 32 rows; any height other than twice the width
  // counts as it stands.
  const LONG height = storedHeight == 2 * width ? width : storedHeight;
  if (header.biSize < sizeof header || header.biSize > size || width <= 0 || width > kLargestIcon || height <= 0 ||
      height > kLargestIcon || header.biPlanes != 1 || header.biBitCount == 0 || header.biBitCount > 32) {
    return nullptr;
  }
  const std::size_t colours = header.biBitCount == 4 ? 16 : 256;
  const std::size_t pixelsAt = header.biSize + colours * sizeof(RGBQUAD);
  const std::size_t pixelBytes = RowBytes(width, header.biBitCount) * static_cast<std::size_t>(height);
  // The gap counts from the start of the pixels: 32 x 32 at 8 bits with a 40-byte header has
  // pixels at 1064 and its mask at 2088.
  const std::size_t maskAt = pixelsAt + (width == 16 ? kSmallIconMaskGap : kIconMaskGap);
  const std::size_t maskBytes = RowBytes(width, 1) * static_cast<std::size_t>(height);
  if (pixelsAt + pixelBytes > size || maskAt + maskBytes > size) return nullptr;
  const auto* bytes = static_cast<const std::uint8_t*>(dib);

  BitmapInfo256 info{};
  info.header = header;
  info.header.biSize = sizeof info.header;
  info.header.biHeight = height;
  info.header.biCompression = BI_RGB;
  info.header.biSizeImage = 0;
  if (header.biBitCount <= 8) std::memcpy(info.colours, bytes + header.biSize, colours * sizeof(RGBQUAD));
  BitmapInfo256 maskInfo{};
  maskInfo.header = info.header;
  maskInfo.header.biBitCount = 1;
  maskInfo.header.biClrUsed = 2;
  // Entry 0 stays black from the zeroed structure, so set bits become the mask's ones, the
  // transparent pixels.
  maskInfo.colours[1] = RGBQUAD{255, 255, 255, 0};

  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, width, height);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HICON icon = nullptr;
  if (colour && mask &&
      SetDIBits(screen, colour, 0, height, bytes + pixelsAt, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) &&
      SetDIBits(screen, mask, 0, height, bytes + maskAt, reinterpret_cast<BITMAPINFO*>(&maskInfo), DIB_RGB_COLORS)) {
    ICONINFO iconInfo{TRUE, 0, 0, mask, colour};
    icon = CreateIconIndirect(&iconInfo);
  }
  ReleaseDC(nullptr, screen);
  // The icon holds copies of both bitmaps, so they are deleted on success as well as on failure.
  if (colour) DeleteObject(colour);
  if (mask) DeleteObject(mask);
  return icon;
}

}  // namespace qvx::player
