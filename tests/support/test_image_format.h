// A small image format of the tests' own, read and written by the test
// image filters and built by the tests. Little-endian:
//   16-byte header (TestImageHeader)
//   with kTestImagePalette: a 16-bit entry count, then the entries (red,
//     green, blue, 0)
//   the frames, each: height rows of the depth's row bytes (top row first),
//     then with kTestImageAlpha height rows of width alpha bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace qvx::test {

enum TestImageFlags : std::uint8_t {
  kTestImagePalette = 1,
  kTestImageTransparent = 2,
  kTestImageAlpha = 4,
};

#pragma pack(push, 1)
struct TestImageHeader {
  char magic[4];
  std::uint16_t width;
  std::uint16_t height;
  std::uint8_t depth;
  std::uint8_t flags;
  std::uint16_t frames;
  std::uint32_t transparent;  // a COLORREF, with kTestImageTransparent
};
#pragma pack(pop)
static_assert(sizeof(TestImageHeader) == 16);

// Bytes of a row as the filter base counts them.
constexpr std::int32_t TestImageRowBytes(std::int32_t width, std::int32_t depth) {
  switch (depth) {
    case 1: return ((width + 15) >> 4) * 2;
    case 4: return (width + 1) >> 1;
    case 15:
    case 16: return 2 * width;
    default: return width * ((depth + 1) / 8);
  }
}

// A file of the format, built piece by piece.
struct TestImageFile {
  TestImageHeader header{};
  std::vector<std::uint8_t> palette;  // 4 bytes an entry
  std::vector<std::uint8_t> frames;   // every frame's rows (and alpha rows)

  TestImageFile(const char* magic, std::int32_t width, std::int32_t height, std::int32_t depth) {
    std::memcpy(header.magic, magic, 4);
    header.width = static_cast<std::uint16_t>(width);
    header.height = static_cast<std::uint16_t>(height);
    header.depth = static_cast<std::uint8_t>(depth);
  }

  std::int32_t RowBytes() const { return TestImageRowBytes(header.width, header.depth); }

  void AddPaletteEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    header.flags |= kTestImagePalette;
    for (const std::uint8_t byte : {red, green, blue, std::uint8_t{0}}) palette.push_back(byte);
  }

  // A frame whose row y holds `rows(y)` (RowBytes() bytes), and the alpha
  // rows when the file has alpha.
  template <typename Rows>
  void AddFrame(Rows rows, std::uint8_t alpha = 0) {
    for (std::int32_t y = 0; y < header.height; ++y) {
      const std::vector<std::uint8_t> row = rows(y);
      frames.insert(frames.end(), row.begin(), row.end());
    }
    if (header.flags & kTestImageAlpha) frames.insert(frames.end(), std::size_t{header.width} * header.height, alpha);
    ++header.frames;
  }

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(sizeof header + 2 + palette.size() + frames.size());
    bytes.resize(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (header.flags & kTestImagePalette) {
      const auto count = static_cast<std::uint16_t>(palette.size() / 4);
      bytes.push_back(static_cast<std::uint8_t>(count));
      bytes.push_back(static_cast<std::uint8_t>(count >> 8));
      bytes.insert(bytes.end(), palette.begin(), palette.end());
    }
    bytes.insert(bytes.end(), frames.begin(), frames.end());
    return bytes;
  }
};

}  // namespace qvx::test
