/*
 * Turns 1-bit and 4-bit bitmaps into packed 8-bit ones. Everything is sized and checked before the
 * output block is allocated; then the header, the colour table and the rows are written into it in
 * that order. The source colours are placed from kExpandedColorBase on within a full base table,
 * and the row expanders shift the pixel indexes to match.
 */
#include "surfaces/memory/dib_expand.h"

#include <array>
#include <cstring>

#include "qvx/dib.h"
#include "qvx/errors.h"
#include "surfaces/memory/surface_memory.h"

namespace qvx::lib {

namespace {

constexpr std::uint32_t kEightBitTableBytes = 256 * sizeof(RGBQUAD);

// The 8-bit index of each packed source index.
constexpr std::array<std::uint8_t, 16> kFourBitIndexes = [] {
  // Index 0 stays 0 and so shows the base table's first colour; indexes 1 to 15 move up to where
  // their own colours are copied.
  std::array<std::uint8_t, 16> table{};
  for (std::uint8_t k = 1; k < 16; ++k) table[k] = static_cast<std::uint8_t>(k + kExpandedColorBase);
  return table;
}();

// The high half of a byte is the left pixel. At width 5 the loop writes pixels 0 to 3 and the last
// line takes pixel 4 from the high half of byte 2.
void ExpandFourBitRow(const std::uint8_t* source, std::uint8_t* dest, std::int32_t width) {
  for (std::int32_t x = 0; x + 1 < width; x += 2) {
    const std::uint8_t pair = source[x >> 1];
    dest[x] = kFourBitIndexes[pair >> 4];
    dest[x + 1] = kFourBitIndexes[pair & 0x0F];
  }
  if (width & 1) dest[width - 1] = kFourBitIndexes[source[width >> 1] >> 4];
}

// The top bit is the leftmost pixel: x = 10 reads byte 1 shifted right by 5. Unlike the 4-bit
// case, 0 is shifted by the base too.
void ExpandOneBitRow(const std::uint8_t* source, std::uint8_t* dest, std::int32_t width) {
  for (std::int32_t x = 0; x < width; ++x) {
    const std::uint8_t bit = (source[x >> 3] >> (7 - (x & 7))) & 1;
    dest[x] = static_cast<std::uint8_t>(bit + kExpandedColorBase);
  }
}

}  // namespace

std::uint32_t ExpandToEightBits(const BITMAPINFO& info, const void* bits, const RGBQUAD* base, PackedDibBlock& out) {
  const BITMAPINFOHEADER& header = info.bmiHeader;
  const std::int32_t depth = header.biBitCount;
  if (depth != 1 && depth != 4) return SurfaceErrorInvalid;
  if (header.biWidth < 1 || header.biHeight == 0) return SurfaceErrorInvalid;
  // Widened before negation, as the lowest 32-bit height has no positive counterpart in 32 bits.
  const std::int64_t rows = header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
  const std::optional<std::int32_t> sourcePitch = PaddedPitch(header.biWidth, depth);
  const std::optional<std::int32_t> destPitch = PaddedPitch(header.biWidth, 8);
  if (!sourcePitch || !destPitch || !CheckedBlockSize(*sourcePitch, rows, 0)) return SurfaceErrorInvalid;
  const std::optional<std::size_t> size = CheckedBlockSize(*destPitch, rows, kDibHeaderBytes + kEightBitTableBytes);
  if (!size) return SurfaceErrorInvalid;
  if (!out.Allocate(*size)) return LibErrorNoMemory;

  BITMAPINFO& expanded = *out.info();
  expanded.bmiHeader = header;
  expanded.bmiHeader.biSize = kDibHeaderBytes;
  expanded.bmiHeader.biBitCount = 8;
  expanded.bmiHeader.biSizeImage = 0;
  // Zero stands for the full 256 colours at 8 bits.
  expanded.bmiHeader.biClrUsed = 0;
  expanded.bmiHeader.biClrImportant = 0;
  RGBQUAD* table = expanded.bmiColors;
  // The base table must go in first, or it would overwrite the source colours.
  std::memcpy(table, base, kEightBitTableBytes);
  std::memcpy(table + kExpandedColorBase, info.bmiColors, DibColorCount(header) * sizeof(RGBQUAD));

  // With null bits, the pixels are those that follow the header and colours in the source bitmap
  // itself.
  const auto* source = static_cast<const std::uint8_t*>(bits ? bits : GetDibBits(&info));
  std::uint8_t* dest = out.bytes() + kDibHeaderBytes + kEightBitTableBytes;
  // Rows keep their storage order, so the height's sign still holds.
  for (std::int64_t y = 0; y < rows; ++y, source += *sourcePitch, dest += *destPitch) {
    if (depth == 4) {
      ExpandFourBitRow(source, dest, header.biWidth);
    } else {
      ExpandOneBitRow(source, dest, header.biWidth);
    }
  }
  return 0;
}

}  // namespace qvx::lib
