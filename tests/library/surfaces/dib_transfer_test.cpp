// DIB sizes, the expansion of 1- and 4-bit DIBs, and loading and saving
// surfaces through DIBs in memory.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "library/surfaces/dib_builder.h"
#include "qvx/dib.h"
#include "qvx/errors.h"
#include "qvx/surface_handle.h"
#include "support/memory_surface.h"
#include "surfaces/memory/dib_expand.h"
#include "palettes/shared_palette.h"

namespace qvx::test {
namespace {

// A handle holding a new zeroed memory surface.
TEST(DibSizes, FollowTheRowPaddingAndTheTableOfEachDepth) {
  // Rows end on a 4-byte boundary. Three 24-bit pixels take 9 bytes and round up to 12; three
  // 15-bit pixels are stored in 16 bits each, so 6 bytes become 8. Nine 1-bit pixels need 2 bytes
  // and give 4, and nine 4-bit pixels need 5 and give 8.
  EXPECT_EQ(GetDibPitch(3, 24), 12);
  EXPECT_EQ(GetDibPitch(3, 15), 8);
  EXPECT_EQ(GetDibPitch(9, 1), 4);
  EXPECT_EQ(GetDibPitch(9, 4), 8);
  // The 40-byte header is followed by a full table of 4-byte colours: 40 + 2 * 4 = 48, 40 + 16 * 4
  // = 104 and 40 + 256 * 4 = 1064. Depth 16 adds three 4-byte masks instead, giving 52, while 15
  // and 32 add nothing.
  EXPECT_EQ(GetDibHeaderSize(1), 48u);
  EXPECT_EQ(GetDibHeaderSize(4), 104u);
  EXPECT_EQ(GetDibHeaderSize(8), 1064u);
  EXPECT_EQ(GetDibHeaderSize(15), 40u);
  EXPECT_EQ(GetDibHeaderSize(16), 52u);
  EXPECT_EQ(GetDibHeaderSize(32), 40u);
  EXPECT_EQ(GetDibSize(3, 2, 24), 40u + 2 * 12);
  EXPECT_EQ(GetDibSize(3, -2, 24), 40u + 2 * 12) << "top-down rows count the same";
  EXPECT_EQ(GetDibSize(2, 2, 16), 52u + 2 * 4);
  // Sizes that no 32-bit block holds give 0, not a wrapped small size.
  EXPECT_EQ(GetDibSize(0x10000, 0x10000, 32), 0u);
  // One row of 0x7FFFFFFF pixels at 4 bytes each is already close to 8 GB, so the row size itself
  // must not be computed in 32 bits.
  EXPECT_EQ(GetDibSize(0x7FFFFFFF, 1, 32), 0u);
  // INT32_MIN has no positive 32-bit counterpart, so taking the magnitude of the height needs
  // care. 2^31 rows of 4 bytes are far too many in any case.
  EXPECT_EQ(GetDibSize(1, INT32_MIN, 32), 0u);
}

// A used count of 0 means the full table of that depth, a smaller count shortens it, and one above
// 256 is cut back to 256. At 24 bits the count adds nothing to the offset.
TEST(DibSizes, BitsFollowTheUsedColoursOrTheMasks) {
  const struct {
    std::uint16_t bitCount;
    std::uint32_t compression, used, offset;
  } cases[] = {
      {8, BI_RGB, 0, 40 + 1024}, {8, BI_RGB, 16, 40 + 64},  {8, BI_RGB, 300, 40 + 1024},  // clamped
      {4, BI_RGB, 0, 40 + 64},   {1, BI_RGB, 0, 40 + 8},    {16, BI_BITFIELDS, 0, 52},
      {32, BI_BITFIELDS, 0, 52}, {24, BI_RGB, 256, 40},     {32, BI_RGB, 0, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bitCount * 1000 + c.used);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 1, 1, 1, c.bitCount, c.compression, 0, 0, 0, c.used, 0};
    // Only the distance is checked. The variable has room for a single colour, so for most cases
    // the returned address lies past it and must not be read through.
    EXPECT_EQ(static_cast<std::uint8_t*>(GetDibBits(&info)) - reinterpret_cast<std::uint8_t*>(&info), c.offset);
  }
  EXPECT_EQ(GetDibBits(nullptr), nullptr);
}

// The high half of a byte is the left pixel, so 0x03 holds indexes 0 and 3. Five pixels take 3
// bytes, padded to 4, which puts the second row at byte 4.
TEST(DibExpansion, FourBitIndexesMoveUpByTenExceptZero) {
  TestDib dib({4, BI_RGB, 0, {}}, 5, -2);
  dib.bits.assign(dib.bits.size(), 0);
  dib.bits[0] = 0x03;  // pixels 0 and 3
  dib.bits[4] = 0xF1;  // second row: 15 and 1
  const ByteVector packed = dib.Packed();
  RGBQUAD base[256];
  // Each base entry carries its own index in blue, so a check can tell which entries were left
  // alone and which came from the DIB's table.
  for (int i = 0; i < 256; ++i) base[i] = RGBQUAD{static_cast<BYTE>(i), 1, 2, 0};

  lib::PackedDibBlock out;
  // With null for the bits, the expansion reads the pixels that follow the table inside the packed
  // block.
  ASSERT_EQ(lib::ExpandToEightBits(*reinterpret_cast<const BITMAPINFO*>(packed.data()), nullptr, base, out), 0u);
  const BITMAPINFOHEADER& header = out.info()->bmiHeader;
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(header.biHeight, -2) << "rows keep their order";
  EXPECT_EQ(header.biClrUsed, 0u);
  const RGBQUAD* table = out.info()->bmiColors;
  EXPECT_EQ(table[9].rgbBlue, 9) << "entries below 10 are the base's";
  // The sixteen DIB colours land in entries 10 to 25, which matches the shift of the indexes:
  // pixel value 3 becomes 13 and still finds its own colour.
  EXPECT_EQ(std::memcmp(&table[10], dib.table.data(), 16 * 4), 0);
  EXPECT_EQ(table[26].rgbBlue, 26) << "and so are those past the DIB's colours";
  const std::uint8_t* bits = out.bytes() + 40 + 1024;
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[1], 13);
  // Five one-byte pixels are padded to 8, so the second row starts at byte 8. Its values 15 and 1
  // become 25 and 11.
  EXPECT_EQ(bits[8], 25) << "rows padded to 8 bytes";
  EXPECT_EQ(bits[9], 11);
}

