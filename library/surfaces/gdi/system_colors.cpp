// The table of the 29 system colours as the screen shows them. On a 15- or
// 16-bit screen a colour is shown at the nearest value the screen holds, so
// the colours are drawn once into a screen bitmap and read back.
#include <array>

#include "qvx/surface_handle.h"

COLORREF32 SystemColorTable[kSystemColorCount] = {};
std::int32_t SystemColorsRead = 0;

namespace {

// Index 25 is not a system colour; its entry keeps what it held.
constexpr int kUnusedColorIndex = 25;
constexpr int kBitmapWidth = 100;
constexpr int kBitmapHeight = 8;

bool ScreenShowsFewerColours(HDC screen) {
  const int bits = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
  return bits == 15 || bits == 16;
}

// Replaces each colour by what a screen bitmap stores for it.
void ReadBackAsShown(HDC screen) {
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kBitmapWidth, kBitmapHeight);
  if (memory && bitmap) {
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    for (int i = 0; i < kSystemColorCount; ++i) ::SetPixelV(memory, i, 0, SystemColorTable[i]);
    ::SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kBitmapWidth;
    info.bmiHeader.biHeight = -kBitmapHeight;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of 24-bit pixels padded to 4 bytes.
    std::array<std::uint8_t, ((kBitmapWidth * 3 + 3) & ~3) * kBitmapHeight> bits{};
    if (::GetDIBits(memory, bitmap, 0, kBitmapHeight, bits.data(), &info, DIB_RGB_COLORS) > 0) {
      for (int i = 0; i < kSystemColorCount; ++i) {
        const std::uint8_t* pixel = &bits[i * 3];
        SystemColorTable[i] = pixel[2] | (pixel[1] << 8) | (static_cast<COLORREF32>(pixel[0]) << 16);
      }
    }
  }
  if (bitmap) ::DeleteObject(bitmap);
  if (memory) ::DeleteDC(memory);
}

}  // namespace

void ReadSystemColors() {
  for (int i = 0; i < kSystemColorCount; ++i) {
    if (i != kUnusedColorIndex) SystemColorTable[i] = ::GetSysColor(i);
  }
  HDC screen = ::GetDC(nullptr);
  if (screen) {
    if (ScreenShowsFewerColours(screen)) ReadBackAsShown(screen);
    ::ReleaseDC(nullptr, screen);
  }
  SystemColorsRead = 1;
}

void RefreshSystemColors() {
  if (SystemColorsRead) ReadSystemColors();
}

COLORREF32 GetSystemColor(std::int32_t index) {
  if (!SystemColorsRead) ReadSystemColors();
  // Any index outside the table, a negative one too, asks the system.
  if (index >= 0 && index < kSystemColorCount) return SystemColorTable[index];
  return ::GetSysColor(index);
}
