// Scrolling the play-field planes with the view: the bits move by whole
// bytes, the sub-byte rest stays in the origin, and the caller rebuilds the
// strips that opened.
#include <algorithm>
#include <limits>

#include "collision/playfield_masks.h"
#include "pixel/row_copy.h"

namespace qvx::lib {

namespace {

LONG Saturated(std::int64_t value) {
  return static_cast<LONG>(
      std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Moves a plane's bits `bytes` bytes left (right when negative) and `rows`
// rows down (up when negative); what leaves the plane is lost and the
// opened strips keep their old bits.
void MovePlane(std::uint8_t* plane, std::int64_t rowBytes, std::int64_t planeRows, std::int64_t bytes,
               std::int64_t rows) {
  const std::int64_t length = rowBytes - (bytes < 0 ? -bytes : bytes);
  const std::int64_t count = planeRows - (rows < 0 ? -rows : rows);
  if (length <= 0 || count <= 0) return;
  const std::int64_t sourceColumn = bytes > 0 ? bytes : 0;
  const std::int64_t targetColumn = bytes > 0 ? 0 : -bytes;
  const std::int64_t sourceRow = rows > 0 ? 0 : -rows;
  const std::int64_t targetRow = rows > 0 ? rows : 0;
  // Moving down, the bottom row goes first so no row is overwritten before
  // it has moved.
  const std::int64_t firstRow = rows > 0 ? count - 1 : 0;
  const std::intptr_t step = static_cast<std::intptr_t>(rows > 0 ? -rowBytes : rowBytes);
  pixel::RowCopyKernel(plane + (sourceRow + firstRow) * rowBytes + sourceColumn,
                       plane + (targetRow + firstRow) * rowBytes + targetColumn, static_cast<std::size_t>(length),
                       step, step, static_cast<std::int32_t>(count));
}

}  // namespace

Bool32 PlayfieldMasks::Scroll(std::int32_t dx, std::int32_t dy, RECT* columns, RECT* rows) {
  if (!HasPlanes()) return 0;
  if (!columns && !rows) {
    area.originX = dx;
    clip.originY = dy;
    return 0;
  }
  const std::int64_t origin = std::int64_t{area.originX} - dx;
  // Whole bytes, rounded toward minus infinity, so the rest is 0-7.
  const std::int64_t bytes = origin >= 0 ? origin / 8 : -((-origin + 7) / 8);
  area.originX = static_cast<std::int32_t>(origin - 8 * bytes);
  if (bytes == 0 && dy == 0) return 0;
  if (columns) {
    *columns = {area.left, area.top, area.right, area.bottom};
    if (bytes > 0) {
      columns->left = Saturated(std::int64_t{area.right} - 8 * bytes - 7);
    } else {
      columns->right = Saturated(std::int64_t{area.left} + ((1 - bytes) & ~std::int64_t{1}) * 8 + 15);
    }
  }
  if (rows) {
    *rows = {area.left, area.top, area.right, area.bottom};
    if (dy < 0) rows->top = Saturated(std::int64_t{area.bottom} + dy);
    if (dy > 0) rows->bottom = Saturated(std::int64_t{area.top} - 1 + dy);
  }
  const std::uint8_t* plane0 = Plane(0);
  for (std::int32_t index = 0; index < 2; ++index) {
    std::uint8_t* plane = Plane(index);
    if (plane && (index == 0 || plane != plane0)) MovePlane(plane, area.rowBytes, Rows(), bytes, dy);
  }
  return 1;
}

}  // namespace qvx::lib