// Unlike the 4-bit case, index 0 moves as well: a clear bit becomes 10 and a set bit 11. The
// highest bit is the leftmost pixel, so the ninth pixel is the top bit of the second byte, 0x80.
TEST(DibExpansion, OneBitIndexesBecomeTenAndElevenAndOnlyTheUsedColoursAreCopied) {
  TestDib dib({1, BI_RGB, 0, {}}, 9, 1);
  dib.bits = {0xA0, 0x80, 0, 0};  // 1 0 1 0 0 0 0 0 | 1
  RGBQUAD base[256] = {};
  lib::PackedDibBlock out;
  const ByteVector packed = dib.Packed();
  const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
  ASSERT_EQ(lib::ExpandToEightBits(*info, dib.bits.data(), base, out), 0u);
  const std::uint8_t* bits = out.bytes() + 40 + 1024;
  EXPECT_EQ(std::vector<std::uint8_t>(bits, bits + 9), (std::vector<std::uint8_t>{11, 10, 11, 10, 10, 10, 10, 10, 11}));

  TestDib fewer({4, BI_RGB, 2, {}}, 2, 1);  // two used colours of sixteen
  const ByteVector fewerPacked = fewer.Packed();
  ASSERT_EQ(lib::ExpandToEightBits(*reinterpret_cast<const BITMAPINFO*>(fewerPacked.data()), nullptr, base, out), 0u);
  EXPECT_EQ(out.info()->bmiColors[11].rgbRed, GetRValue(TableColor(1)));
  // Entries 10 and 11 take the two used colours. The packed block has pixel data right after them,
  // so copying sixteen would turn pixels into colours; entry 12 must still be the zero of the
  // base.
  EXPECT_EQ(out.info()->bmiColors[12].rgbRed, 0) << "a third colour would be read from the bits";
}

