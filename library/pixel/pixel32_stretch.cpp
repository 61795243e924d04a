// 32-bit members of the pixel-fetch and row-stretch tables: whole words,
// fourth byte included.
#include "pixel/pixel32.h"
#include "pixel/pixel_words.h"
#include "pixel/stretch_row.h"

namespace qvx::pixel::p32 {

// Supplies 4-byte pixels to code that fetches or stretches rows. FetchPixel returns the raw word
// and moves the caller's pointer past it, so the caller must know where the row ends. The stretch
// routines pass their arguments on to shared templates given the pixel size in bytes.
std::uint32_t FetchPixel(const std::uint8_t** position) {
  const std::uint32_t value = Load32(*position);
  *position += 4;
  return value;
}

void StretchRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                std::int32_t destinationCount, std::uint32_t step) {
  StretchRowOf<4>(source, destination, sourceCount, destinationCount, step);
}

void StretchRowClipped(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                       std::int32_t destinationCount, std::uint32_t step, std::int32_t destinationX,
                       std::int32_t clipLeft, std::int32_t clipRight) {
  StretchRowClippedOf<4>(source, destination, sourceCount, destinationCount, step, destinationX, clipLeft,
                         clipRight);
}

}  // namespace qvx::pixel::p32
