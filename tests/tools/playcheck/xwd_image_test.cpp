/*
 * Checks the reader of X window dumps against dumps built in memory. XwdFixture describes an image
 * and Bytes() turns it into a file, so a test changes a field, encodes, parses and compares the
 * pixels with the values it started from. Padding and colour map are filled with marker bytes that
 * no test expects as pixels, so a wrong offset shows as a wrong colour. The last test damages
 * dumps before or after encoding and expects a refusal with an error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "playcheck/xwd_image.h"

namespace qvx::tools {
namespace {

// An X Window Dump as xwd writes one: big-endian header and colour map,
// pixels in the image's byte order, lines padded to `bytesPerLine`.
struct XwdFixture {
  std::uint32_t width = 3;
  std::uint32_t height = 2;
  std::uint32_t bitsPerPixel = 32;
  std::uint32_t byteOrder = 0;  // 0 least significant byte first
  std::uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  std::uint32_t linePadding = 4;
  std::uint32_t version = 7;
  std::uint32_t format = 2;       // Z pixmap
  std::uint32_t visualClass = 4;  // true colour
  std::uint32_t colours = 2;
  std::string name = "root";
  std::vector<std::uint32_t> pixels;  // width x height raw values

  std::uint32_t BytesPerLine() const { return width * bitsPerPixel / 8 + linePadding; }

  // Writes header, name, colour map and pixel lines in file order. The pixels vector must hold at
  // least width x height values, otherwise at() throws.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    auto word = [&out](std::uint32_t value) {
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    // The 25 fields of 4 bytes make 100; the name and its terminating zero count as header too, so
    // "root" gives 105.
    const std::uint32_t headerSize = 100 + static_cast<std::uint32_t>(name.size()) + 1;
    // The byte-level damage further down addresses these fields by index times 4: 0 is the header
    // size, 12 the bytes per line, 19 the number of colours. Keep the order in step with it.
    const std::uint32_t fields[25] = {headerSize, version, format, 24, width, height, 0, byteOrder, 32, byteOrder,
                                      32, bitsPerPixel, BytesPerLine(), visualClass, masks[0], masks[1], masks[2],
                                      8, 256, colours, width, height, 0, 0, 0};
    for (std::uint32_t field : fields) word(field);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    // Each colour map entry takes 12 bytes. True colour pixels do not need them, but the reader
    // has to skip them to reach the pixels.
    out.resize(out.size() + 12 * colours, 0x5A);
    const std::uint32_t bytes = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t value = pixels.at(y * width + x);
        for (std::uint32_t i = 0; i < bytes; ++i) {
          // The byte order turns the shifts around: a 24-bit 0x102030 is written 30 20 10 with
          // order 0 (shifts 0, 8, 16) and 10 20 30 with order 1.
          const std::uint32_t shift = 8 * (byteOrder ? bytes - 1 - i : i);
          out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
      }
      out.resize(out.size() + linePadding, 0xEE);
    }
    return out;
  }
};

XwdFixture ThreeByTwo(std::uint32_t bitsPerPixel, std::uint32_t byteOrder) {
  XwdFixture fixture;
  fixture.bitsPerPixel = bitsPerPixel;
  fixture.byteOrder = byteOrder;
  // All 18 component bytes differ, so a swapped channel, pixel or line cannot go unnoticed.
  fixture.pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x0A0B0C};
  return fixture;
}

TEST(XwdImage, ReadsTrueColourPixelsInEitherByteOrder) {
  const struct {
    std::uint32_t bitsPerPixel;
    std::uint32_t byteOrder;
  } cases[] = {{32, 0}, {32, 1}, {24, 0}, {24, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bitsPerPixel << " bits, byte order " << c.byteOrder);
    const XwdFixture fixture = ThreeByTwo(c.bitsPerPixel, c.byteOrder);
    const std::vector<std::uint8_t> bytes = fixture.Bytes();
    const auto image = XwdImage::Parse(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3);
    EXPECT_EQ(image->height(), 2);
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(image->Rgb(x, y), fixture.pixels[y * 3 + x]) << x << "," << y;
    }
  }
}

TEST(XwdImage, ScalesNarrowComponentsToEightBits) {
  XwdFixture fixture;
  fixture.bitsPerPixel = 16;
  fixture.masks[0] = 0xF800;
  fixture.masks[1] = 0x07E0;
  fixture.masks[2] = 0x001F;
  fixture.width = 2;
  fixture.height = 1;
  fixture.pixels = {0xFFFF, 0x8410};  // white; the middle of each range
  const std::vector<std::uint8_t> bytes = fixture.Bytes();
  const auto image = XwdImage::Parse(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Rgb(0, 0), 0xFFFFFFu);
  // 0x8410 holds red 16 of 31, green 32 of 63 and blue 16 of 31, which scale to 0x84, 0x82 and
  // 0x84. Shifting alone would give 0x80 for each, and white would not reach 0xFF.
  EXPECT_EQ(image->Rgb(1, 0), 0x848284u);
}

TEST(XwdImage, HasNoPixelsOutsideItself) {
  const std::vector<std::uint8_t> bytes = ThreeByTwo(32, 0).Bytes();
  const auto image = XwdImage::Parse(bytes);
  ASSERT_TRUE(image);
  // One step beyond each edge: 3 and 2 are the width and height, the first column and row outside.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}}) EXPECT_FALSE(image->Rgb(x, y)) << x << "," << y;
}

TEST(XwdImage, ContainsFindsAColourAnywhereInTheRectangleAndOnlyThere) {
  const std::vector<std::uint8_t> bytes = ThreeByTwo(32, 0).Bytes();
  const auto image = XwdImage::Parse(bytes);
  ASSERT_TRUE(image);
  struct Case {
    std::int32_t left, top, right, bottom;
    std::uint32_t rgb;
    bool found;
  };
  // The pixels: row 0 102030 405060 708090, row 1 A0B0C0 D0E0F0 0A0B0C.
  for (const Case& c : std::vector<Case>{{0, 0, 3, 2, 0x0A0B0C, true},
                                          {0, 0, 2, 2, 0x0A0B0C, false},  // right excluded
                                          {1, 1, 2, 2, 0xD0E0F0, true},
                                          {1, 1, 2, 2, 0x405060, false},
                                          {-5, -5, 1, 1, 0x102030, true},  // outside counts for nothing
                                          {3, 0, 9, 9, 0x708090, false},
                                          {2, 2, 1, 1, 0x102030, false}}) {  // empty
    EXPECT_EQ(image->Contains(c.left, c.top, c.right, c.bottom, c.rgb), c.found)
        << c.left << "," << c.top << "," << c.right << "," << c.bottom << " " << std::hex << c.rgb;
  }
}

TEST(XwdImage, RefusesWhatItCannotReadSafely) {
  using Bytes = std::vector<std::uint8_t>;
  // Damage to the fixture gives a dump that is consistent but unsupported, such as masks up to bit
  // 23 on 16-bit pixels. Damage to the bytes makes the header disagree with the contents: 8 bytes
  // per line where 12 are needed, or 0x1002 colours, about 49000 bytes of map in a file of 161.
  const struct {
    const char* what;
    void (*damageFixture)(XwdFixture&);
    void (*damageBytes)(Bytes&);
  } cases[] = {
      {"version 6", [](XwdFixture& f) { f.version = 6; }, nullptr},
      {"XY pixmap", [](XwdFixture& f) { f.format = 1; }, nullptr},
      {"pseudo colour", [](XwdFixture& f) { f.visualClass = 3; }, nullptr},
      {"a mask wider than the pixel", [](XwdFixture& f) { f.bitsPerPixel = 16; }, nullptr},
      {"a mask with a gap", [](XwdFixture& f) { f.masks[1] = 0x00F0F0; }, nullptr},
      {"lines shorter than their pixels", nullptr, [](Bytes& b) { b[12 * 4 + 3] = 8; }},
      {"a header size inside the fixed fields", nullptr, [](Bytes& b) { b[3] = 96; }},
      {"colours past the end", nullptr, [](Bytes& b) { b[19 * 4 + 2] = 0x10; }},
      {"pixels cut short", nullptr, [](Bytes& b) { b.pop_back(); }},
      {"a header cut short", nullptr, [](Bytes& b) { b.resize(99); }},
  };
  for (const auto& c : cases) {
    // A new fixture for each case keeps one kind of damage from hiding behind another.
    XwdFixture fixture = ThreeByTwo(32, 0);
    if (c.damageFixture) c.damageFixture(fixture);
    Bytes bytes = fixture.Bytes();
    if (c.damageBytes) c.damageBytes(bytes);
    std::string error;
    EXPECT_FALSE(XwdImage::Parse(bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace qvx::tools
