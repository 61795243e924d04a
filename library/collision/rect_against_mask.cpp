// A rectangle against a mask scaled and turned about its hot spot: the
// rectangle covers the mask where one of its pixels, mapped into the mask's
// frame exactly as a point is (point_mapping.h), lands on a set pixel. So a
// rectangle of one pixel and a point there always agree, whatever the two
// scales.
//
// Only the rectangle's pixels that can reach the mask are mapped. Turned,
// the work goes the cheaper way: the rectangle's pixels within the mask's
// reach (on each row, the run of columns that can land inside it), or, when
// the mask is drawn larger than the pixels it has, the mask's set pixels
// under the rectangle, each looked for among the few screen pixels that can
// land on it, so that empty parts of the mask cost little. Unturned, the
// columns and the rows map on their own: scaled up, a run of columns
// reaches a whole run of the mask's, tested a word at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "collision/mask_bits.h"
#include "collision/mask_view.h"
#include "collision/point_mapping.h"
#include "qvx/collision.h"

namespace qvx::lib {

namespace {

// Offsets from the mask's position, both ends included.
struct Span {
  std::int64_t first;
  std::int64_t last;

  bool Empty() const { return first > last; }
  Span Within(Span other) const { return {std::max(first, other.first), std::min(last, other.last)}; }
};

// Whole offsets around a stretch of the line, a pixel wider on each side.
Span Around(double low, double high) {
  constexpr double kFar = 4611686018427387904.0;  // 2^62: beyond every rectangle
  auto whole = [&](double value) { return static_cast<std::int64_t>(std::clamp(value, -kFar, kFar)); };
  return {whole(std::floor(low)) - 1, whole(std::ceil(high)) + 1};
}

// The mask's area in its own frame (offsets from the hot spot, before
// truncation), widened by the pixel that truncation toward zero adds on
// each side: what lands outside it lands outside the mask.
struct MaskArea {
  double left;
  double top;
  double right;
  double bottom;
};

MaskArea MaskAreaOf(const MaskView& mask, const CollisionMask& record) {
  const auto hotSpotX = static_cast<double>(record.hotSpotX);
  const auto hotSpotY = static_cast<double>(record.hotSpotY);
  return {-hotSpotX - 1, -hotSpotY - 1, mask.width - hotSpotX, mask.height - hotSpotY};
}

// The offsets from the position whose mapping can land inside the mask:
// the mask's area brought back to the screen.
struct Reach {
  Span x;
  Span y;
};

Reach ReachOf(const MaskView& mask, const CollisionMask& record, const PointMapping& mapping) {
  const MaskArea area = MaskAreaOf(mask, record);
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  for (const PlanePoint corner :
       {mapping.Unmap(area.left, area.top), mapping.Unmap(area.right, area.top), mapping.Unmap(area.right, area.bottom),
        mapping.Unmap(area.left, area.bottom)}) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  return {Around(minX, maxX), Around(minY, maxY)};
}

// The offsets t where a * t + b lies between low and high (a margin wider,
// against rounding), within `span`.
Span Solve(double a, double b, double low, double high, Span span) {
  if (a == 0) return low - 1 <= b && b <= high + 1 ? span : Span{0, -1};
  const double from = (low - 1 - b) / a;
  const double to = (high + 1 - b) / a;
  return span.Within(Around(std::min(from, to), std::max(from, to)));
}

// Turned, by the rectangle's pixels.
bool TurnedCoversByPixels(const MaskView& mask, const CollisionMask& record, const PointMapping& mapping, Span xs,
                          Span ys) {
  const MaskArea area = MaskAreaOf(mask, record);
  // Along a row the mapped offsets move linearly with the column.
  const double stepU = mapping.AlongX(1, 0) - mapping.AlongX(0, 0);
  const double stepV = mapping.AlongY(1, 0) - mapping.AlongY(0, 0);
  for (std::int64_t dy = ys.first; dy <= ys.last; ++dy) {
    const auto v = static_cast<double>(dy);
    const Span columns = Solve(stepV, mapping.AlongY(0, v), area.top, area.bottom,
                               Solve(stepU, mapping.AlongX(0, v), area.left, area.right, xs));
    for (std::int64_t dx = columns.first; dx <= columns.last; ++dx) {
      const PointMapping::Mapped p = mapping.Map(dx, dy);
      if (mask.Pixel(p.x + record.hotSpotX, p.y + record.hotSpotY)) return true;
    }
  }
  return false;
}

// The mask's pixels (columns and rows) that the rectangle's pixels can land
// on: the box of its corners mapped, a pixel wider, within the mask.
struct MaskBox {
  Span columns;
  Span rows;
};

MaskBox MaskBoxUnder(const MaskView& mask, const CollisionMask& record, const PointMapping& mapping, Span xs,
                     Span ys) {
  double minU = HUGE_VAL, maxU = -HUGE_VAL, minV = HUGE_VAL, maxV = -HUGE_VAL;
  for (const std::int64_t dx : {xs.first, xs.last}) {
    for (const std::int64_t dy : {ys.first, ys.last}) {
      const double u = mapping.AlongX(static_cast<double>(dx), static_cast<double>(dy));
      const double v = mapping.AlongY(static_cast<double>(dx), static_cast<double>(dy));
      minU = std::min(minU, u);
      maxU = std::max(maxU, u);
      minV = std::min(minV, v);
      maxV = std::max(maxV, v);
    }
  }
  const Span columns = Around(minU + record.hotSpotX, maxU + record.hotSpotX);
  const Span rows = Around(minV + record.hotSpotY, maxV + record.hotSpotY);
  return {columns.Within({0, mask.width - 1}), rows.Within({0, mask.height - 1})};
}

// Turned, by the mask's set pixels: a screen pixel lands on the mask's
// pixel at offset (k, l) from the hot spot only if its mapped offsets lie
// within one of k and l (truncation toward zero widens the middle ones), so
// it lies in that square brought back to the screen.
bool TurnedCoversBySetPixels(const MaskView& mask, const CollisionMask& record, const PointMapping& mapping,
                             Span xs, Span ys, const MaskBox& box) {
  double spanX = 0, spanY = 0;
  for (const PlanePoint corner : {mapping.Unmap(1, 1), mapping.Unmap(1, -1)}) {
    spanX = std::max(spanX, std::abs(corner.x));
    spanY = std::max(spanY, std::abs(corner.y));
  }
  for (std::int64_t row = box.rows.first; row <= box.rows.last; ++row) {
    const auto l = static_cast<double>(row - record.hotSpotY);
    if (AnySetPixel(mask.Row(row), mask.rowBytes, box.columns.first, box.columns.last + 1, [&](std::int64_t column) {
          const std::int64_t k = column - record.hotSpotX;
          const PlanePoint centre = mapping.Unmap(static_cast<double>(k), l);
          const Span across = xs.Within(Around(centre.x - spanX, centre.x + spanX));
          const Span down = ys.Within(Around(centre.y - spanY, centre.y + spanY));
          for (std::int64_t dy = down.first; dy <= down.last; ++dy) {
            for (std::int64_t dx = across.first; dx <= across.last; ++dx) {
              const PointMapping::Mapped p = mapping.Map(dx, dy);
              if (p.x == k && p.y == row - record.hotSpotY) return true;
            }
          }
          return false;
        })) {
      return true;
    }
  }
  return false;
}

bool TurnedCovers(const MaskView& mask, const CollisionMask& record, const PointMapping& mapping, Span xs, Span ys) {
  const MaskBox box = MaskBoxUnder(mask, record, mapping, xs, ys);
  if (box.columns.Empty() || box.rows.Empty()) return false;
  const double pixels = static_cast<double>(xs.last - xs.first + 1) * static_cast<double>(ys.last - ys.first + 1);
  const double cells = static_cast<double>(box.columns.last - box.columns.first + 1) *
                       static_cast<double>(box.rows.last - box.rows.first + 1);
  if (pixels <= cells) return TurnedCoversByPixels(mask, record, mapping, xs, ys);
  return TurnedCoversBySetPixels(mask, record, mapping, xs, ys, box);
}

// Unturned: the mask's columns (or rows) a span of offsets reaches, when
// they form one run.
Span RunOf(Span offsets, std::int64_t hotSpot, std::int64_t (PointMapping::*map)(std::int64_t) const,
           const PointMapping& mapping) {
  const std::int64_t first = hotSpot + (mapping.*map)(offsets.first);
  const std::int64_t last = hotSpot + (mapping.*map)(offsets.last);
  return {std::min(first, last), std::max(first, last)};
}

bool UnturnedCovers(const MaskView& mask, const CollisionMask& record, const PointMapping& mapping, Span xs, Span ys) {
  const bool denseColumns = mapping.ColumnsDense();
  const Span columns = RunOf(xs, record.hotSpotX, &PointMapping::Column, mapping);
  auto rowCovered = [&](std::int64_t row) {
    if (denseColumns) return MaskRectHasPixel(mask, columns.first, row, columns.last - columns.first + 1, 1);
    for (std::int64_t dx = xs.first; dx <= xs.last; ++dx) {
      if (mask.Pixel(record.hotSpotX + mapping.Column(dx), row)) return true;
    }
    return false;
  };
  if (mapping.RowsDense()) {
    const Span rows = RunOf(ys, record.hotSpotY, &PointMapping::Row, mapping);
    if (denseColumns) {
      return MaskRectHasPixel(mask, columns.first, rows.first, columns.last - columns.first + 1,
                              rows.last - rows.first + 1);
    }
    for (std::int64_t row = std::max<std::int64_t>(rows.first, 0); row <= std::min<std::int64_t>(rows.last, mask.height - 1);
         ++row) {
      if (rowCovered(row)) return true;
    }
    return false;
  }
  // Scaled down, each offset reaches a row of its own.
  for (std::int64_t dy = ys.first; dy <= ys.last; ++dy) {
    const std::int64_t row = record.hotSpotY + mapping.Row(dy);
    if (row >= 0 && row < mask.height && rowCovered(row)) return true;
  }
  return false;
}

bool Covers(const RECT& rect, const CollisionMask& record, std::int32_t x, std::int32_t y, float scaleX, float scaleY,
            float angle) {
  const MaskView mask = MaskView::Of(record);
  const PointMapping mapping(scaleX, scaleY, angle);
  if (mask.Empty() || !mapping.Valid() || rect.right < rect.left || rect.bottom < rect.top) return false;
  // A scale or an angle that is no number places the mask nowhere (and
  // would spread one of its pixels over the whole rectangle).
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || !std::isfinite(angle)) return false;
  // A rectangle of no width or height still stands on its first pixel.
  const Span across{std::int64_t{rect.left} - x, std::max<std::int64_t>(rect.right, std::int64_t{rect.left} + 1) - 1 - x};
  const Span down{std::int64_t{rect.top} - y, std::max<std::int64_t>(rect.bottom, std::int64_t{rect.top} + 1) - 1 - y};
  const Reach reach = ReachOf(mask, record, mapping);
  const Span xs = across.Within(reach.x);
  const Span ys = down.Within(reach.y);
  if (xs.Empty() || ys.Empty()) return false;
  return mapping.Turned() ? TurnedCovers(mask, record, mapping, xs, ys) : UnturnedCovers(mask, record, mapping, xs, ys);
}

}  // namespace
}  // namespace qvx::lib

qvx::Bool32 TestRectAgainstTransformedMask(const RECT* rect, const CollisionMask* mask, std::int32_t x,
                                           std::int32_t y, float scaleX, float scaleY, float angle) {
  return rect && mask && qvx::lib::Covers(*rect, *mask, x, y, scaleX, scaleY, angle) ? 1 : 0;
}
