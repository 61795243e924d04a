// The image filter base as a filter uses it: defaults, row sizes, the file
// palette, the nearest-colour search and the conversion of rows into the
// output format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include "qvx/filter_impl.h"
#include "qvx/memory.h"
#include "support/guarded_memory.h"

namespace qvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A filter whose description the test sets, as a plug-in sets it while reading.
class RowFilter final : public CFilterImpl {
 public:
  // Bit 0 of the flags says whether the memory is freed after the destructor has run; without it
  // the storage stays with its owner. The returned pointer must not be used once the bit was set.
  void* DeletingDestructor(std::uint32_t flags) override {
    this->~RowFilter();
    if (flags & 1) ::operator delete(this);
    return this;
  }
  // Passes 1 and so frees the object, which is valid just for a filter made with new. The tests
  // here keep their filters as local variables and must not call it.
  void Release() override { DeletingDestructor(1); }
  std::uint32_t GetFilterID() override { return 0; }
  qvx::Word Reserved4() override { return 0; }
  qvx::Bool32 CanReadStream(CInputFile*) override { return 0; }
  std::uint32_t ReadInfo(CInputFile*) override { return 0; }
  std::uint32_t ReadRows(CInputFile*, std::uint8_t*, std::int32_t, std::uint8_t*, std::int32_t) override { return 0; }

  // Sets what a reader would take from the file's header. ComputeRowBytes comes last because it
  // works from the width and depth just stored. The height is always 1, so a test that needs more
  // rows sets it afterwards.
  void Describe(std::int32_t fileWidth, std::int32_t fileDepth) {
    width = fileWidth;
    height = 1;
    depth = fileDepth;
    ComputeRowBytes();
  }
  // SetPaletteSize has to come first: it makes the block and clears the entries, so colours copied
  // before it would be lost.
  void SetFilePalette(std::initializer_list<PALETTEENTRY> entries) {
    ASSERT_TRUE(SetPaletteSize(static_cast<std::int32_t>(entries.size())));
    std::copy(entries.begin(), entries.end(), palette->palPalEntry);
  }
  Bytes Convert(const Bytes& source, std::int32_t count, std::size_t outputBytes) {
    // The output starts as 0xEE, so bytes that the conversion leaves alone can be told from bytes
    // it set to 0. The caller must allow room for what the conversion writes, as no size is passed
    // on.
    Bytes out(outputBytes, 0xEE);
    ConvertScanline(out.data(), source.data(), count);
    return out;
  }
};

// A LOGPALETTE with room for 256 entries.
struct Palette {
  // The members repeat the layout of LOGPALETTE, two 16-bit words and then the entries, because
  // get() hands the object out as one. Nothing may be put before or between them.
  WORD version = 0x300;
  WORD count = 0;
  PALETTEENTRY entries[256] = {};
  // The count serves as the write position and ends as the number of entries. The list must not be
  // longer than the array's 256.
  Palette(std::initializer_list<PALETTEENTRY> list) {
    for (const PALETTEENTRY& e : list) entries[count++] = e;
  }
  // The pointer refers to this object and is good for as long as the Palette lives.
  const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(this); }
};

constexpr PALETTEENTRY Entry(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return {red, green, blue, 0}; }

TEST(FilterBase, StartsWithOneFrameAndAnswersWhatItCannotDo) {
  RowFilter filter;
  EXPECT_EQ(filter.frameCount, 1);
  EXPECT_EQ(filter.GetFrameCount(), 1);
  EXPECT_EQ(filter.width, 0);
  EXPECT_EQ(filter.palette, nullptr);
  EXPECT_EQ(filter.GetWritableDepths(), 124u);
  // RowFilter overrides none of the writing methods, so the base itself answers here, with the
  // same code 8 for all three.
  EXPECT_EQ(filter.WriteImage(nullptr, nullptr, 1, 1, 24, 3, nullptr, nullptr, 0), 8u);
  EXPECT_EQ(filter.BeginFrames(nullptr, 1, 1, 24, 0, 0, 0, 0, 0, 0), 8u);
  EXPECT_EQ(filter.WriteFrame(nullptr, nullptr, nullptr, 1, 1, 3, 24, 0, 0, 0, 0, 0), 8u);
  EXPECT_EQ(filter.HasFrames(), 0);
  EXPECT_EQ(filter.CanReadImages(), 0);
  EXPECT_EQ(filter.Reserved6(), 1);
  filter.Describe(7, 24);
  // Set after Describe, which puts the height back to 1. The rectangle starts out as all nines so
  // that each side must really be written.
  filter.height = 5;
  RECT rect{9, 9, 9, 9};
  filter.GetRect(&rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 7);
  EXPECT_EQ(rect.bottom, 5);
  // 105 bytes: the 21-byte rows are counted without padding to a multiple of four.
  EXPECT_EQ(filter.GetImageBytes(), 7 * 3 * 5);
}

