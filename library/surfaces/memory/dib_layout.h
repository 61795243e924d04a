// Where the parts of a packed DIB lie, and the checks that a header read
// from a file or a resource must pass before anything is sized from it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "qvx/memory.h"

namespace qvx::lib {

inline constexpr std::uint32_t kDibHeaderBytes = 40;
// The BITMAPFILEHEADER before the DIB in a .bmp file.
inline constexpr std::uint32_t kBmpFileHeaderBytes = 14;
// The red, green and blue masks of a BI_BITFIELDS DIB of 16 or 32 bits.
inline constexpr std::uint32_t kDibMaskBytes = 12;

// Entries of the colour table of a DIB of up to 8 bits: the used-colour
// count, or 2^bit count when it is 0 or larger; 0 above 8 bits.
std::uint32_t DibColorCount(const BITMAPINFOHEADER& header);
// Bytes between the 40-byte header and the bits: the colour table, or the
// masks of a deep BI_BITFIELDS DIB.
std::uint32_t DibTableBytes(const BITMAPINFOHEADER& header);

struct DibLayout {
  std::int32_t width;
  std::int32_t rows;  // |biHeight|
  std::int32_t pitch;
  std::uint32_t tableBytes;
  std::uint32_t bitsBytes;  // pitch x rows

  std::uint32_t PackedSize() const { return kDibHeaderBytes + tableBytes + bitsBytes; }
};

// The layout of a header that came from untrusted data, or nothing when the
// library cannot read it: a header size other than 40, a bit count other
// than 1, 4, 8, 16, 24, 32, a compression other than BI_RGB or BI_BITFIELDS
// (and the latter only at 16 and 32 bits), a width below 1, a height of 0,
// more used colours than the table of its bit count holds, or a packed size
// beyond one block.
std::optional<DibLayout> CheckedDibLayout(const BITMAPINFOHEADER& header);

// A packed DIB on the library's heap for the length of one operation.
class PackedDibBlock {
 public:
  PackedDibBlock() = default;
  PackedDibBlock(const PackedDibBlock&) = delete;
  PackedDibBlock& operator=(const PackedDibBlock&) = delete;
  ~PackedDibBlock() { FreeBlock(bytes_); }

  // A new zero-filled block in place of the old; false when memory is short.
  bool Allocate(std::size_t size) {
    FreeBlock(bytes_);
    return AllocateBlock(size, bytes_);
  }
  std::uint8_t* bytes() const { return bytes_; }
  BITMAPINFO* info() const { return reinterpret_cast<BITMAPINFO*>(bytes_); }

 private:
  std::uint8_t* bytes_ = nullptr;
};

}  // namespace qvx::lib
