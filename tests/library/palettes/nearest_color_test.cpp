/*
 * Checks the nearest-colour search on two levels. The raw scan over an entry array comes in a
 * plain and a paired form, chosen by the process-wide feature word; both must find an equally near
 * entry but may settle ties differently. Above it, the lookup in a shared palette answers from
 * shortcuts and, once locked, a 5-5-5 colour cache before it falls back to the scan. The lookup
 * tests therefore set their colours first, then share the palette, then lock the cache, which is
 * seeded from the entries.
 */
#include <gtest/gtest.h>

#include <random>

#include "library/palettes/palette_test_support.h"

namespace palette_test {
namespace {

constexpr std::uint32_t kScalar = 0;
constexpr std::uint32_t kPaired = qvx::kFeatureMmx;

// Far from every target below, in both distance forms.
const PALETTEENTRY kFiller = Entry(0, 255, 0);

// Two entries planted in a palette of filler, with the index each form of the search must return
// for the target.
struct SearchCase {
  const char* what;
  COLORREF target;
  int firstIndex;
  PALETTEENTRY first;
  int secondIndex;
  PALETTEENTRY second;
  int scalar;  // expected with the plain search
  int paired;  // expected with the MMX-bit search
};

// Entries 190 and 210 are both 10 away from red 200, a squared distance of 100. The plain search
// lets the later of two equals win. The paired search takes entries as (1,2), (3,4) up to
// (253,254) with 255 alone: inside a pair the first wins, between pairs the later one. So 1 and 2
// give 1, but 2 and 3 give 3. An exact match stops both searches, which is why 40 beats 41.
const SearchCase kSearchCases[] = {
    {"tie within one pair", RGB(200, 0, 0), 1, Entry(190, 0, 0), 2, Entry(210, 0, 0), 2, 1},
    {"tie across pairs", RGB(200, 0, 0), 2, Entry(190, 0, 0), 3, Entry(210, 0, 0), 3, 3},
    {"pairs start at entry 1", RGB(200, 0, 0), 253, Entry(190, 0, 0), 254, Entry(210, 0, 0), 254, 253},
    {"lone last entry", RGB(200, 0, 0), 254, Entry(190, 0, 0), 255, Entry(210, 0, 0), 255, 255},
    // (8,0,0) is 126034 away from magenta, entry 20 only 80000: a far
    // colour never looks near, however large its squares.
    {"large squares", RGB(255, 0, 255), 10, Entry(8, 0, 0), 20, Entry(55, 200, 255), 20, 20},
    {"exact match ends the search", RGB(9, 9, 9), 40, Entry(9, 9, 9), 41, Entry(9, 9, 9), 40, 40},
};

TEST(NearestPaletteEntry, TiesAndDistancesOfBothSearches) {
  for (const SearchCase& c : kSearchCases) {
    Palette256 p = FilledPalette(kFiller);
    p.entries[c.firstIndex] = c.first;
    p.entries[c.secondIndex] = c.second;
    {
      // Each scope closes with its block, so the saved word is back before the other search is
      // selected.
      FeatureWordScope scalar(kScalar);
      EXPECT_EQ(qvx::lib::FindNearestPaletteEntry(p.entries, 256, c.target), c.scalar) << c.what;
    }
    {
      FeatureWordScope paired(kPaired);
      EXPECT_EQ(qvx::lib::FindNearestPaletteEntry(p.entries, 256, c.target), c.paired) << c.what;
    }
  }
}

// The reference measure for both searches. Its largest value, 3 * 255 * 255 = 195075, fits an int
// easily.
int SquaredDistance(const PALETTEENTRY& e, COLORREF c) {
  const int dr = e.peRed - GetRValue(c), dg = e.peGreen - GetGValue(c), db = e.peBlue - GetBValue(c);
  return dr * dr + dg * dg + db * db;
}

// Both searches find a nearest entry; they may only disagree on which of
// several equally near entries that is. Palettes of few channel levels make
// such ties common, palettes of any levels make large distances common.
TEST(NearestPaletteEntry, BothSearchesFindAnEquallyNearEntry) {
  // A fixed seed, so a failure comes back on the next run of the same build.
  std::mt19937 random(20240611);
  int tiesBrokenApart = 0;
  for (int levels : {4, 256}) {
    for (int round = 0; round < 40; ++round) {
      Palette256 p = FilledPalette(Entry(0, 0, 0));
      // Spreads the levels over the full range: 4 levels step by 85 and give 0, 85, 170 and 255,
      // while 256 levels step by 1.
      const auto level = [&] { return static_cast<BYTE>(random() % levels * (255 / (levels - 1))); };
      for (auto& e : p.entries) e = Entry(level(), level(), level());
      // Odd rounds search the full palette, where entry 0 is reserved; even rounds search 1 to 255
      // entries, where it is an ordinary candidate.
      const int count = round % 2 ? 256 : 1 + static_cast<int>(random() % 255);
      for (int i = 0; i < 200; ++i) {
        const COLORREF target = RGB(random() % 256, random() % 256, random() % 256);
        int scalar = 0, paired = 0;
        {
          FeatureWordScope features(kScalar);
          scalar = qvx::lib::FindNearestPaletteEntry(p.entries, count, target);
        }
        {
          FeatureWordScope features(kPaired);
          paired = qvx::lib::FindNearestPaletteEntry(p.entries, count, target);
        }
        ASSERT_TRUE(scalar >= 0 && scalar < count && paired >= 0 && paired < count);
        ASSERT_EQ(SquaredDistance(p.entries[paired], target), SquaredDistance(p.entries[scalar], target))
            << "count " << count << ", target " << std::hex << target << ": entries " << std::dec << scalar
            << " and " << paired;
        if (paired != scalar) ++tiesBrokenApart;
        // In a full palette entry 0 may well be nearer than the result, because it is kept for
        // black, so it is left out of the comparison.
        const int first = count == 256 ? 1 : 0;
        for (int k = first; k < count; ++k) {
          ASSERT_GE(SquaredDistance(p.entries[k], target), SquaredDistance(p.entries[scalar], target))
              << "entry " << k << " is nearer than " << scalar;
        }
      }
    }
  }
  // Without such ties the loop would say nothing about the one difference the searches are
  // allowed.
  EXPECT_GT(tiesBrokenApart, 0) << "the palettes made no ties for the searches to break apart";
}

TEST(NearestPaletteEntry, OnlyAFullPaletteReservesEntryZeroForBlack) {
  for (std::uint32_t word : {kScalar, kPaired}) {
    FeatureWordScope features(word);
    // Entry 0 is white, the worst match for black, so the 0 below can only come from the
    // reservation.
    Palette256 p = FilledPalette(Entry(3, 3, 3), Entry(255, 255, 255));
    EXPECT_EQ(qvx::lib::FindNearestPaletteEntry(p.entries, 256, RGB(0, 0, 0)), 0);
    EXPECT_NE(qvx::lib::FindNearestPaletteEntry(p.entries, 256, RGB(1, 1, 1)), 0) << "entry 0 is never chosen";
    // With 16 entries the reservation is gone: black goes to its exact match at 5, and near-white
    // may choose entry 0.
    p.entries[5] = Entry(0, 0, 0);
    EXPECT_EQ(qvx::lib::FindNearestPaletteEntry(p.entries, 16, RGB(0, 0, 0)), 5);
    EXPECT_EQ(qvx::lib::FindNearestPaletteEntry(p.entries, 16, RGB(250, 250, 250)), 0);
  }
}

// Runs under the plain search throughout, so the expected indexes do not depend on the processor.
class NearestIndexTest : public ::testing::Test {
 protected:
  // Entry 0 white on purpose: black must still give 0.
  Palette256 colors = FilledPalette(kFiller, Entry(255, 255, 255));
  FeatureWordScope features{kScalar};

