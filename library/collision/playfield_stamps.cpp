// Stamping masks into the play-field planes: whole masks into the selected
// planes, and the tops of masks into the platform plane. Mask rows are
// carried over in 56-pixel groups, shifted to where they land in the plane.
#include <algorithm>

#include "collision/mask_bits.h"
#include "collision/playfield_masks.h"

namespace qvx::lib {

namespace {

// The rows of a platform's top that a column copies: from its top-most set
// pixel down.
constexpr std::int32_t kPlatformTopRows = 6;
// A clip ending this close to the area's left edge lets the tops of masks
// reach one 16-pixel word further right.
constexpr std::int64_t kNarrowClip = 120;
constexpr std::int64_t kWordPixels = 16;

}  // namespace

void PlayfieldMasks::StampMask(const CollisionMask* mask, std::int32_t x, std::int32_t y, std::uint32_t planes,
                               std::uint32_t value) {
  if (!HasPlanes() || !mask) return;
  const MaskView m = MaskView::Of(*mask);
  if (m.Empty()) return;
  const std::int64_t px = std::int64_t{x} + area.originX;
  const std::int64_t py = std::int64_t{y} + clip.originY;
  // The mask's columns and rows inside the clip rectangle (inclusive).
  const std::int64_t first = std::max<std::int64_t>(0, clip.left - px);
  const std::int64_t end = std::min<std::int64_t>(m.width, clip.right - px + 1);
  const std::int64_t top = std::max<std::int64_t>(0, clip.top - py);
  const std::int64_t bottom = std::min<std::int64_t>(m.height, clip.bottom - py + 1);
  if (first >= end || top >= bottom) return;
  for (std::int32_t index = 0; index < 2; ++index) {
    std::uint8_t* plane = Plane(index);
    if (!plane || !((planes >> index) & 1)) continue;
    const bool set = (value >> index) & 1;
    for (std::int64_t row = top; row < bottom; ++row) {
      const std::uint8_t* source = m.Row(row);
      std::uint8_t* target = plane + (py + row - area.top) * area.rowBytes;
      for (std::int64_t column = first; column < end; column += kGroupPixels) {
        const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(end - column, kGroupPixels));
        const std::uint64_t pixels = LoadPixels(source, m.rowBytes, column) & LowBits(n);
        if (pixels) WritePixels(target, px + column - area.left, pixels, n, set);
      }
    }
  }
}

void PlayfieldMasks::StampMaskTop(const CollisionMask* mask, std::int32_t x, std::int32_t y) {
  std::uint8_t* plane = Plane(1);
  if (!plane || !mask) return;
  const MaskView m = MaskView::Of(*mask);
  if (m.Empty()) return;
  const std::int64_t px = std::int64_t{x} + area.originX;
  const std::int64_t py = std::int64_t{y} + clip.originY;
  std::int64_t right = clip.right;
  if (right - area.left <= kNarrowClip) right = std::min<std::int64_t>(right + kWordPixels, area.right);
  const std::int64_t first = std::max<std::int64_t>(0, clip.left - px);
  const std::int64_t end = std::min<std::int64_t>(m.width, right - px + 1);
  const std::int64_t clipTopRow = clip.top - py;
  const std::int64_t clipEndRow = clip.bottom - py + 1;
  // Copies the top of column `column`, whose top-most set pixel is in `top`.
  auto copyTop = [&](std::int64_t column, std::int64_t top) {
    const std::int64_t from = std::max(top, clipTopRow);
    const std::int64_t to = std::min({top + kPlatformTopRows, std::int64_t{m.height}, clipEndRow});
    const std::int64_t planeColumn = px + column - area.left;
    for (std::int64_t row = from; row < to; ++row) {
      std::uint8_t& byte = plane[(py + row - area.top) * area.rowBytes + (planeColumn >> 3)];
      const auto bit = static_cast<std::uint8_t>(1u << (planeColumn & 7));
      byte = PixelAt(m.Row(row), column) ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
    }
  };
  // One pass down the rows per group of columns finds each column's top.
  for (std::int64_t column = first; column < end; column += kGroupPixels) {
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(end - column, kGroupPixels));
    std::uint64_t open = LowBits(n);
    for (std::int64_t row = 0; row < m.height && open; ++row) {
      std::uint64_t found = LoadPixels(m.Row(row), m.rowBytes, column) & open;
      open &= ~found;
      for (; found; found &= found - 1) copyTop(column + __builtin_ctzll(found), row);
    }
  }
}

}  // namespace qvx::lib
