// DIB sizes. Every product is formed in 64 bits: widths and heights come
// from files, and a wrapped size would allocate too little for what is read.
#include "surfaces/memory/dib_layout.h"

#include "qvx/dib.h"
#include "surfaces/memory/surface_memory.h"

namespace qvx::lib {

namespace {

constexpr std::int32_t kDeepestIndexedDepth = 8;

bool IsDibBitCount(std::uint32_t bitCount) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

std::int64_t RowBytes(std::int64_t width, std::int32_t depth) {
  const std::int64_t bits = depth == 15 ? 16 : depth;
  return ((width * bits + 31) >> 5) * 4;
}

}  // namespace

std::uint32_t DibColorCount(const BITMAPINFOHEADER& header) {
  if (header.biBitCount > kDeepestIndexedDepth) return 0;
  const std::uint32_t tableSize = 1u << header.biBitCount;
  return header.biClrUsed == 0 || header.biClrUsed > tableSize ? tableSize : header.biClrUsed;
}

std::uint32_t DibTableBytes(const BITMAPINFOHEADER& header) {
  if (header.biBitCount > kDeepestIndexedDepth) return header.biCompression == BI_BITFIELDS ? kDibMaskBytes : 0;
  return 4 * DibColorCount(header);
}

std::optional<DibLayout> CheckedDibLayout(const BITMAPINFOHEADER& header) {
  if (header.biSize != kDibHeaderBytes || !IsDibBitCount(header.biBitCount)) return std::nullopt;
  const bool deep = header.biBitCount == 16 || header.biBitCount == 32;
  if (header.biCompression != BI_RGB && !(header.biCompression == BI_BITFIELDS && deep)) return std::nullopt;
  if (header.biWidth < 1 || header.biHeight == 0) return std::nullopt;
  if (header.biBitCount <= kDeepestIndexedDepth && header.biClrUsed > (1u << header.biBitCount)) return std::nullopt;

  const std::int64_t rows = header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
  const std::optional<std::int32_t> pitch = PaddedPitch(header.biWidth, header.biBitCount);
  const std::uint32_t tableBytes = DibTableBytes(header);
  if (!pitch || !CheckedBlockSize(*pitch, rows, kDibHeaderBytes + tableBytes)) return std::nullopt;
  return DibLayout{header.biWidth, static_cast<std::int32_t>(rows), *pitch, tableBytes,
                   static_cast<std::uint32_t>(*pitch * rows)};
}

}  // namespace qvx::lib

std::uint32_t GetDibHeaderSize(std::int32_t depth) {
  if (depth >= 0 && depth <= 8) return qvx::lib::kDibHeaderBytes + (4u << depth);
  if (depth == 16) return qvx::lib::kDibHeaderBytes + qvx::lib::kDibMaskBytes;
  return qvx::lib::kDibHeaderBytes;
}

std::int32_t GetDibPitch(std::int32_t width, std::int32_t depth) {
  return static_cast<std::int32_t>(qvx::lib::RowBytes(width, depth));
}

std::uint32_t GetDibSize(std::int32_t width, std::int32_t height, std::int32_t depth) {
  const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
  const std::int64_t size = GetDibHeaderSize(depth) + qvx::lib::RowBytes(width, depth) * rows;
  if (width < 0 || size < 0 || size > qvx::lib::kLargestBlock) return 0;
  return static_cast<std::uint32_t>(size);
}

void* GetDibBits(const BITMAPINFO* info) {
  if (!info) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  auto* headerEnd = reinterpret_cast<std::uint8_t*>(const_cast<BITMAPINFO*>(info)) + header.biSize;
  return headerEnd + qvx::lib::DibTableBytes(header);
}
