/*
 * Acquires palettes from the calling thread's list of shared records and checks how they are
 * normalised, matched and counted. Acquiring turns a LOGPALETTE into 256 entries in a fixed form,
 * then hands out the listed record with equal entries or lists a new one; the last release takes
 * it off again. List lengths are compared with their value at the start of a test, since other
 * records may already be listed. The last two tests look at what is derived from a record: its
 * black index and its GDI palette.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "library/palettes/palette_test_support.h"
#include "support/guarded_memory.h"

namespace {

using namespace palette_test;

const PALETTEENTRY kGrey = Entry(200, 200, 200);

TEST(SharedPalette, PureBlackAndStandInBlackShareOneRecord) {
  Palette256 pure = FilledPalette(kGrey);
  // Entry 7 is black in one palette and (8,0,0) in the other, and entry 8 differs only in its
  // flags. Both differences vanish before the comparison, so the second acquire finds the first
  // record.
  pure.entries[7] = Entry(0, 0, 0);
  pure.entries[8] = PALETTEENTRY{1, 2, 3, PC_RESERVED};
  Palette256 standIn = pure;
  standIn.entries[7] = Entry(8, 0, 0);
  standIn.entries[8].peFlags = 0;

  const int listed = qvx::lib::ThreadPaletteCount();
  PaletteRef a(AcquireSharedPalette(pure.AsLogPalette()));
  PaletteRef b(AcquireSharedPalette(standIn.AsLogPalette()));
  ASSERT_NE(a.get(), nullptr);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->referenceCount, 2);
  EXPECT_EQ(qvx::lib::ThreadPaletteCount(), listed + 1);
  EXPECT_EQ(a->version, 0x300);
  EXPECT_EQ(a->entryCount, 256);
  EXPECT_EQ(a->entries[7].peRed, 8) << "black is stored as (8,0,0) outside entry 0";
  EXPECT_EQ(a->entries[0].peRed, 0) << "entry 0 keeps its black";
  EXPECT_EQ(a->entries[8].peFlags, 0);
  EXPECT_EQ(a->colorCache, nullptr);
  EXPECT_EQ(a->gdiPalette, nullptr);
}

// Entry 0 is exempt from the black substitution, so black and (8,0,0) there stay two colours and
// give two records.
TEST(SharedPalette, EntryZeroIsComparedExactly) {
  Palette256 pure = FilledPalette(kGrey, Entry(0, 0, 0));
  Palette256 standIn = FilledPalette(kGrey, Entry(8, 0, 0));
  PaletteRef a(AcquireSharedPalette(pure.AsLogPalette()));
  PaletteRef b(AcquireSharedPalette(standIn.AsLogPalette()));
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->referenceCount, 1);
}

TEST(SharedPalette, AShortPaletteIsReadUpToItsCountAndPaddedWithBlack) {
  // The caller's LOGPALETTE ends where a no-access page begins.
  for (WORD count : {WORD{0}, WORD{1}, WORD{16}, WORD{255}}) {
    SCOPED_TRACE(count);
    // sizeof(LOGPALETTE) already includes one entry, so the size starts from the array's offset:
    // 16 entries need 4 + 16 * 4 = 68 bytes, and a count of 0 leaves just the 4-byte header.
    const std::size_t bytes = offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY);
    qvx::test::GuardedBlock block(bytes);
    ASSERT_NE(block.data(), nullptr);
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    log->palNumEntries = count;
    for (int i = 0; i < count; ++i) log->palPalEntry[i] = Entry(40, 50, static_cast<BYTE>(i));
    PaletteRef shared(AcquireSharedPalette(log));
    ASSERT_NE(shared.get(), nullptr);
    for (int i = 0; i < 256; ++i) {
      // Padding follows the black rule too: entry 0, padded only when the count is 0, is (0,0,0),
      // and the others are (8,0,0).
      const PALETTEENTRY expected = i < count ? Entry(40, 50, static_cast<BYTE>(i)) : Entry(static_cast<BYTE>(i == 0 ? 0 : 8), 0, 0);
      ASSERT_EQ(std::memcmp(&shared->entries[i], &expected, sizeof expected), 0) << "entry " << i;
    }
    Palette256 padded = FilledPalette(Entry(0, 0, 0));
    std::copy_n(log->palPalEntry, count, padded.entries);
    PaletteRef same(AcquireSharedPalette(padded.AsLogPalette()));
    EXPECT_EQ(same.get(), shared.get()) << "the short palette is the padded one";
  }
}

TEST(SharedPalette, TheLastReleaseUnlistsAndTheNextAcquireMakesANewRecord) {
  Palette256 colors = FilledPalette(Entry(17, 34, 51));
  const int listed = qvx::lib::ThreadPaletteCount();
  // Held by raw pointer so that each release happens at a chosen point: the first takes the count
  // from 2 to 1 and the record stays listed, the second unlists it.
  SharedPalette* p = AcquireSharedPalette(colors.AsLogPalette());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(AddSharedPaletteReference(p), p);
  EXPECT_EQ(p->referenceCount, 2);
  ReleaseSharedPalette(p);
  EXPECT_EQ(qvx::lib::ThreadPaletteCount(), listed + 1);
  ReleaseSharedPalette(p);
  EXPECT_EQ(qvx::lib::ThreadPaletteCount(), listed);

  EXPECT_EQ(AddSharedPaletteReference(nullptr), nullptr);
  ReleaseSharedPalette(nullptr);
  EXPECT_EQ(AcquireSharedPalette(nullptr), nullptr);
}

TEST(SharedPalette, ManyPalettesOfOneThreadStayDistinct) {
  // Crosses the list's growth steps of 8.
  std::vector<PaletteRef> held;
  held.reserve(20);
  for (int i = 0; i < 20; ++i) {
    Palette256 colors = FilledPalette(Entry(static_cast<BYTE>(40 + i), 1, 1));
    held.emplace_back(AcquireSharedPalette(colors.AsLogPalette()));
    ASSERT_NE(held.back().get(), nullptr);
  }
  for (int i = 0; i < 20; ++i) {
    Palette256 colors = FilledPalette(Entry(static_cast<BYTE>(40 + i), 1, 1));
    PaletteRef again(AcquireSharedPalette(colors.AsLogPalette()));
    EXPECT_EQ(again.get(), held[i].get()) << i;
  }
}

struct BlackIndexCase {
  const char* what;
  int darkIndex;
  PALETTEENTRY dark;
  int otherIndex;
  PALETTEENTRY other;
  int expected;
};

// In the third row (0,0,0) at 30 is stored as (8,0,0), still darker than (9,0,0) at 31. In the
// last row entry 0 is black but skipped, so (90,90,90) at 255 beats the grey 200s.
const BlackIndexCase kBlackIndexCases[] = {
    {"darkest of bright entries", 50, Entry(100, 100, 100), 60, Entry(150, 100, 100), 50},
    {"ties go to the later entry", 50, Entry(100, 100, 100), 60, Entry(100, 100, 100), 60},
    {"pure black becomes (8,0,0) and is nearest", 30, Entry(0, 0, 0), 31, Entry(9, 0, 0), 30},
    {"entry 0 is never the black index", 0, Entry(0, 0, 0), 255, Entry(90, 90, 90), 255},
};

TEST(SharedPalette, BlackIndexIsTheDarkestOfEntriesOneOn) {
  FeatureWordScope scalar(0);
  for (const BlackIndexCase& c : kBlackIndexCases) {
    Palette256 colors = FilledPalette(kGrey, Entry(255, 255, 255));
    colors.entries[c.darkIndex] = c.dark;
    colors.entries[c.otherIndex] = c.other;
    PaletteRef p(AcquireSharedPalette(colors.AsLogPalette()));
    ASSERT_NE(p.get(), nullptr) << c.what;
    EXPECT_EQ(p->blackIndex, c.expected) << c.what;
  }
}

TEST(SharedPalette, GdiPaletteIsMadeOnceWithNoCollapseBetweenTheStaticEntries) {
  Palette256 colors = FilledPalette(Entry(10, 20, 30));
  colors.entries[100] = Entry(1, 2, 3);
  PaletteRef p(AcquireSharedPalette(colors.AsLogPalette()));
  HPALETTE handle = GetSharedPaletteHandle(p.get());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GetSharedPaletteHandle(p.get()), handle);
  EXPECT_EQ(p->gdiPalette, handle);
  PALETTEENTRY read[256]{};
  ASSERT_EQ(GetPaletteEntries(handle, 0, 256, read), 256u);
  EXPECT_EQ(read[100].peRed, 1);
  EXPECT_EQ(read[100].peBlue, 3);
  // Windows keeps the first and last ten system palette entries for static colours, so 5 and 250
  // have no flag, while 100 lies between those ranges.
  EXPECT_EQ(read[100].peFlags, PC_NOCOLLAPSE);
  EXPECT_EQ(read[5].peFlags, 0);
  EXPECT_EQ(read[250].peFlags, 0);
  EXPECT_EQ(GetSharedPaletteHandle(nullptr), nullptr);
}

}  // namespace