TEST(FilterBase, ComputesRowBytesByDepth) {
  struct Case {
    std::int32_t depth, width, bytesPerPixel, bytesPerRow;
  };
  // Below 8 bits the bytes per pixel are 0, so a row's size can't be got by multiplying. Five
  // 4-bit pixels take 2.5 bytes, rounded up to 3; seventeen 1-bit pixels would fit in 3 bytes but
  // count as 4. From 8 bits on it is plain width times bytes, as in 5 * 3 = 15.
  for (const Case& c : {Case{1, 17, 0, 4}, Case{4, 5, 0, 3}, Case{8, 5, 1, 5}, Case{15, 5, 2, 10}, Case{16, 3, 2, 6},
                        Case{24, 5, 3, 15}, Case{32, 5, 4, 20}}) {
    RowFilter filter;
    filter.Describe(c.width, c.depth);
    EXPECT_EQ(filter.bytesPerPixel, c.bytesPerPixel) << "depth " << c.depth;
    EXPECT_EQ(filter.GetBytesPerRow(), c.bytesPerRow) << "depth " << c.depth;
  }
}

TEST(FilterBase, MakesAndClearsTheFilePalette) {
  RowFilter filter;
  ASSERT_EQ(filter.SetPaletteSize(16), 1);
  ASSERT_NE(filter.GetPalette(), nullptr);
  EXPECT_EQ(filter.palette->palVersion, 0x300);
  EXPECT_EQ(filter.palette->palNumEntries, 16);
  filter.palette->palPalEntry[3] = Entry(1, 2, 3);
  // Remembered to show that a larger size reuses the same block. The block made for 16 entries
  // already has room for 256, so pointers to it stay good, but the entries written through them
  // are cleared.
  LOGPALETTE* made = filter.palette;
  ASSERT_EQ(filter.SetPaletteSize(300), 1);
  EXPECT_EQ(filter.palette, made) << "the block is kept";
  EXPECT_EQ(filter.palette->palNumEntries, 256) << "the block holds no more";
  EXPECT_EQ(filter.palette->palPalEntry[3].peRed, 0) << "entries are cleared";
}

TEST(FilterBase, NearestPaletteIndexTakesTheFirstOfEqualDistances) {
  const Palette palette{Entry(10, 10, 10), Entry(20, 20, 20), Entry(0, 0, 0), Entry(20, 20, 20), Entry(100, 0, 0)};
  struct Case {
    std::int32_t red, green, blue, index;
  };
  // (15, 15, 15) is 5 away in each channel from both entry 0 and entry 1, and the lower index
  // wins. (20, 20, 20) matches entries 1 and 3 exactly and gives 1. White goes to the dark red at
  // index 4: it misses that by 155 + 255 + 255 = 665 in all, against 3 * 235 = 705 for entry 1.
  for (const Case& c : {Case{15, 15, 15, 0}, Case{20, 20, 20, 1}, Case{19, 20, 21, 1}, Case{0, 0, 1, 2},
                        Case{90, 0, 0, 4}, Case{255, 255, 255, 4}}) {
    EXPECT_EQ(CFilterImpl::NearestPaletteIndex(palette.get(), c.red, c.green, c.blue), c.index)
        << c.red << "," << c.green << "," << c.blue;
  }
  // Braces without entries make a palette with a count of 0. It answers 0 just as a null palette
  // does, so index 0 is no sign that a colour was found.
  EXPECT_EQ(CFilterImpl::NearestPaletteIndex(Palette{}.get(), 5, 5, 5), 0);
  EXPECT_EQ(CFilterImpl::NearestPaletteIndex(nullptr, 5, 5, 5), 0);
}