  // Change `colors` before calling this. The reference has to be released at the end of each test,
  // because equal colours share one record: two tests below use the same entry 77, and one of them
  // needs a record without a cache.
  PaletteRef Share() { return PaletteRef(AcquireSharedPalette(colors.AsLogPalette())); }
};

TEST_F(NearestIndexTest, BlackGivesZeroWithOrWithoutCache) {
  PaletteRef p = Share();
  ASSERT_NE(p.get(), nullptr);
  EXPECT_EQ(qvx::GetNearestPaletteIndex(p.get(), RGB(0, 0, 0)), 0);
  EXPECT_EQ(qvx::GetNearestPaletteIndex(p.get(), 0xFF000000), 0) << "only the low 24 bits are the colour";
  ASSERT_TRUE(LockSharedPaletteCache(p.get()));
  EXPECT_EQ(qvx::GetNearestPaletteIndex(p.get(), RGB(0, 0, 0)), 0);
  // A null palette gives 0 as well, so 0 is no proof that black was asked for.
  EXPECT_EQ(qvx::GetNearestPaletteIndex(nullptr, RGB(1, 2, 3)), 0);
}

// The low byte of a COLORREF is red, here 200. The lookup prefers entry 200 when it holds the very
// colour, while the scan stops at the first match, entry 3.
TEST_F(NearestIndexTest, AColourComesBackToTheIndexItsLowByteNames) {
  colors.entries[3] = Entry(200, 10, 10);
  colors.entries[200] = Entry(200, 10, 10);
  PaletteRef p = Share();
  EXPECT_EQ(qvx::lib::FindNearestPaletteEntry(p->entries, 256, RGB(200, 10, 10)), 3);
  EXPECT_EQ(qvx::GetNearestPaletteIndex(p.get(), RGB(200, 10, 10)), 200);
}

TEST_F(NearestIndexTest, CacheIsSeededByEntriesAndAnswersBeforeTheSearch) {
  // Entries 5 and 9 share a 5-5-5 cell; the later one owns it.
  colors.entries[5] = Entry(100, 100, 100);
  colors.entries[9] = Entry(101, 101, 101);
  PaletteRef p = Share();
  // Both 100 and 101 give 12 when reduced to their upper five bits, hence the shared cell.
  const COLORREF exactFive = RGB(100, 100, 100);
  EXPECT_EQ(qvx::GetNearestPaletteIndex(p.get(), exactFive), 5) << "without a cache the search answers";
  ASSERT_TRUE(LockSharedPaletteCache(p.get()));
  ASSERT_NE(p->colorCache, nullptr);
  EXPECT_EQ(p->colorCache[qvx::ColorCacheKey(exactFive)], 9);
  // Entry 5 is exact and 9 is not, yet 9 is returned: a filled cell is trusted without comparing
  // colours, so locking a cache can change answers.
  EXPECT_EQ(qvx::GetNearestPaletteIndex(p.get(), exactFive), 9) << "the cell's entry answers";
  EXPECT_TRUE(LockSharedPaletteCache(p.get())) << "a second lock keeps the cache";
  EXPECT_EQ(p->colorCache[qvx::ColorCacheKey(exactFive)], 9);
}

TEST_F(NearestIndexTest, SearchResultsFillTheCacheExceptEntryZero) {
  colors.entries[77] = Entry(30, 200, 60);
  PaletteRef p = Share();
  ASSERT_TRUE(LockSharedPaletteCache(p.get()));
  // Red 33 falls in step 4 of 32 while entry 77's red 30 falls in step 3, so the cells differ
  // although the squared distance is only 9+9+4 = 22.
  const COLORREF near77 = RGB(33, 203, 62);  // a cell no entry seeded
  const std::uint32_t key = qvx::ColorCacheKey(near77);
  // A cell value of 0 means that no answer is stored, so entry 0 can never be a cached answer.
  ASSERT_EQ(p->colorCache[key], 0);
  EXPECT_EQ(qvx::GetNearestPaletteIndex(p.get(), near77), 77);
  EXPECT_EQ(p->colorCache[key], 77);
  // A later lookup in the same cell is answered from it, right or not.
  p->colorCache[key] = 42;
  EXPECT_EQ(qvx::GetNearestPaletteIndex(p.get(), RGB(34, 204, 63)), 42);
  EXPECT_EQ(GetCachedPaletteIndex(p.get(), RGB(34, 204, 63)), 42);

  // The cached lookup has no black shortcut: the search answers 0 for black
  // and 0 stays "unknown", so black is searched every time.
  EXPECT_EQ(GetCachedPaletteIndex(p.get(), RGB(0, 0, 0)), 0);
  EXPECT_EQ(p->colorCache[0], 0);
}

TEST_F(NearestIndexTest, CachedLookupWithoutACacheSearches) {
  colors.entries[77] = Entry(30, 200, 60);
  PaletteRef p = Share();
  // Holds only if no other reference to a palette of these colours is left with a locked cache.
  ASSERT_EQ(p->colorCache, nullptr);
  EXPECT_EQ(GetCachedPaletteIndex(p.get(), RGB(33, 203, 62)), 77);
  EXPECT_FALSE(LockSharedPaletteCache(nullptr));
}

}  // namespace
}  // namespace palette_test
