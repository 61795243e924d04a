/*
 * Checks how a 256-entry palette is fitted around the static colours at both of its ends.
 * FixPalette puts those colours in their places, keeps displaced ones reachable by a swap or by an
 * equal entry elsewhere, and fills a table from old index to new. AcquireFixedSharedPalette does
 * the same for shared palettes and hands back the given one when it already fits.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "library/palettes/palette_test_support.h"

namespace palette_test {
namespace {

// Entries 0 to 9 and 246 to 255, 20 in all; the 236 between them are free for other colours.
bool IsStatic(int i) { return i < 10 || i >= 246; }

struct FixupTest : ::testing::Test {
  // Copied when the fixture is built, so it keeps the earlier static colours when a test adopts
  // others later.
  Palette256 source = qvx::lib::DefaultPalette256();
  Palette256 fixed{0x300, 256, {}};
  std::uint8_t remap[256];

  // Each pair reads {old index, new index}; an index not listed must map to itself.
  void ExpectRemapIdentityExcept(std::initializer_list<std::pair<int, int>> moved) {
    for (int i = 0; i < 256; ++i) {
      int expected = i;
      for (auto [from, to] : moved) {
        if (from == i) expected = to;
      }
      EXPECT_EQ(remap[i], expected) << "remap[" << i << "]";
    }
  }
  void ExpectColor(int i, BYTE r, BYTE g, BYTE b) {
    EXPECT_EQ(RGB(fixed.entries[i].peRed, fixed.entries[i].peGreen, fixed.entries[i].peBlue), RGB(r, g, b))
        << "entry " << i;
  }
};

TEST_F(FixupTest, AFittingPaletteMovesNothingAndGetsItsFlags) {
  source.entries[120] = Entry(7, 7, 7);
  std::memset(remap, 0xEE, sizeof remap);
  // The result tells whether the static places had to change, not whether any colour did: entry
  // 120 comes out altered below. The 0xEE fill proves that the table is written even when the
  // result is false.
  EXPECT_FALSE(FixPalette(fixed.entries, source.entries, remap));
  ExpectRemapIdentityExcept({});
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(fixed.entries[i].peFlags, IsStatic(i) ? 0 : PC_NOCOLLAPSE) << i;
  }
  ExpectColor(120, 8, 0, 0);  // dark colours become the stand-in for black
  ExpectColor(121, 0x8B, 0x00, 0x63);
}

TEST_F(FixupTest, AStaticColourFoundElsewhereIsSwappedIntoPlace) {
  source.entries[255] = Entry(40, 50, 60);
  source.entries[100] = Entry(255, 255, 255);
  EXPECT_TRUE(FixPalette(fixed.entries, source.entries, remap));
  ExpectColor(255, 255, 255, 255);
  ExpectColor(100, 40, 50, 60);
  // Pixels of value 255 meant (40,50,60), which now sits at 100, and those of value 100 meant
  // white, now at 255.
  ExpectRemapIdentityExcept({{255, 100}, {100, 255}});

  // In place, without a table, the colours come out the same.
  Palette256 inPlace = source;
  EXPECT_TRUE(FixPalette(inPlace.entries, inPlace.entries, nullptr));
  EXPECT_EQ(std::memcmp(inPlace.entries, fixed.entries, sizeof fixed.entries), 0);
}

TEST_F(FixupTest, AColourThatIsAlsoElsewhereIsRemappedThere) {
  // Entry 50 already holds the displaced colour, so only index 3 has to move and 50 stays as it
  // is. Unlike (7,7,7), (9,9,9) is not replaced as too dark.
  source.entries[3] = Entry(9, 9, 9);
  source.entries[50] = Entry(9, 9, 9);
  EXPECT_TRUE(FixPalette(fixed.entries, source.entries, remap));
  ExpectColor(3, 128, 128, 0);
  ExpectColor(50, 9, 9, 9);
  ExpectRemapIdentityExcept({{3, 50}});
}

TEST_F(FixupTest, TheStaticColoursAreTheScreensAsCaptured) {
  DefaultPaletteScope restore;
  PALETTEENTRY system[256]{};
  for (int i = 0; i < 256; ++i) system[i] = Entry(static_cast<BYTE>(i), 1, 2);
  qvx::lib::AdoptSystemPaletteEntries(256, system);
  EXPECT_TRUE(FixPalette(fixed.entries, source.entries, nullptr));
  ExpectColor(0, 0, 1, 2);
  ExpectColor(255, 255, 1, 2);
}

TEST_F(FixupTest, AcquiringAFixedPaletteSharesWhenNothingChanges) {
  PaletteRef screen(GetThreadScreenPalette());
  ASSERT_NE(screen.get(), nullptr);
  // Compared as a difference, since others may hold references to the screen palette too.
  const int references = screen->referenceCount;
  PaletteRef same(AcquireFixedSharedPalette(screen.get(), remap));
  EXPECT_EQ(same.get(), screen.get());
  // The same record comes back with a reference of its own, so both holders release it.
  EXPECT_EQ(screen->referenceCount, references + 1);
  ExpectRemapIdentityExcept({});
  EXPECT_EQ(AcquireFixedSharedPalette(nullptr, remap), nullptr);
}

TEST_F(FixupTest, AcquiringAFixedPaletteMakesTheFittedOne) {
  source.entries[255] = Entry(40, 50, 60);
  source.entries[100] = Entry(255, 255, 255);
  PaletteRef given(AcquireSharedPalette(source.AsLogPalette()));
  ASSERT_NE(given.get(), nullptr);
  // Taken after `given` is listed, so the one extra record counted below is the fitted palette.
  const int listed = qvx::lib::ThreadPaletteCount();
  PaletteRef result(AcquireFixedSharedPalette(given.get(), remap));
  ASSERT_NE(result.get(), nullptr);
  EXPECT_NE(result.get(), given.get());
  EXPECT_EQ(given->referenceCount, 1);
  EXPECT_EQ(qvx::lib::ThreadPaletteCount(), listed + 1);
  FixPalette(fixed.entries, source.entries, nullptr);
  EXPECT_TRUE(qvx::lib::SamePaletteColors(result->entries, fixed.entries));
  ExpectRemapIdentityExcept({{255, 100}, {100, 255}});

  PaletteRef again(AcquireFixedSharedPalette(given.get(), nullptr));
  EXPECT_EQ(again.get(), result.get()) << "the fitted colours are shared too";
}

}  // namespace
}  // namespace palette_test
