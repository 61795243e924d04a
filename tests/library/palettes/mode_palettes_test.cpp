/*
 * Checks the default palettes that go with each mode: entry counts, copies in two layouts, colour
 * by index and nearest index by colour, then the ways these palettes change. They are
 * process-wide, so a test that adopts system entries or builds a static palette holds a
 * DefaultPaletteScope from its start, and the tests after it see the built-in colours again. The
 * searches also depend on the process-wide feature word, which is set through a scope in the same
 * way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/palettes/palette_test_support.h"

namespace palette_test {
namespace {

TEST(ModePalettes, EntryCountsAndCopies) {
  const std::pair<int, int> counts[] = {{0, 0}, {1, 2}, {2, 16}, {3, 256}, {4, 0}, {5, 16},
                                        {6, 0}, {7, 0}, {8, 0}, {9, 0}, {-1, 0}};
  for (auto [mode, count] : counts) {
    // With a null destination the call only reports the count; modes without a palette, negative
    // ones included, report 0.
    EXPECT_EQ(GetModePaletteEntries(nullptr, mode, nullptr), count) << "mode " << mode;
    EXPECT_EQ(qvx::lib::GetModePaletteRGBQuads(nullptr, mode, nullptr), count) << "mode " << mode;
  }
  Palette256 copy{};
  // The 0xCC fill replaces the zeros of the initialiser, so a header field or flag byte that the
  // copy leaves alone shows up instead of passing as 0.
  std::memset(&copy, 0xCC, sizeof copy);
  ASSERT_EQ(GetModePaletteEntries(copy.AsLogPalette(), 3, nullptr), 256);
  EXPECT_EQ(copy.version, 0x300);
  EXPECT_EQ(copy.count, 256);
  EXPECT_EQ(RGB(copy.entries[10].peRed, copy.entries[10].peGreen, copy.entries[10].peBlue), RGB(0xFF, 0xA7, 0));
  for (const PALETTEENTRY& e : copy.entries) EXPECT_EQ(e.peFlags, 0);

  RGBQUAD quads[256];
  ASSERT_EQ(qvx::lib::GetModePaletteRGBQuads(quads, 3, nullptr), 256);
  EXPECT_EQ(quads[10].rgbRed, 0xFF);
  EXPECT_EQ(quads[10].rgbGreen, 0xA7);
  EXPECT_EQ(quads[10].rgbBlue, 0);
  EXPECT_EQ(quads[10].rgbReserved, 0);
}

TEST(ModePalettes, ColoursByIndex) {
  // Index 256, index -1 and the empty mode 7 all give 0, which is also black, so the returned
  // colour alone cannot tell a missing entry from a black one.
  struct {
    int mode, index;
    COLORREF expected;
  } const cases[] = {
      {3, 10, RGB(0xFF, 0xA7, 0x00)}, {3, 152, RGB(0xFE, 0xFE, 0xFE)}, {3, 245, RGB(8, 0, 0)},
      {3, 246, RGB(255, 251, 240)},   {3, 256, 0},                      {3, -1, 0},
      {7, 0, 0},                      {1, 1, RGB(255, 255, 255)},       {2, 9, RGB(255, 0, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetModePaletteColor(nullptr, c.mode, c.index), c.expected) << c.mode << "/" << c.index;
  }
  EXPECT_EQ(GetMediaAppBlackIndex(nullptr), 4);
}

TEST(ModePalettes, NearestIndexByMode) {
  // A mode without entries gives -1 even for PALETTEINDEX(5), which mode 3 answers with 5. In mode
  // 2, (250,5,5) is only 25+25+25 = 75 away from entry 9, pure red.
  struct {
    int mode;
    COLORREF color;
    int expected;
  } const cases[] = {
      {7, RGB(1, 2, 3), -1},
      {4, RGB(1, 2, 3), -1},
      {6, PALETTEINDEX(5), -1},
      {3, PALETTEINDEX(5), 5},
      {0, RGB(1, 2, 3), -1},
      {3, RGB(0, 0, 0), 0},
      {3, RGB(128, 128, 128), 248},  // exact among the high static entries
      {3, RGB(8, 0, 0), 168},        // the first of the spare entries
      {3, RGB(255, 255, 255), 255},
      {3, RGB(0xFF, 0xA7, 0x00), 10},
      {2, RGB(250, 5, 5), 9},
      {1, RGB(200, 200, 200), 1},
      {1, RGB(0, 0, 0), 0},
  };
  // The expected index is the same for the plain and the paired search, so a case added here must
  // not hinge on which of two equally near entries wins.
  for (std::uint32_t word : {0u, qvx::kFeatureMmx}) {
    FeatureWordScope features(word);
    for (const auto& c : cases) {
      EXPECT_EQ(GetModeNearestIndex(nullptr, c.mode, c.color), c.expected)
          << "mode " << c.mode << " colour " << std::hex << c.color;
    }
  }
}

TEST(ModePalettes, ScreenColourCountIsNeverAnUndefinedShift) {
  // The exponent is bits times planes, so 1 bit in 4 planes gives 16. Without RC_PALETTE the count
  // is 0 whatever the depth, and 0 also stands for depths of 32 bits and more.
  struct {
    int caps, bits, planes;
    std::uint32_t expected;
  } const cases[] = {
      {RC_PALETTE, 8, 1, 256}, {RC_PALETTE, 4, 1, 16}, {RC_PALETTE, 1, 4, 16}, {0, 8, 1, 0},
      {RC_PALETTE, 24, 1, 1u << 24}, {RC_PALETTE, 32, 1, 0},
      {RC_PALETTE, 16, 2, 0},   // 32 bits: a plain shift would give 1
      {RC_PALETTE, 12, 3, 0},   // 36 bits: a plain shift would give 16, a 16-colour screen
      {RC_PALETTE, 40, 1, 0},   // 40 bits: likewise 256
      {RC_PALETTE, -8, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qvx::lib::PaletteScreenColorCount(c.caps, c.bits, c.planes), c.expected)
        << c.bits << " bits x " << c.planes << " planes";
  }
}

TEST(ModePalettes, APaletteScreenLendsItsStaticColours) {
  // Must come before the first adoption, since it saves the palettes as they are when it is
  // constructed.
  DefaultPaletteScope restore;
  PALETTEENTRY system[256];
  // Red holds the index, so a colour read back names the system entry it came from. PC_RESERVED is
  // there to show that adoption clears the flags.
  for (int i = 0; i < 256; ++i) system[i] = PALETTEENTRY{static_cast<BYTE>(i), 7, 7, PC_RESERVED};

  qvx::lib::AdoptSystemPaletteEntries(256, system);
  EXPECT_EQ(GetModePaletteColor(nullptr, 3, 9), RGB(9, 7, 7));
  EXPECT_EQ(GetModePaletteColor(nullptr, 3, 246), RGB(246, 7, 7));
  EXPECT_EQ(GetModePaletteColor(nullptr, 3, 10), RGB(0xFF, 0xA7, 0)) << "the built-in colours stay";
  EXPECT_EQ(qvx::lib::DefaultPalette256().entries[9].peFlags, 0);
  EXPECT_EQ(GetModePaletteColor(nullptr, 2, 15), RGB(255, 255, 255)) << "a 256-colour screen leaves mode 2";

  qvx::lib::AdoptSystemPaletteEntries(16, system);
  EXPECT_EQ(GetModePaletteColor(nullptr, 2, 15), RGB(15, 7, 7));
  EXPECT_EQ(GetModePaletteColor(nullptr, 5, 1), RGB(1, 7, 7));

  // Taken after the two adoptions above, so the comparison is with the current state and not with
  // the built-in colours. A count of 1 << 24 must change nothing.
  Palette256 before = qvx::lib::DefaultPalette256();
  qvx::lib::AdoptSystemPaletteEntries(1u << 24, system);
  EXPECT_EQ(std::memcmp(&before, &qvx::lib::DefaultPalette256(), sizeof before), 0);
}

TEST(ModePalettes, StaticPaletteTakesTheMiddleColoursFromItsSource) {
  DefaultPaletteScope restore;
  // 40 bytes to skip, then 236 four-byte colours for entries 10 to 245. Colour i lands in entry 10
  // + i, so i = 235 ends up in 245.
  std::vector<std::uint8_t> source(40 + 236 * 4, 0);
  for (int i = 0; i < 236; ++i) {
    source[40 + 4 * i + 0] = static_cast<std::uint8_t>(i);
    source[40 + 4 * i + 1] = 1;
    source[40 + 4 * i + 2] = 2;
    source[40 + 4 * i + 3] = PC_RESERVED;
  }
  HPALETTE made = CreateStaticPalette(source.data());
  ASSERT_NE(made, nullptr);
  PALETTEENTRY read[256]{};
  ASSERT_EQ(GetPaletteEntries(made, 0, 256, read), 256u);
  DeleteObject(made);
  EXPECT_EQ(RGB(read[10].peRed, read[10].peGreen, read[10].peBlue), RGB(0, 1, 2));
  EXPECT_EQ(RGB(read[245].peRed, read[245].peGreen, read[245].peBlue), RGB(235, 1, 2));
  // The source's own flag byte, PC_RESERVED, does not survive.
  EXPECT_EQ(read[100].peFlags, PC_NOCOLLAPSE);
  EXPECT_EQ(RGB(read[9].peRed, read[9].peGreen, read[9].peBlue), RGB(166, 202, 240));
  EXPECT_EQ(GetModePaletteColor(nullptr, 3, 11), RGB(1, 1, 2)) << "the default palette itself changed";

  // Without a source the middle colours come from the default palette, which the first call has
  // already rewritten; hence (1,1,2) again at entry 11.
  HPALETTE plain = CreateStaticPalette(nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(GetPaletteEntries(plain, 0, 256, read), 256u);
  DeleteObject(plain);
  EXPECT_EQ(RGB(read[11].peRed, read[11].peGreen, read[11].peBlue), RGB(1, 1, 2));
}

TEST(ModePalettes, CopyingEntriesStaysInsideThePalette) {
  const LOGPALETTE* palette = qvx::lib::DefaultPalette(3);
  // Requests below ask for 10 entries, which leaves the last two slots as a guard against writing
  // too far.
  PALETTEENTRY out[12];
  const PALETTEENTRY untouched{0xCC, 0xCC, 0xCC, 0xCC};
  auto reset = [&] {
    for (auto& e : out) e = untouched;
  };
  auto red = [&](int i) { return out[i].peRed; };

  reset();
  CopyPaletteEntries(palette, out, 246, 10);
  EXPECT_EQ(red(0), 255);
  EXPECT_EQ(red(2), 128);
  EXPECT_EQ(red(10), 0xCC);

  reset();
  // Only entries 250 to 255 exist, so six slots are written and slot 6 keeps its fill.
  CopyPaletteEntries(palette, out, 250, 10);
  EXPECT_EQ(red(5), 255) << "entry 255";
  EXPECT_EQ(red(6), 0xCC) << "nothing past the last entry";

  reset();
  // No reset between these three calls: none may write anything. A negative start drops the whole
  // request instead of being moved up to 0.
  CopyPaletteEntries(nullptr, out, 0, 10);
  CopyPaletteEntries(palette, out, -1, 10);
  CopyPaletteEntries(palette, out, 300, 10);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(red(i), 0xCC) << i;
}

}  // namespace
}  // namespace palette_test