TEST(FilterBase, RefusesOutputDepthsItCannotDeliver) {
  RowFilter filter;
  filter.Describe(4, 24);
  // The refused depths come first on the same filter, so the loop after it also shows that a
  // refusal does not spoil later calls.
  for (const std::int32_t depth : {0, 4, 12, 33}) EXPECT_EQ(filter.SetOutputFormat(depth, nullptr), 14u) << depth;
  for (const std::int32_t depth : {8, 15, 16, 24, 32}) EXPECT_EQ(filter.SetOutputFormat(depth, nullptr), 0u) << depth;
}

TEST(FilterBase, ConvertsRowsBetweenTrueColourDepths) {
  struct Case {
    std::int32_t from, to;
    Bytes source, expected;
  };
  // Bytes are in memory order: blue first, and 16-bit values low byte first. Going up, channels
  // are shifted without filling the low bits, so five full bits become 0xF8 and six become 0xFC.
  // Going down from 24 to 16 bits, (3, 3, 3) would shift away to 0, but 0x0001 is expected: a
  // colour that is not black must not come out as 0.
  const Case cases[] = {
      {16, 15, {0xFF, 0xFF}, {0xFF, 0x7F}},
      {15, 16, {0xFF, 0x7F}, {0xDF, 0xFF}},
      {24, 32, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 0, 4, 5, 6, 0}},
      {32, 24, {1, 2, 3, 0xFF, 4, 5, 6, 0x80}, {1, 2, 3, 4, 5, 6}},
      {15, 24, {0xFF, 0x7F, 0x1F, 0x00}, {0xF8, 0xF8, 0xF8, 0xF8, 0x00, 0x00}},
      {16, 32, {0x00, 0xF8, 0xE0, 0x07}, {0x00, 0x00, 0xF8, 0x00, 0x00, 0xFC, 0x00, 0x00}},
      {24, 16, {0xFF, 0xFF, 0xFF, 3, 3, 3}, {0xFF, 0xFF, 0x01, 0x00}},
      {24, 24, {9, 8, 7, 6, 5, 4}, {9, 8, 7, 6, 5, 4}},
  };
  for (const Case& c : cases) {
    RowFilter filter;
    filter.Describe(2, c.from);
    ASSERT_EQ(filter.SetOutputFormat(c.to, nullptr), 0u);
    EXPECT_EQ(filter.Convert(c.source, 2, c.expected.size()), c.expected) << c.from << " to " << c.to;
  }
}

// 5-6-5 to 5-5-5 is a plain change of format: red and green move down a
// bit and green's low bit goes, even where a colour that is not black comes
// out as 0. Rows end where a guard page begins, in and out.
TEST(FilterBase, SixteenBitRowsToFifteenDropGreensLowBitAndNothingElse) {
  // Traced for 0x0820: red 1 and green 1. Red moves down to 0x0400 and green's single low bit is
  // dropped, giving 0x0400. 0x0040 is green 2, which keeps its upper bit and becomes 0x0020.
  const struct {
    std::uint16_t from, to;
  } cases[] = {{0x0020, 0x0000}, {0x0040, 0x0020}, {0x0021, 0x0001}, {0x0820, 0x0400}, {0xFFFF, 0x7FFF},
               {0x07E0, 0x03E0}, {0x0000, 0x0000}, {0x001F, 0x001F}, {0xF800, 0x7C00}, {0x0800, 0x0400}};
  const auto count = static_cast<std::int32_t>(std::size(cases));
  // Ten pixels of two bytes, 20 bytes exactly. Code that reads or writes a step beyond the last
  // pixel would touch the guard page and fault.
  GuardedBlock source(2 * std::size(cases));
  GuardedBlock destination(2 * std::size(cases), 0xEE);
  ASSERT_NE(source.data(), nullptr);
  ASSERT_NE(destination.data(), nullptr);
  for (std::int32_t i = 0; i < count; ++i) std::memcpy(source.data() + 2 * i, &cases[i].from, 2);
  RowFilter filter;
  filter.Describe(count, 16);
  ASSERT_EQ(filter.SetOutputFormat(15, nullptr), 0u);
  filter.ConvertScanline(destination.data(), source.data(), count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint16_t converted = 0;
    std::memcpy(&converted, destination.data() + 2 * i, 2);
    EXPECT_EQ(converted, cases[i].to) << std::hex << "0x" << cases[i].from;
  }
}

