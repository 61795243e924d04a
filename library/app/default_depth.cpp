/*
 * Turns the screen's colour depth into one process-wide mode word, which other code reads through
 * an atomic. Detection opens a device context, multiplies bits by planes, offers a palette
 * screen's colours to the default palettes, and settles 16-bit screens separately because their
 * green may have five or six bits. The screen is reached only through the query interface, and the
 * context stays open until the last read.
 */
#include "app/default_depth.h"

#include <atomic>

#include "app/depth_modes.h"
#include "palettes/default_palettes.h"

namespace qvx::lib {

namespace {

std::atomic<std::uint16_t> g_defaultDepthMode{kMode32Bit};

class RealScreen final : public ScreenQueries {
 public:
  HDC OpenScreen() override { return GetDC(nullptr); }
  void CloseScreen(HDC screen) override { ReleaseDC(nullptr, screen); }
  int DeviceCaps(HDC screen, int index) override { return GetDeviceCaps(screen, index); }
  UINT ReadSystemPalette(HDC screen, UINT first, UINT count, PALETTEENTRY* entries) override {
    return GetSystemPaletteEntries(screen, first, count, entries);
  }
  bool ReadCurrentSettings(DEVMODEA& settings) override {
    return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &settings) != 0;
  }
  COLORREF ReadPixel(HDC screen, int x, int y) override { return GetPixel(screen, x, y); }
  void WritePixel(HDC screen, int x, int y, COLORREF colour) override { SetPixel(screen, x, y, colour); }
};

// A pixel whose green 4 reads back as 0 was stored with five bits of green.
constexpr COLORREF kProbeColour = 0x400;

// 15 or 16: how a 16-bit screen really stores its pixels.
int SixteenBitScreenDepth(ScreenQueries& queries, HDC screen, std::uint16_t& mode) {
  // With readable settings the mode is set here and the caller skips the depth table; otherwise
  // mode stays 0 and the returned depth decides.
  DEVMODEA settings{};
  settings.dmSize = sizeof settings;
  if (queries.ReadCurrentSettings(settings)) {
    mode = settings.dmBitsPerPel == 15 ? kMode15Bit : kMode16Bit;
    return 16;
  }
  const COLORREF kept = queries.ReadPixel(screen, 0, 0);
  // Green 4 becomes 4 >> 3 = 0 in five bits but 4 >> 2 = 1 in six. The pixel must be read back
  // before the kept colour is restored.
  queries.WritePixel(screen, 0, 0, kProbeColour);
  const COLORREF readBack = queries.ReadPixel(screen, 0, 0);
  queries.WritePixel(screen, 0, 0, kept);
  return readBack == 0 ? 15 : 16;
}

std::uint16_t ModeOfScreenBits(int bits) {
  if (bits <= 4) return kMode4Bit;
  if (bits <= 8) return kMode8Bit;
  if (bits < 16) return kMode15Bit;
  if (bits == 16) return kMode16Bit;
  if (bits <= 24) return kMode24Bit;
  return kMode32Bit;
}

// A palette screen's own colours become the defaults' static entries.
void TakeStaticColours(ScreenQueries& queries, HDC screen, int bits) {
  if (!(queries.DeviceCaps(screen, RASTERCAPS) & RC_PALETTE)) return;
  // The range test keeps the shift defined, as bits can reach 64. Only 4 bits (16 colours) and 8
  // bits (256) pass the next check.
  const std::uint16_t colours = bits >= 0 && bits < 16 ? static_cast<std::uint16_t>(1u << bits) : 0;
  if (colours != 16 && colours != 256) return;
  PALETTEENTRY system[256]{};
  // A short read leaves the default palettes untouched.
  if (queries.ReadSystemPalette(screen, 0, colours, system) == colours) AdoptSystemPaletteEntries(colours, system);
}

}  // namespace

ScreenQueries& SystemScreen() {
  static RealScreen screen;
  return screen;
}

std::uint16_t DefaultDepthMode() { return g_defaultDepthMode.load(); }

std::uint16_t DetectDefaultDepthMode(ScreenQueries& queries) {
  g_defaultDepthMode = kMode32Bit;
  HDC screen = queries.OpenScreen();
  if (!screen) return kMode32Bit;
  // The 64-bit product cannot overflow before it is clamped to 0..64; four planes of 1 bit give 4.
  const long long product =
      static_cast<long long>(queries.DeviceCaps(screen, BITSPIXEL)) * queries.DeviceCaps(screen, PLANES);
  int bits = product > 64 ? 64 : product < 0 ? 0 : static_cast<int>(product);
  TakeStaticColours(queries, screen, bits);
  std::uint16_t mode = 0;
  if (bits == 16) bits = SixteenBitScreenDepth(queries, screen, mode);
  if (mode == 0) mode = ModeOfScreenBits(bits);
  queries.CloseScreen(screen);
  g_defaultDepthMode = mode;
  return mode;
}

}  // namespace qvx::lib
