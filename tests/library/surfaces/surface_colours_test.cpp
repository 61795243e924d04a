// Colours of the memory surfaces: the transparent colour snapped per depth,
// palettes and their remapping, and 8-bit surfaces without a palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "library/palettes/palette_test_support.h"
#include "support/memory_surface.h"
#include "palettes/shared_palette.h"

namespace qvx::test {
namespace {

using palette_test::Entry;
using palette_test::FilledPalette;
using palette_test::Palette256;

// Checks how colours become stored pixel values and back. At 15 bits and deeper a colour is packed
// and loses the bits its format cannot hold; at 8 bits it becomes the index of a palette entry,
// and reading gives that entry's colour. A palette change can leave the indices alone or translate
// them through a 256-byte table, so that pixels keep their look. Palettes are shared and counted
// by reference, so tests that clear or replace the pointer by hand must balance the references
// themselves.
TEST(TransparentColour, SnappedToWhatEachDepthHolds) {
  const struct {
    std::int32_t depth;
    COLORREF32 given;
    std::uint32_t raw;
    COLORREF32 snapped;
  } cases[] = {
      {15, 0x00FF8040, 0x221F, 0x00F88040},
      {16, 0x00FF8040, 0x441F, 0x00F88040},
      {24, 0x00FF8040, 0x004080FF, 0x00FF8040},
      {32, 0x00FF8040, 0x004080FF, 0x00FF8040},
      {16, 0x00070307, 0x0000, 0x00000000},  // not black, yet nothing left after snapping
      {16, 0, 0, 0},
      {32, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Puts the depth above the 24 colour bits, so each case has its own trace number.
    SCOPED_TRACE(c.depth * 0x1000000 + c.given);
    SurfacePtr s = NewMemorySurface(c.depth, 1, 1);
    s->SetTransparentColor(c.given);
    EXPECT_EQ(s->GetTransparentValue(), c.raw);
    EXPECT_EQ(s->GetTransparentColor(), c.snapped);
  }
}

TEST(TransparentColour, AtEightBitsIsTheNearestEntryOfThePalette) {
  SurfacePtr s = NewMemorySurface(8, 1, 1);
  Palette256 colours = FilledPalette(Entry(250, 250, 250));
  colours.entries[77] = Entry(200, 100, 50);
  ASSERT_EQ(s->SetPaletteFromLogPalette(colours.AsLogPalette(), 0), 1);
  // Each channel is one off entry 77, so there is no exact match, and the colour read back is the
  // entry's, not the one given.
  s->SetTransparentColor(RGB(201, 101, 51));
  EXPECT_EQ(s->GetTransparentValue(), 77u);
  EXPECT_EQ(s->GetTransparentColor(), RGB(200, 100, 50));
}

TEST(EightBitSurface, WithoutAPaletteAnswersIndexZeroInsteadOfFaulting) {
  SurfacePtr s = NewMemorySurface(8, 2, 2);
  SharedPalette* palette = s->palette;
  // The pointer is cleared without releasing it, so the surface's reference stays outstanding
  // until the last line of the test puts it back for the destructor to drop.
  s->palette = nullptr;
  s->SetTransparentColor(RGB(10, 20, 30));
  EXPECT_EQ(s->GetTransparentValue(), 0u);
  // With no entry to snap to, the colour is kept as given although its raw value is 0.
  EXPECT_EQ(s->GetTransparentColor(), RGB(10, 20, 30));
  EXPECT_EQ(s->GetNearestColorIndex(RGB(255, 255, 255)), 0);
  // Without a palette the black index is the fixed answer 4, not the 0 that the nearest-colour
  // search gives.
  EXPECT_EQ(s->GetBlackIndex(), 4);
  EXPECT_EQ(s->GetPaletteColor(3), 0u);
  EXPECT_EQ(s->GetPaletteEntries(nullptr, 0, 0), 0);
  LOGPALETTE log{};
  EXPECT_EQ(s->GetLogPalette(&log), 0);
  s->SetPixelIndex(1, 1, 9);
  EXPECT_EQ(s->GetPixelColorDirect(1, 1), 0u) << "index 9 of no palette reads as black";
  COLORREF32 colour = 5;
  EXPECT_EQ(s->GetPixel(1, 1, &colour), 1);
  EXPECT_EQ(colour, 0u);
  s->SetPixel(0, 0, RGB(200, 200, 200));
  EXPECT_EQ(s->GetPixelByteDirect(0, 0), 0);
  EXPECT_EQ(s->FillRect(0, 1, 1, 1, RGB(200, 200, 200)), 1);
  EXPECT_EQ(s->GetPixelByteDirect(0, 1), 0);
  // Both colours resolve to index 0, so the pixel holding 9 does not match and stays.
  EXPECT_EQ(s->ReplaceColor(RGB(1, 1, 1), RGB(2, 2, 2)), 1) << "index 0 by index 0";
  EXPECT_EQ(s->GetPixelByteDirect(1, 1), 9);
  s->palette = palette;
}

TEST(EightBitSurface, PixelsAreIndicesAndReadAsTheirPaletteColours) {
  SurfacePtr s = NewMemorySurface(8, 3, 1);
  Palette256 colours = FilledPalette(Entry(250, 250, 250));
  colours.entries[40] = Entry(10, 200, 10);
  colours.entries[41] = Entry(200, 10, 10);
  ASSERT_EQ(s->SetPaletteFromLogPalette(colours.AsLogPalette(), 0), 1);
  s->SetPixel(0, 0, RGB(12, 198, 9));
  // The arguments are x, y, width and height, so pixels 1 and 2 get index 41, the entry nearest to
  // the given red.
  s->FillRect(1, 0, 2, 1, RGB(199, 11, 10));
  EXPECT_EQ(s->GetPixelByteDirect(0, 0), 40);
  EXPECT_EQ(s->GetPixelByteDirect(2, 0), 41);
  COLORREF32 colour = 0;
  std::uint32_t raw = 0;
  EXPECT_EQ(s->GetPixel(0, 0, &colour), 1);
  EXPECT_EQ(colour, RGB(10, 200, 10));
  EXPECT_EQ(s->GetPixelRaw(0, 0, &raw), 1);
  EXPECT_EQ(raw, 40u);
  // The new colour comes first and the one to be replaced second: the two red pixels of index 41
  // become 40, while the green pixel stays.
  EXPECT_EQ(s->ReplaceColor(RGB(10, 200, 10), RGB(200, 10, 10)), 1);
  EXPECT_EQ(s->GetPixelByteDirect(1, 0), 40);
  EXPECT_EQ(s->GetPixelByteDirect(2, 0), 40);
}

TEST(SurfacePalette, EntriesAreCopiedWithinThePaletteOnly) {
  SurfacePtr s = NewMemorySurface(8, 1, 1);
  PALETTEENTRY out[8];
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(s->GetPaletteEntries(nullptr, 0, 0), 256);
  EXPECT_EQ(s->GetPaletteEntries(out, 256, 1), 0);
  EXPECT_EQ(s->GetPaletteEntries(out, -1, 1), 0);
  // From entry 254 only 254 and 255 exist, so two entries are copied and out[2] keeps its 0xEE.
  // The return value therefore cannot be used as the number of entries written.
  EXPECT_EQ(s->GetPaletteEntries(out, 254, 8), 8) << "the requested count, though two were copied";
  EXPECT_EQ(std::memcmp(&out[0], &s->palette->entries[254], 2 * sizeof(PALETTEENTRY)), 0);
  EXPECT_EQ(out[2].peRed, 0xEE);
  SurfacePtr deep = NewMemorySurface(24, 1, 1);
  EXPECT_EQ(deep->GetPalette(), nullptr);
  EXPECT_EQ(deep->GetPaletteEntries(nullptr, 0, 0), 0);
  EXPECT_EQ(deep->SetPalette(s->palette, 0), 0);
}

TEST(PaletteRemap, IdenticalPalettesNeedNoTableAndTouchNothing) {
  Palette256 a = FilledPalette(Entry(1, 2, 3));
  Palette256 b = a;
  b.entries[9].peFlags = PC_RESERVED;  // flags do not count
  std::uint8_t table[256];
  std::memset(table, 0xAB, sizeof table);
  // The destination palette comes before the source palette. A result of 0 tells the caller that
  // indices can stay as they are, and the table is then left unwritten, so it must not be applied.
  EXPECT_EQ(BuildPaletteRemap(table, a.AsLogPalette(), b.AsLogPalette(), 1), 0);
  for (std::uint8_t t : table) EXPECT_EQ(t, 0xAB);
}

TEST(PaletteRemap, KeepingIndexZeroSendsNoOtherEntryThere) {
  Palette256 to = FilledPalette(Entry(255, 255, 255));
  to.entries[1] = Entry(40, 40, 40);
  // A black entry besides entry 0: only entry 0 may land on index 0.
  Palette256 from = FilledPalette(Entry(1, 1, 1));
  from.entries[7] = Entry(0, 0, 0);
  std::uint8_t keep[256], free[256];
  EXPECT_EQ(BuildPaletteRemap(keep, to.AsLogPalette(), from.AsLogPalette(), 1), 1);
  EXPECT_EQ(BuildPaletteRemap(free, to.AsLogPalette(), from.AsLogPalette(), 0x10000), 1) << "only the low word counts";
  EXPECT_EQ(keep[0], 0);
  // With index 0 reserved, even the black entry 7 has to go to the dark grey at index 1, the
  // closest of the rest.
  for (int i = 1; i < 256; ++i) EXPECT_EQ(keep[i], 1) << i;
  EXPECT_EQ(free[0], 0);
  EXPECT_EQ(free[7], 0);
  // Leaving index 0 open lets the black entry 7 land there, yet (1, 1, 1) is still expected on the
  // grey at index 1.
  EXPECT_EQ(free[200], 1);
}

TEST(SurfacePalette, SetWithRemapTranslatesPixelsAndKeepsIndexZero) {
  SurfacePtr s = NewMemorySurface(8, 3, 1);
  Palette256 colours = FilledPalette(Entry(250, 250, 250));
  colours.entries[5] = Entry(10, 200, 10);
  colours.entries[6] = Entry(200, 10, 10);
  ASSERT_EQ(s->SetPaletteFromLogPalette(colours.AsLogPalette(), 0), 1);
  SharedPalette* old = s->palette;
  // The pointer stays valid across the palette change because pixels are translated in place.
  std::uint8_t* row = s->pixels;
  row[0] = 0;
  row[1] = 5;
  row[2] = 6;

  Palette256 moved = FilledPalette(Entry(250, 250, 250));
  moved.entries[0] = Entry(11, 199, 11);  // nearest to green, but index 0 is kept for black
  moved.entries[40] = Entry(10, 200, 10);
  moved.entries[41] = Entry(200, 10, 10);
  ASSERT_EQ(s->SetPaletteFromLogPalette(moved.AsLogPalette(), 1), 1);
  EXPECT_NE(s->palette, old);
  EXPECT_EQ(row[0], 0);
  EXPECT_EQ(row[1], 40);
  EXPECT_EQ(row[2], 41);

  // Remapping to its own palette does nothing; RemapIndices runs a table.
  s->RemapToPalette(s->palette);
  std::uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(255 - i);
  // The table maps i to 255 - i, so 0 becomes 255 and the 40 left by the earlier remap becomes
  // 215.
  s->RemapIndices(table);
  EXPECT_EQ(row[0], 255);
  EXPECT_EQ(row[1], 215);
}

TEST(SurfacePalette, RemapToPaletteReadsPixelsAsIndicesOfTheOtherPalette) {
  SurfacePtr s = NewMemorySurface(8, 2, 1);
  Palette256 own = FilledPalette(Entry(250, 250, 250));
  own.entries[3] = Entry(0, 0, 255);
  s->SetPaletteFromLogPalette(own.AsLogPalette(), 0);
  Palette256 theirs = FilledPalette(Entry(250, 250, 250));
  theirs.entries[70] = Entry(0, 0, 250);
  SharedPalette* other = AcquireSharedPalette(theirs.AsLogPalette());
  s->pixels[0] = 70;
  s->pixels[1] = 0;
  // The translation runs from the given palette into the surface's own: index 70 means (0, 0, 250)
  // there, and the nearest own entry is 3, (0, 0, 255).
  s->RemapToPalette(other);
  EXPECT_EQ(s->pixels[0], 3);
  EXPECT_EQ(s->pixels[1], 0);
  EXPECT_NE(s->palette, other) << "the palette itself stays";
  // Drops the reference taken by AcquireSharedPalette; the remap left none with the surface.
  ReleaseSharedPalette(other);
}

TEST(SurfacePalette, ASetWithRemapNeedsAPaletteToRemapFrom) {
  SurfacePtr s = NewMemorySurface(8, 1, 1);
  SharedPalette* own = s->palette;
  s->palette = nullptr;
  EXPECT_EQ(s->SetPalette(own, 1), 0);
  // Storing the palette takes a new reference, so two are now outstanding, one of which the
  // surface will release.
  EXPECT_EQ(s->SetPalette(own, 2), 1) << "only a flag of exactly 1 remaps";
  EXPECT_EQ(s->palette, own);
  ReleaseSharedPalette(own);  // the reference the surface held before
}

TEST(SurfacePalette, AShortLogPaletteIsPaddedNotOverrun) {
  SurfacePtr s = NewMemorySurface(8, 1, 1);
  struct {
    LOGPALETTE head;
    // LOGPALETTE declares room for a single entry, so the second lies in this member directly
    // behind it, where palPalEntry[1] would be.
    PALETTEENTRY rest[1];
  } two{};
  two.head.palVersion = 0x300;
  two.head.palNumEntries = 2;
  two.head.palPalEntry[0] = Entry(0, 0, 0);
  two.rest[0] = Entry(9, 99, 199);
  ASSERT_EQ(s->SetPaletteFromLogPalette(&two.head, 0), 1);
  EXPECT_EQ(s->GetPaletteColor(1), RGB(9, 99, 199));
  EXPECT_EQ(s->GetPaletteColor(2), RGB(8, 0, 0));
}

}  // namespace
}  // namespace qvx::test
