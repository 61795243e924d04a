// The screen's default mode, read through a screen this machine does not
// need to have.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/default_depth.h"
#include "app/depth_modes.h"
#include "palettes/default_palettes.h"

namespace {

using qvx::lib::DetectDefaultDepthMode;

// Answers the detection's questions from plain fields and records what it writes. As it starts
// out, it is a 32-bit screen with one plane, no palette and settings that cannot be read.
class FakeScreen final : public qvx::lib::ScreenQueries {
 public:
  bool hasScreen = true;
  int bitsPerPixel = 32;
  int planes = 1;
  int rasterCaps = 0;
  std::optional<DWORD> settingsBits;  // what the current settings report, none: unreadable
  COLORREF pixel = RGB(1, 2, 3);      // the screen's pixel at (0, 0)
  bool fiveBitGreen = false;          // green 4 is lost when written
  std::vector<COLORREF> written;
  bool closed = false;

  // The handle has to be non-null and no more: none of the other overrides use it.
  HDC OpenScreen() override { return hasScreen ? reinterpret_cast<HDC>(0x1234) : nullptr; }
  void CloseScreen(HDC) override { closed = true; }
  int DeviceCaps(HDC, int index) override {
    switch (index) {
      case BITSPIXEL:
        return bitsPerPixel;
      case PLANES:
        return planes;
      case RASTERCAPS:
        return rasterCaps;
      default:
        return 0;
    }
  }
  UINT ReadSystemPalette(HDC, UINT first, UINT count, PALETTEENTRY* entries) override {
    for (UINT i = 0; i < count; ++i) {
      // Red equals the index and green its complement, so a copied entry shows where it came from:
      // entry 246 has red 246 and green 9. The PC_EXPLICIT flag is there to show whether flags are
      // carried over.
      const auto v = static_cast<BYTE>(first + i);
      entries[i] = PALETTEENTRY{v, static_cast<BYTE>(255 - v), 7, PC_EXPLICIT};
    }
    return count;
  }
  bool ReadCurrentSettings(DEVMODEA& settings) override {
    // Windows wants dmSize filled in before the call; 156 is the size of DEVMODEA.
    EXPECT_EQ(settings.dmSize, 156);
    if (!settingsBits) return false;
    settings.dmBitsPerPel = *settingsBits;
    return true;
  }
  COLORREF ReadPixel(HDC, int x, int y) override { return pixel; }
  void WritePixel(HDC, int x, int y, COLORREF colour) override {
    written.push_back(colour);
    // 0x400 is green 4, binary 00000100. Five bits of green keep the top five and lose it, while
    // six bits keep it. Other colours are stored unchanged.
    pixel = fiveBitGreen && colour == 0x400 ? 0 : colour;
  }
};

// Restores the default palettes and mode that a detection changed.
class DefaultDepth : public ::testing::Test {
 protected:
  // The palettes were saved by the member initialisers before the test body ran. The last
  // detection sets the mode to 32-bit and, as its screen reports no palette, leaves the restored
  // colours alone.
  void TearDown() override {
    qvx::lib::DefaultPalette256() = saved256_;
    qvx::lib::DefaultPalette16() = saved16_;
    FakeScreen thirtyTwoBits;
    DetectDefaultDepthMode(thirtyTwoBits);
  }

