// DIBs and BMP files built byte by byte for the transfer tests: a header, a
// colour table or masks, and rows encoded from a picture whose colour at
// every pixel the test knows.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace qvx::test {

using ByteVector = std::vector<std::uint8_t>;

inline void PutLittleEndian(ByteVector& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The colour of table entry i of every test DIB: never black, so that
// shared palettes keep it as it is.
inline COLORREF TableColor(std::uint32_t i) {
  return RGB(16 + (i * 37) % 224, 16 + (i * 91) % 224, 16 + (i * 53) % 224);
}

// The picture's index (up to 8 bits) or colour at a pixel; 4-bit pictures
// avoid index 0, which the loader keeps as the transparent 0.
inline std::uint32_t PictureIndex(std::int32_t x, std::int32_t y, std::uint32_t colors, bool avoidZero) {
  const std::uint32_t n = static_cast<std::uint32_t>(x + 3 * y);
  return avoidZero ? 1 + n % (colors - 1) : n % colors;
}
inline COLORREF PictureColor(std::int32_t x, std::int32_t y) {
  return RGB((x * 40 + 8) % 256, (y * 60 + 16) % 256, (x * y * 13 + 7) % 256);
}

struct DibFormat {
  std::uint16_t bitCount;
  std::uint32_t compression;
  std::uint32_t usedColors;  // 0: 2^bit count
  std::uint32_t masks[3];    // BI_BITFIELDS only
};

inline constexpr DibFormat kRgb555{16, BI_RGB, 0, {}};
inline constexpr DibFormat kBitfields565{16, BI_BITFIELDS, 0, {0xF800, 0x07E0, 0x001F}};
inline constexpr DibFormat kBitfields32{32, BI_BITFIELDS, 0, {0xFF0000, 0x00FF00, 0x0000FF}};

// A DIB of `format`, width x |height| (a negative height stores the rows
// top-down), holding the test picture; `alpha` is the fourth byte of 32-bit
// pixels.
struct TestDib {
  BITMAPINFOHEADER header{};
  ByteVector table;
  ByteVector bits;

  TestDib(const DibFormat& format, std::int32_t width, std::int32_t height, std::uint8_t alpha = 255) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = format.bitCount;
    header.biCompression = format.compression;
    header.biClrUsed = format.usedColors;
    greenSixBits = format.compression == BI_BITFIELDS && format.masks[1] == 0x07E0;
    const std::uint32_t colors = Colors();
    for (std::uint32_t i = 0; i < colors; ++i) {
      const COLORREF c = TableColor(i);
      table.insert(table.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    }
    if (format.compression == BI_BITFIELDS) {
      for (std::uint32_t mask : format.masks) PutLittleEndian(table, mask, 4);
    }
    const std::int32_t rows = height < 0 ? -height : height;
    const std::int32_t pitch = ((width * format.bitCount + 31) / 32) * 4;
    bits.assign(static_cast<std::size_t>(pitch) * rows, 0);
    for (std::int32_t y = 0; y < rows; ++y) {
      std::uint8_t* row = bits.data() + static_cast<std::size_t>(height < 0 ? y : rows - 1 - y) * pitch;
      for (std::int32_t x = 0; x < width; ++x) Encode(row, x, y, alpha);
    }
  }

  std::uint32_t Colors() const {
    if (header.biBitCount > 8) return 0;
    return header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount;
  }

  // What a 32-bit surface shows at the pixel once the DIB is loaded.
  COLORREF Expected(std::int32_t x, std::int32_t y) const {
    if (header.biBitCount <= 8) return TableColor(PictureIndex(x, y, Colors(), header.biBitCount == 4));
    return PictureColor(x, y);
  }

  // Header, table and bits in one block, as LoadDib reads them.
  ByteVector Packed() const {
    ByteVector out(sizeof header + table.size() + bits.size());
    std::memcpy(out.data(), &header, sizeof header);
    std::copy(table.begin(), table.end(), out.begin() + sizeof header);
    std::copy(bits.begin(), bits.end(), out.begin() + sizeof header + table.size());
    return out;
  }

  // A BMP file: the 14-byte file header (its bits offset `gap` bytes past
  // the table, or `offset` itself), then the packed DIB.
  ByteVector File(std::uint32_t gap = 0, std::optional<std::uint32_t> offset = std::nullopt) const {
    const ByteVector packed = Packed();
    const std::uint32_t tableEnd = 14 + sizeof header + static_cast<std::uint32_t>(table.size());
    ByteVector out{'B', 'M'};
    PutLittleEndian(out, static_cast<std::uint32_t>(packed.size() + 14 + gap), 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, offset.value_or(tableEnd + gap), 4);
    out.insert(out.end(), packed.begin(), packed.begin() + (tableEnd - 14));
    out.insert(out.end(), gap, 0xA5);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
  }

 private:
  bool greenSixBits = false;  // 5-6-5 masks

  void Encode(std::uint8_t* row, std::int32_t x, std::int32_t y, std::uint8_t alpha) const {
    const COLORREF c = PictureColor(x, y);
    const std::uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    switch (header.biBitCount) {
      case 1:
      case 4:
      case 8: {
        const std::uint32_t index = PictureIndex(x, y, Colors(), header.biBitCount == 4);
        const int perByte = 8 / header.biBitCount;
        const int shift = 8 - header.biBitCount * (x % perByte + 1);
        row[x / perByte] |= static_cast<std::uint8_t>(index << shift);
        break;
      }
      case 16: {
        const std::uint32_t value =
            greenSixBits ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3 : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        row[2 * x] = static_cast<std::uint8_t>(value);
        row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        break;
      }
      case 24:
        row[3 * x] = static_cast<std::uint8_t>(b);
        row[3 * x + 1] = static_cast<std::uint8_t>(g);
        row[3 * x + 2] = static_cast<std::uint8_t>(r);
        break;
      default:
        row[4 * x] = static_cast<std::uint8_t>(b);
        row[4 * x + 1] = static_cast<std::uint8_t>(g);
        row[4 * x + 2] = static_cast<std::uint8_t>(r);
        row[4 * x + 3] = alpha;
        break;
    }
  }
};

// Whether two colours differ by at most `tolerance` in each channel (the
// low bits that 15- and 16-bit pixels drop).
inline bool NearColor(COLORREF a, COLORREF b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

}  // namespace qvx::test