TEST(LoadDib, TakesTheDibsSizeInANewSurfaceOfItsOwnDepth) {
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 2, 2);
  const cSurfaceImplementation* before = handle.GetSurfaceImplementation();
  // A positive height stores the bottom row first and a negative one the top row first. Both must
  // give a surface 5 high.
  for (std::int32_t height : {5, -5}) {
    SCOPED_TRACE(height);
    const TestDib dib({32, BI_RGB, 0, {}}, 3, height);
    const ByteVector packed = dib.Packed();
    ASSERT_TRUE(handle.LoadDib(reinterpret_cast<const BITMAPINFO*>(packed.data()), nullptr, 0));
    EXPECT_EQ(handle.GetWidth(), 3);
    EXPECT_EQ(handle.GetHeight(), 5);
    EXPECT_EQ(handle.GetDepth(), 32);
    // Expected is asked with the surface's coordinates for both heights, so the loader has to put
    // the rows the right way up in each case.
    for (std::int32_t y = 0; y < 5; ++y) {
      for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(handle.GetPixelFast(x, y), dib.Expected(x, y)) << x << "," << y;
    }
  }
  EXPECT_NE(handle.GetSurfaceImplementation(), before);
}

TEST(LoadDib, GivenBitsAreReadInPlaceOfThoseAfterTheHeader) {
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 2, 1);
  const TestDib dib({32, BI_RGB, 0, {}}, 2, 1);
  // In memory 0xFF010203 is the byte order blue 3, green 2, red 1, then 0xFF, which the surface
  // must report as RGB(1, 2, 3).
  std::uint32_t elsewhere[2] = {0xFF010203, 0xFF040506};
  // The block returned by Packed() is a temporary that lives until the call has finished. Keeping
  // the pointer for use in a later statement would leave it dangling.
  ASSERT_TRUE(handle.LoadDib(reinterpret_cast<const BITMAPINFO*>(dib.Packed().data()), elsewhere, 0));
  EXPECT_EQ(handle.GetPixelFast(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(handle.GetPixelFast(1, 0), RGB(4, 5, 6));
}

TEST(LoadDib, TheAlphaPlaneComesFromTheFourthBytesAndGoesWithAnOpaqueDib) {
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 2, 2);
  // The last argument is the value of each pixel's fourth byte, which the load must carry over
  // into the alpha plane.
  const TestDib translucent({32, BI_RGB, 0, {}}, 2, 2, 0x40);
  ASSERT_TRUE(handle.LoadDib(reinterpret_cast<const BITMAPINFO*>(translucent.Packed().data()), nullptr, 0));
  ASSERT_TRUE(handle.HasAlphaChannel());
  EXPECT_EQ(handle.GetAlphaBuffer()[0], 0x40);

  // The same handle is used again on purpose: it now has an alpha plane, and loading a DIB whose
  // fourth bytes are all 0xFF must take that plane away.
  const TestDib opaque({32, BI_RGB, 0, {}}, 2, 2, 0xFF);
  ASSERT_TRUE(handle.LoadDib(reinterpret_cast<const BITMAPINFO*>(opaque.Packed().data()), nullptr, 0));
  EXPECT_FALSE(handle.HasAlphaChannel());
}