 private:
  qvx::lib::LogPaletteOf<256> saved256_ = qvx::lib::DefaultPalette256();
  qvx::lib::LogPaletteOf<16> saved16_ = qvx::lib::DefaultPalette16();
};

// Depth is bits times planes, so 4 x 2 counts as 8 and gives mode 3. At 16 the current settings
// decide first: 15 gives mode 6, and 16 gives mode 7 even where green would be lost. If they
// cannot be read, the probe decides, with 6 for a lost green and 7 for a kept one.
TEST_F(DefaultDepth, ModeByScreenDepth) {
  struct {
    int bits, planes;
    std::optional<DWORD> settingsBits;
    bool fiveBitGreen;
    std::uint16_t expected;
  } const cases[] = {
      {32, 1, {}, false, 8},  {24, 1, {}, false, 4}, {8, 1, {}, false, 3},   {4, 1, {}, false, 2},
      {1, 4, {}, false, 2},   {4, 2, {}, false, 3},  {12, 1, {}, false, 6},  {16, 1, 15, false, 6},
      {16, 1, 16, false, 7},  {16, 1, 16, true, 7},  {16, 1, {}, true, 6},   {16, 1, {}, false, 7},
      {8, 2, 16, false, 7},
  };
  for (const auto& c : cases) {
    FakeScreen screen;
    screen.bitsPerPixel = c.bits;
    screen.planes = c.planes;
    screen.settingsBits = c.settingsBits;
    screen.fiveBitGreen = c.fiveBitGreen;
    EXPECT_EQ(DetectDefaultDepthMode(screen), c.expected) << c.bits << " x " << c.planes;
    EXPECT_EQ(qvx::lib::DefaultDepthMode(), c.expected);
    // Checked for each row, so the screen must be closed whichever way the mode was found.
    EXPECT_TRUE(screen.closed);
  }
}

TEST_F(DefaultDepth, TheProbePixelIsPutBack) {
  FakeScreen screen;
  screen.bitsPerPixel = 16;
  screen.pixel = RGB(10, 20, 30);
  screen.fiveBitGreen = true;
  EXPECT_EQ(DetectDefaultDepthMode(screen), qvx::kMode15Bit);
  // The order matters: first the probe colour, then the pixel read before it, so nothing stays
  // behind on the screen.
  EXPECT_EQ(screen.written, (std::vector<COLORREF>{0x400, RGB(10, 20, 30)}));
  EXPECT_EQ(screen.pixel, RGB(10, 20, 30));

  FakeScreen readable;  // the settings answer: no probe
  readable.bitsPerPixel = 16;
  readable.settingsBits = 16;
  DetectDefaultDepthMode(readable);
  EXPECT_TRUE(readable.written.empty());
}

TEST_F(DefaultDepth, WithoutAScreenTheModeStays32Bit) {
  // The mode is first moved away from 32-bit, so the result below shows that it is set again and
  // not just left over.
  FakeScreen first;
  first.bitsPerPixel = 8;
  DetectDefaultDepthMode(first);
  FakeScreen none;
  none.hasScreen = false;
  EXPECT_EQ(DetectDefaultDepthMode(none), qvx::kMode32Bit);
  EXPECT_EQ(qvx::lib::DefaultDepthMode(), qvx::kMode32Bit);
}

TEST_F(DefaultDepth, APaletteScreenLendsItsStaticColours) {
  FakeScreen screen;
  screen.bitsPerPixel = 8;
  screen.rasterCaps = RC_PALETTE;
  // A copy, taken before the detection writes to the table.
  const PALETTEENTRY middle = qvx::lib::DefaultPalette256().entries[100];
  EXPECT_EQ(DetectDefaultDepthMode(screen), qvx::kMode8Bit);
  const auto& entries = qvx::lib::DefaultPalette256().entries;
  // Windows keeps its static colours in the first ten and last ten entries; these are the ends of
  // both ranges. Entry 100 lies between them and must stay as it was.
  for (int i : {0, 9, 246, 255}) {
    EXPECT_EQ(entries[i].peRed, i) << i;
    EXPECT_EQ(entries[i].peGreen, 255 - i) << i;
    EXPECT_EQ(entries[i].peFlags, 0) << i;
  }
  EXPECT_EQ(entries[100].peRed, middle.peRed);
  EXPECT_EQ(entries[100].peFlags, middle.peFlags);

  FakeScreen sixteen;
  sixteen.bitsPerPixel = 4;
  sixteen.rasterCaps = RC_PALETTE;
  EXPECT_EQ(DetectDefaultDepthMode(sixteen), qvx::kMode4Bit);
  EXPECT_EQ(qvx::lib::DefaultPalette16().entries[15].peRed, 15);

  FakeScreen direct;  // no palette: nothing is taken
  direct.bitsPerPixel = 8;
  // A marker that copying would replace: the fake screen's entry 0 has red 0, so red 1 means
  // nothing was taken.
  qvx::lib::DefaultPalette256().entries[0] = PALETTEENTRY{1, 1, 1, 0};
  DetectDefaultDepthMode(direct);
  EXPECT_EQ(qvx::lib::DefaultPalette256().entries[0].peRed, 1);
}

TEST(DepthModeTables, ModeByDepth) {
  // Both ends of each range are tested: up to 8 gives mode 3, 9 to 15 mode 6, 16 alone mode 7, 17
  // to 24 mode 4 and 25 to 32 mode 8.
  const std::pair<int, std::uint16_t> byDepth[] = {{0, 3},  {8, 3},  {9, 6},  {15, 6}, {16, 7},
                                                   {17, 4}, {24, 4}, {25, 8}, {32, 8}};
  for (auto [depth, mode] : byDepth) EXPECT_EQ(qvx::lib::kModeByDepth[depth], mode) << depth;
}

}  // namespace