TEST(FilterBase, ConvertsIndexesThroughTheFilePalette) {
  struct Case {
    std::int32_t to;
    Bytes expected;
  };
  // Index 3 lies past the file's three entries and reads as black.
  const Case cases[] = {
      {24, {0x30, 0x20, 0x10, 0x00, 0x00, 0xFF, 0, 0, 0}},
      {32, {0x30, 0x20, 0x10, 0x00, 0x00, 0x00, 0xFF, 0x00, 0, 0, 0, 0}},
      {15, {0x86, 0x08, 0x00, 0x7C, 0x00, 0x00}},
  };
  // For 15 bits, entry 1 is red 0x10, green 0x20, blue 0x30. Shifted down by three they are 2, 4
  // and 6, and 2 << 10 | 4 << 5 | 6 is 0x0886, stored as 0x86, 0x08.
  for (const Case& c : cases) {
    RowFilter filter;
    filter.Describe(3, 8);
    filter.SetFilePalette({Entry(0, 0, 0), Entry(0x10, 0x20, 0x30), Entry(0xFF, 0, 0)});
    ASSERT_EQ(filter.SetOutputFormat(c.to, nullptr), 0u);
    EXPECT_EQ(filter.Convert({1, 2, 3}, 3, c.expected.size()), c.expected) << "to " << c.to;
  }
}

TEST(FilterBase, EightBitRowsWithTheFilesOwnPaletteAreCopied) {
  RowFilter filter;
  filter.Describe(4, 8);
  filter.SetFilePalette({Entry(1, 1, 1), Entry(2, 2, 2), Entry(3, 3, 3)});
  ASSERT_EQ(filter.SetOutputFormat(8, filter.GetPalette()), 0u);
  EXPECT_EQ(filter.conversion.indexMap, nullptr);
  // Index 7 is past the file's three entries and still comes out as 7, which shows that the bytes
  // are copied and not looked up.
  EXPECT_EQ(filter.Convert({2, 0, 1, 7}, 4, 4), (Bytes{2, 0, 1, 7}));

  // Another palette with the same colours needs no map either.
  const Palette same{Entry(1, 1, 1), Entry(2, 2, 2), Entry(3, 3, 3), Entry(9, 9, 9)};
  // The fourth entry makes no difference: it is enough that the file's three colours stand at the
  // same indexes in the target.
  ASSERT_EQ(filter.SetOutputFormat(8, same.get()), 0u);
  EXPECT_EQ(filter.conversion.indexMap, nullptr);
  EXPECT_EQ(filter.Convert({2, 0, 1, 7}, 4, 4), (Bytes{2, 0, 1, 7}));
}

TEST(FilterBase, EightBitRowsMapToTheNearestEntriesOfAnotherPalette) {
  RowFilter filter;
  filter.Describe(3, 8);
  filter.SetFilePalette({Entry(10, 0, 0), Entry(0, 10, 0), Entry(0, 0, 10)});
  const Palette target{Entry(0, 0, 12), Entry(12, 0, 0), Entry(0, 12, 0)};
  ASSERT_EQ(filter.SetOutputFormat(8, target.get()), 0u);
  ASSERT_NE(filter.conversion.indexMap, nullptr);
  // The file's red, green and blue sit at 1, 2 and 0 in the target, so each index changes and a
  // plain copy would fail.
  EXPECT_EQ(filter.Convert({0, 1, 2}, 3, 3), (Bytes{1, 2, 0}));

  // The map follows a changed file palette.
  filter.palette->palPalEntry[0] = Entry(0, 10, 0);
  // The target is the same as before, so the changed file palette alone must cause a new map.
  // Entries 0 and 1 are now both green and share index 2.
  ASSERT_EQ(filter.SetOutputFormat(8, target.get()), 0u);
  EXPECT_EQ(filter.Convert({0, 1, 2}, 3, 3), (Bytes{2, 2, 0}));
}