TEST(LoadDib, RefusesWhatItCannotReadAndKeepsTheSurface) {
  struct Case {
    const char* name;
    // Changes a valid 32-bit, 4 x 4 DIB so that it must be refused. It may alter the header, the
    // table or both.
    void (*spoil)(BITMAPINFOHEADER&, ByteVector& table);
    std::uint32_t error;
  };
  // Formats the loader does not handle give SurfaceErrorUnsupported, while impossible sizes or
  // masks in a handled format give SurfaceErrorInvalid. Filling the table with 0x0F makes all
  // three masks 0x0F0F0F0F, so they overlap.
  const Case cases[] = {
      {"longer header", [](BITMAPINFOHEADER& h, ByteVector&) { h.biSize = 108; }, SurfaceErrorUnsupported},
      {"run-length", [](BITMAPINFOHEADER& h, ByteVector&) { h.biCompression = BI_RLE8; }, SurfaceErrorUnsupported},
      {"two bits", [](BITMAPINFOHEADER& h, ByteVector&) { h.biBitCount = 2; }, SurfaceErrorUnsupported},
      {"odd masks", [](BITMAPINFOHEADER& h, ByteVector& t) { h.biCompression = BI_BITFIELDS, t.assign(12, 0x0F); },
       SurfaceErrorInvalid},
      {"no width", [](BITMAPINFOHEADER& h, ByteVector&) { h.biWidth = 0; }, SurfaceErrorInvalid},
      {"no height", [](BITMAPINFOHEADER& h, ByteVector&) { h.biHeight = 0; }, SurfaceErrorInvalid},
      {"4 bits, negative width", [](BITMAPINFOHEADER& h, ByteVector&) { h.biBitCount = 4, h.biWidth = -4; },
       SurfaceErrorInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cSurfaceHandle handle;
    HoldMemorySurface(handle, 32, 2, 2);
    // A marker in the old 2 x 2 surface. After the refusal, both the size and this pixel must be
    // unchanged, which shows that the load checks the DIB before it replaces anything.
    handle.SetPixelFast(1, 1, 0x123456);
    TestDib dib({32, BI_RGB, 0, {}}, 4, 4);
    // The header and table have to be changed before Packed() builds the block, because the loader
    // sees only that block.
    c.spoil(dib.header, dib.table);
    ByteVector packed = dib.Packed();
    EXPECT_FALSE(handle.LoadDib(reinterpret_cast<const BITMAPINFO*>(packed.data()), nullptr, 0));
    EXPECT_EQ(handle.GetLastError(), c.error);
    EXPECT_EQ(handle.GetWidth(), 2);
    EXPECT_EQ(handle.GetPixelFast(1, 1), 0x123456u);
  }
  // A null header is refused as invalid even when the handle holds no surface at all.
  cSurfaceHandle handle;
  EXPECT_FALSE(handle.LoadDib(nullptr, nullptr, 0));
  EXPECT_EQ(handle.GetLastError(), SurfaceErrorInvalid);
}

// An 8-bit target of 2 x 1 on the thread's palette, and an 8-bit DIB whose
// two pixels use entries 50 and 100 of its own table.
class LoadIntoEightBits : public ::testing::Test {
 protected:
  // The body runs after the DIB is built. The surface must exist before its palette can be noted
  // in screen, and the pixels must be set before packed is filled, since the tests load from
  // packed.
  LoadIntoEightBits() : dib({8, BI_RGB, 0, {}}, 2, 1) {
    HoldMemorySurface(handle, 8, 2, 1);
    screen = handle.GetPalette();
    // Two one-byte pixels followed by two bytes of row padding.
    dib.bits = {50, 100, 0, 0};
    packed = dib.Packed();
  }
  // Points into packed, so it holds only as long as that vector is not changed.
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(packed.data()); }
  // The top byte is masked off so that the result compares equal to a plain RGB value.
  COLORREF Entry(std::int32_t index) { return handle.GetPaletteColor(index) & 0xFFFFFF; }
  // Reads the palette the surface started with, even after a load has given the surface another
  // one.
  COLORREF ScreenEntry(std::int32_t index) const {
    const PALETTEENTRY& e = screen->entries[index];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }

  cSurfaceHandle handle;
  SharedPalette* screen = nullptr;
  TestDib dib;
  ByteVector packed;
};

// The first ten and last ten entries keep the screen's colours, and the checks sit on both sides
// of each border: 9 and 10, 245 and 246. The pixels keep their indexes 50 and 100.
TEST_F(LoadIntoEightBits, TakesTheDibsPaletteWithTheScreensStaticColoursInPlace) {
  ASSERT_TRUE(handle.LoadDib(Info(), nullptr, 0));
  for (std::int32_t i : {0, 9, 246, 255}) EXPECT_EQ(Entry(i), ScreenEntry(i)) << i;
  for (std::int32_t i : {10, 50, 100, 245}) EXPECT_EQ(Entry(i), TableColor(i)) << i;
  EXPECT_EQ(handle.GetPixelIndexFast(0, 0), 50);
  EXPECT_EQ(handle.GetPixelIndexFast(1, 0), 100);
}

// Entries 1, 9, 246 and 255, which a load without flags would take from the screen, now come from
// the DIB's table.
TEST_F(LoadIntoEightBits, FlagFourTakesTheDibsPaletteUnchanged) {
  ASSERT_TRUE(handle.LoadDib(Info(), nullptr, 4));
  for (std::int32_t i : {1, 9, 50, 246, 255}) EXPECT_EQ(Entry(i), TableColor(i)) << i;
  EXPECT_EQ(handle.GetPixelIndexFast(0, 0), 50);
  EXPECT_EQ(handle.GetPixelIndexFast(1, 0), 100);
}

