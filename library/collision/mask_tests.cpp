// The unturned mask tests: a pixel, a rectangle, two masks, and a mask
// against a scaled one. Rows are compared a 56-pixel group at a time, each
// side shifted to its own sub-byte offset, and the first common pixel ends
// the test.
#include <algorithm>
#include <cstdint>

#include "collision/mask_bits.h"
#include "collision/mask_view.h"
#include "collision/transform_math.h"
#include "qvx/collision.h"

namespace qvx::lib {

// Finds whether set pixels of 1-bit masks meet a point, a rectangle or another mask. The exported
// functions at the end wrap raw bits and sizes in a MaskView and hand over to the library tests.
// The rectangle and mask tests first cut the area to what both sides cover, then scan rows
// downward and stop at the first hit. The cut must come before the scan, since MaskView::Row and
// PixelAt check no bounds. Positions are 64-bit, so the difference of two 32-bit coordinates
// cannot overflow.
bool MaskView::Pixel(std::int64_t x, std::int64_t y) const {
  return x >= 0 && x < width && y >= 0 && y < height && PixelAt(Row(y), x);
}

bool MaskRectHasPixel(const MaskView& mask, std::int64_t x, std::int64_t y, std::int64_t width,
                      std::int64_t height) {
  if (mask.Empty()) return false;
  // Moving the left edge to 0 must shorten the width by the same amount: x = -3 with width 10
  // becomes x = 0 with width 7. A rectangle wholly left of the mask ends with a width of 0 or less
  // and is refused below.
  if (x < 0) {
    width += x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    y = 0;
  }
  width = std::min(width, mask.width - x);
  height = std::min(height, mask.height - y);
  if (width <= 0 || height <= 0) return false;
  const std::int64_t end = x + width;
  for (std::int64_t row = y; row < y + height; ++row) {
    const std::uint8_t* bits = mask.Row(row);
    for (std::int64_t column = x; column < end; column += kGroupPixels) {
      const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(end - column, kGroupPixels));
      // LoadPixels may return more pixels than the n wanted, so LowBits drops those past the
      // rectangle's end; otherwise a neighbouring pixel would count as a hit.
      if (LoadPixels(bits, mask.rowBytes, column) & LowBits(n)) return true;
    }
  }
  return false;
}

bool MasksOverlap(const MaskView& a, std::int64_t xA, std::int64_t yA, const MaskView& b, std::int64_t xB,
                  std::int64_t yB) {
  if (a.Empty() || b.Empty()) return false;
  // In A's pixels: the columns and rows that both cover.
  const std::int64_t dx = xB - xA;
  const std::int64_t dy = yB - yA;
  // Column c of A meets column c - dx of B. With A 100 wide, B 50 wide and dx = -20, the shared
  // columns are 0 to 29 of A, which meet columns 20 to 49 of B.
  const std::int64_t left = std::max<std::int64_t>(0, dx);
  const std::int64_t right = std::min<std::int64_t>(a.width, dx + b.width);
  const std::int64_t top = std::max<std::int64_t>(0, dy);
  const std::int64_t bottom = std::min<std::int64_t>(a.height, dy + b.height);
  if (left >= right || top >= bottom) return false;
  for (std::int64_t row = top; row < bottom; ++row) {
    const std::uint8_t* rowA = a.Row(row);
    const std::uint8_t* rowB = b.Row(row - dy);
    for (std::int64_t column = left; column < right; column += kGroupPixels) {
      const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(right - column, kGroupPixels));
      if (LoadPixels(rowA, a.rowBytes, column) & LoadPixels(rowB, b.rowBytes, column - dx) & LowBits(n)) {
        return true;
      }
    }
  }
  return false;
}

bool MasksOverlapScaled(const MaskView& a, std::int64_t xA, std::int64_t yA, const MaskView& b, std::int64_t xB,
                        std::int64_t yB, double scaleX, double scaleY) {
  // A zero scale is refused here because the loops below divide by both scales.
  if (a.Empty() || b.Empty() || scaleX == 0 || scaleY == 0) return false;
  const std::int64_t columns = ScaledSize(b.width, scaleX);
  const std::int64_t rows = ScaledSize(b.height, scaleY);
  const std::int64_t dx = xB - xA;
  const std::int64_t dy = yB - yA;
  const std::int64_t left = std::max<std::int64_t>(0, dx);
  const std::int64_t right = std::min<std::int64_t>(a.width, dx + columns);
  const std::int64_t top = std::max<std::int64_t>(0, dy);
  const std::int64_t bottom = std::min<std::int64_t>(a.height, dy + rows);
  if (left >= right || top >= bottom) return false;
  for (std::int64_t row = top; row < bottom; ++row) {
    const std::int64_t rowB = TruncateTowardZero(static_cast<double>(row - dy) / scaleY);
    if (rowB >= b.height) continue;  // only where the division rounds up to the edge
    const std::uint8_t* bitsB = b.Row(rowB);
    if (AnySetPixel(a.Row(row), a.rowBytes, left, right, [&](std::int64_t column) {
          // With B 10 wide and scaleX 2.5, B covers 25 columns, and the last one, 24, reads column
          // trunc(9.6) = 9. The width is checked before PixelAt, which would read past the row if
          // rounding gave 10.
          const std::int64_t columnB = TruncateTowardZero(static_cast<double>(column - dx) / scaleX);
          return columnB < b.width && PixelAt(bitsB, columnB);
        })) {
      return true;
    }
  }
  return false;
}

}  // namespace qvx::lib

using qvx::lib::MaskView;

qvx::Bool32 TestMaskBit(const std::uint8_t* bits, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) {
  // Pixel checks the coordinates but not the pointer, so null bits are refused here; the other
  // exported tests leave that to MaskView::Empty.
  return bits && MaskView::Of(bits, width, height).Pixel(x, y);
}

// The size comes before the position here, the reverse of TestMaskBit; the arguments are plain
// 32-bit integers, so a swapped call still compiles.
qvx::Bool32 TestMaskRect(const std::uint8_t* bits, std::int32_t width, std::int32_t height, std::int32_t x,
                         std::int32_t y, std::int32_t rectWidth, std::int32_t rectHeight) {
  return qvx::lib::MaskRectHasPixel(MaskView::Of(bits, width, height), x, y, rectWidth, rectHeight);
}

qvx::Bool32 TestMasksOverlap(const std::uint8_t* bitsA, const std::uint8_t* bitsB, std::int32_t xA, std::int32_t yA,
                             std::int32_t widthA, std::int32_t heightA, std::int32_t xB, std::int32_t yB,
                             std::int32_t widthB, std::int32_t heightB) {
  return qvx::lib::MasksOverlap(MaskView::Of(bitsA, widthA, heightA), xA, yA, MaskView::Of(bitsB, widthB, heightB),
                                xB, yB);
}

qvx::Bool32 TestMasksOverlapScaled(const std::uint8_t* bitsA, const std::uint8_t* bitsB, std::int32_t xA,
                                   std::int32_t yA, std::int32_t widthA, std::int32_t heightA, std::int32_t xB,
                                   std::int32_t yB, std::int32_t widthB, std::int32_t heightB, float scaleX,
                                   float scaleY) {
  return qvx::lib::MasksOverlapScaled(MaskView::Of(bitsA, widthA, heightA), xA, yA,
                                      MaskView::Of(bitsB, widthB, heightB), xB, yB, scaleX, scaleY);
}