// A filter may hand over a palette of its own with more than 256 entries:
// 8-bit indexes reach only the first 256, and the copy that tells whether
// the index map can be used again holds no more.
TEST(FilterBase, AFilePaletteOfMoreThan256EntriesIsMappedByItsFirst256) {
  constexpr std::int32_t kEntries = 300;
  RowFilter filter;
  filter.Describe(2, 8);
  std::uint8_t* block = nullptr;
  // Four bytes for the two header words and four for each entry, 1204 in all. The block is then
  // handed to the filter, and the test does not free it.
  ASSERT_TRUE(qvx::AllocateBlock(4 + 4 * kEntries, block));
  filter.palette = reinterpret_cast<LOGPALETTE*>(block);
  filter.palette->palVersion = 0x300;
  filter.palette->palNumEntries = kEntries;
  // The entries from 256 on are nearly black and would map to index 0. Entry 0 maps to the blue at
  // 1 and entry 255, the last one that counts, to the red at 2, so neither expected index is 0.
  for (std::int32_t i = 0; i < kEntries; ++i) filter.palette->palPalEntry[i] = Entry(0, 0, i < 256 ? 200 : 10);
  filter.palette->palPalEntry[255] = Entry(200, 0, 0);
  const Palette target{Entry(0, 0, 0), Entry(0, 0, 210), Entry(210, 0, 0)};
  ASSERT_EQ(filter.SetOutputFormat(8, target.get()), 0u);
  ASSERT_NE(filter.conversion.mappedPalette, nullptr);
  EXPECT_EQ(filter.conversion.mappedPalette->palNumEntries, 256);
  EXPECT_EQ(filter.Convert({0, 255}, 2, 2), (Bytes{1, 2}));
}

TEST(FilterBase, TrueColourRowsFindTheirIndexesOnceThroughTheColourCache) {
  RowFilter filter;
  filter.Describe(4, 24);
  const Palette target{Entry(0, 0, 0), Entry(255, 0, 0), Entry(0, 255, 0), Entry(255, 255, 255)};
  ASSERT_EQ(filter.SetOutputFormat(8, target.get()), 0u);
  // The cache is indexed by a colour's 5-6-5 value. The pointer is kept to look into the same
  // block again after a row was converted.
  const std::uint8_t* cache = filter.conversion.colourCache;
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache[0xF800], 1) << "each target entry starts known at its own colour";
  // 0x70 gives 14 in five bits and 28 in six, so the key is 0x7000 + 0x0380 + 0x000E = 0x738E.
  constexpr std::uint32_t kGreyKey = (0x70 >> 3) << 11 | (0x70 >> 2) << 5 | (0x70 >> 3);
  EXPECT_EQ(cache[kGreyKey], 253) << "other colours start unsearched";

  // Pixels are blue, green, red: white, near red, grey, near green.
  const Bytes row{0xFF, 0xFF, 0xFF, 5, 5, 250, 0x70, 0x70, 0x70, 0, 200, 20};
  // White is known from the start. Near red has red 250 and 5 in the others, which makes the key
  // 0xF820 and not the known 0xF800, so it must be searched. The grey is 112 from black and 143
  // from white in each channel and takes black's index 0.
  EXPECT_EQ(filter.Convert(row, 4, 4), (Bytes{3, 1, 0, 2}));
  EXPECT_EQ(cache[kGreyKey], 0) << "a searched colour keeps its answer";

  // A changed target palette makes the cache stale.
  const Palette swapped{Entry(255, 255, 255), Entry(255, 0, 0), Entry(0, 255, 0), Entry(0, 0, 0)};
  ASSERT_EQ(filter.SetOutputFormat(8, swapped.get()), 0u);
  // Black and white have changed places, so the grey must now give 3. An answer left over from the
  // first palette would be 0, which is white here.
  EXPECT_EQ(filter.Convert(row, 4, 4), (Bytes{0, 1, 3, 2}));
  ASSERT_EQ(filter.SetOutputFormat(32, nullptr), 0u);
  EXPECT_EQ(filter.conversion.targetPalette, nullptr) << "true colour output drops the target palette";
}

TEST(FilterBase, FilesOfFewerThanEightBitsAreNotConverted) {
  RowFilter filter;
  // SetOutputFormat still answers 0 for such a file, so its success does not promise converted
  // rows. ConvertScanline then writes nothing, which is why three bytes of output are enough for
  // this row.
  filter.Describe(8, 4);
  ASSERT_EQ(filter.SetOutputFormat(24, nullptr), 0u);
  EXPECT_EQ(filter.Convert({0x12, 0x34, 0x56, 0x78}, 8, 3), (Bytes{0xEE, 0xEE, 0xEE}));
}

}  // namespace
}  // namespace qvx::test