TEST_F(LoadIntoEightBits, FlagOneKeepsTheSurfacesPaletteAndRemapsThePixels) {
  ASSERT_TRUE(handle.LoadDib(Info(), nullptr, 1));
  EXPECT_EQ(handle.GetPalette(), screen);
  for (std::int32_t x : {0, 1}) {
    const COLORREF wanted = TableColor(x == 0 ? 50 : 100);
    const std::int32_t nearest = lib::FindNearestPaletteEntry(screen->entries, 256, wanted);
    // Colours are compared, not indexes, because two palette entries may hold the same colour and
    // either would be a correct match.
    EXPECT_EQ(handle.GetPixelFast(x, 0), Entry(nearest)) << x;
  }
}

// Flag 4 keeps the static colours from being put back afterwards. Entry 9 can therefore match the
// screen only because the expansion to 8 bits starts from the surface's own palette.
TEST_F(LoadIntoEightBits, FourBitDibsGetTheirColoursFromEntryTen) {
  TestDib fourBits({4, BI_RGB, 0, {}}, 2, 1);
  fourBits.bits = {0x30, 0, 0, 0};  // indexes 3 and 0
  ASSERT_TRUE(handle.LoadDib(reinterpret_cast<const BITMAPINFO*>(fourBits.Packed().data()), nullptr, 4));
  EXPECT_EQ(handle.GetPixelIndexFast(0, 0), 13);
  EXPECT_EQ(handle.GetPixelIndexFast(1, 0), 0);
  EXPECT_EQ(Entry(13), TableColor(3));
  EXPECT_EQ(Entry(9), ScreenEntry(9)) << "the rest of the table is the surface's own";
}

TEST_F(LoadIntoEightBits, DeeperDibsAreConvertedToTheSurfacesPalette) {
  const TestDib deep({24, BI_RGB, 0, {}}, 2, 1);
  ASSERT_TRUE(handle.LoadDib(reinterpret_cast<const BITMAPINFO*>(deep.Packed().data()), nullptr, 0));
  EXPECT_EQ(handle.GetDepth(), 8);
  EXPECT_EQ(handle.GetPalette(), screen);
  // A second 8-bit surface converts the same colour through SetPixelFast, so the test needs no
  // fixed index or colour and follows whatever the palette holds.
  cSurfaceHandle reference;
  HoldMemorySurface(reference, 8, 2, 1);
  reference.SetPixelFast(1, 0, deep.Expected(1, 0));
  EXPECT_EQ(handle.GetPixelFast(1, 0), reference.GetPixelFast(1, 0));
}

TEST(SaveDib, WritesTheHeaderAndTableOfEachDepthAndWithFlagOneNoBits) {
  const struct {
    std::int32_t depth;
    std::uint16_t bitCount;
    std::uint32_t compression, pitch, headerSize;
  } cases[] = {
      {8, 8, BI_RGB, 4, 1064}, {15, 16, BI_RGB, 8, 40}, {16, 16, BI_BITFIELDS, 8, 52},
      {24, 24, BI_RGB, 12, 40}, {32, 32, BI_RGB, 12, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    cSurfaceHandle handle;
    HoldMemorySurface(handle, c.depth, 3, 2);
    // The block is 64 bytes longer than the header and table, and filled with 0xCD, so that a
    // write past the table shows in the first byte after it.
    std::vector<std::uint8_t> block(GetDibHeaderSize(c.depth) + 64, 0xCD);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    // Room for the largest case, two rows of 12 bytes. The 0xEE filling must survive, since flag 1
    // asks for the header and table only.
    std::uint8_t bits[24];
    std::memset(bits, 0xEE, sizeof bits);
    ASSERT_TRUE(handle.SaveDib(info, bits, 1));
    EXPECT_EQ(GetDibHeaderSize(c.depth), c.headerSize);
    EXPECT_EQ(info->bmiHeader.biSize, 40u);
    EXPECT_EQ(info->bmiHeader.biWidth, 3);
    EXPECT_EQ(info->bmiHeader.biHeight, 2) << "bottom-up";
    EXPECT_EQ(info->bmiHeader.biPlanes, 1);
    EXPECT_EQ(info->bmiHeader.biBitCount, c.bitCount);
    EXPECT_EQ(info->bmiHeader.biCompression, c.compression);
    // The image size is filled in even though no bits are written: two rows of 12 give 24 at
    // depths 24 and 32.
    EXPECT_EQ(info->bmiHeader.biSizeImage, 2 * c.pitch);
    EXPECT_EQ(info->bmiHeader.biClrUsed, 0u);
    EXPECT_EQ(block[c.headerSize], 0xCD) << "nothing written past the table";
    EXPECT_EQ(bits[0], 0xEE);
    if (c.depth == 16) {
      // Red, green and blue masks of a 5-6-5 pixel. Depth 15 needs none, because a 16-bit BI_RGB
      // DIB already means 5-5-5.
      const std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
      EXPECT_EQ(std::memcmp(info->bmiColors, masks, sizeof masks), 0);
    }
    if (c.depth == 8) {
      PALETTEENTRY entry{};
      handle.GetPaletteEntries(&entry, 255, 1);
      // The last entry shows that the table is filled to its end, and the zero in rgbReserved that
      // the 0xCD filling was overwritten there too.
      EXPECT_EQ(info->bmiColors[255].rgbRed, entry.peRed);
      EXPECT_EQ(info->bmiColors[255].rgbBlue, entry.peBlue);
      EXPECT_EQ(info->bmiColors[255].rgbReserved, 0);
    }
  }
}

TEST(SaveDib, WritesBottomUpRowsAndWithFlagTwoTheAlphaOfThirtyTwoBitPixels) {
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 2, 2);
  handle.SetPixelFast(0, 0, RGB(1, 2, 3));
  handle.SetPixelFast(1, 1, RGB(4, 5, 6));
  std::uint8_t* alpha = handle.CreateAlphaChannel();
  ASSERT_TRUE(alpha);
  alpha[0] = 0x11;
  alpha[handle.GetAlphaPitch() + 1] = 0x22;

  BITMAPINFO info{};
  std::uint8_t bits[16] = {};
  ASSERT_TRUE(handle.SaveDib(&info, bits, 2));
  // The lower row comes first: an untouched pixel, then RGB(4, 5, 6) as blue, green, red and its
  // alpha 0x22. The upper row follows with RGB(1, 2, 3) and 0x11.
  const std::uint8_t expected[16] = {0, 0, 0, 0, 6, 5, 4, 0x22, 3, 2, 1, 0x11, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bits, expected, sizeof bits), 0);

  // Without the flag the pixels are opaque, so that the DIB loads without
  // a transparent alpha plane.
  ASSERT_TRUE(handle.SaveDib(&info, bits, 0));
  for (int i = 3; i < 16; i += 4) EXPECT_EQ(bits[i], 0xFF) << i;
}

TEST(SaveDib, FlagTwoWritesNothingIntoTheRowsOfOtherDepths) {
  // A 24-bit row has no fourth byte; writing one per pixel would run past it.
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 24, 3, 2);
  handle.SetPixelFast(2, 0, RGB(7, 8, 9));
  std::memset(handle.CreateAlphaChannel(), 0x77, static_cast<std::size_t>(handle.GetAlphaPitch()) * 2);
  BITMAPINFO info{};
  // Two rows of 12 bytes and 4 guard bytes. Both buffers start with the same filling, so a byte
  // that only the flagged save writes makes them differ.
  std::vector<std::uint8_t> plain(24 + 4, 0xEE), withFlag(24 + 4, 0xEE);
  ASSERT_TRUE(handle.SaveDib(&info, plain.data(), 0));
  ASSERT_TRUE(handle.SaveDib(&info, withFlag.data(), 2));
  EXPECT_EQ(withFlag, plain);
  EXPECT_EQ(withFlag[24], 0xEE) << "the byte after the bits";
}

TEST(SaveDib, AnEmptyHandleOrNoHeaderIsRefused) {
  cSurfaceHandle empty;
  BITMAPINFO info{};
  std::uint8_t bits[4];
  EXPECT_FALSE(empty.SaveDib(&info, bits, 0));
  EXPECT_EQ(empty.GetLastError(), SurfaceErrorInvalid);
  EXPECT_EQ(empty.GetDibSize(), 0u);

  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 1, 1);
  EXPECT_FALSE(handle.SaveDib(nullptr, bits, 0));
  EXPECT_EQ(handle.GetLastError(), SurfaceErrorInvalid);
  // One 32-bit pixel: 40 bytes of header and 4 of bits.
  EXPECT_EQ(handle.GetDibSize(), 44u);
}

}  // namespace
}  // namespace qvx::test
