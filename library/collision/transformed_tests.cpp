// Masks against masks and rectangles that are turned, scaled or both, by
// mapping the first mask's set pixels into the second shape's frame.
//
// The pixels walked are those of the first mask that can map onto the
// shape at all: the shape's pixel area widened by the one pixel that
// truncation toward zero adds on each side, turned, with a pixel of margin.
// Every such pixel is mapped exactly, so the answer is the per-pixel one;
// the walk only costs what the shape covers, and set pixels alone are
// mapped.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "collision/mask_bits.h"
#include "collision/transform_math.h"
#include "collision/transformed_tests.h"
#include "qvx/collision.h"

namespace qvx::lib {

namespace {

struct Area {
  std::int64_t left;
  std::int64_t top;
  std::int64_t right;  // exclusive
  std::int64_t bottom;
};

// The rows and columns of `a` that can map onto the placed shape, and the
// bottom-rows limit.
Area CandidatePixels(const MaskView& a, const TurnedPlacement& p, const Rotation& turn) {
  const double left = (-p.hotSpotX - 1.0) * p.scaleX;
  const double right = (static_cast<double>(p.width) - p.hotSpotX) * p.scaleX;
  const double top = (-p.hotSpotY - 1.0) * p.scaleY;
  const double bottom = (static_cast<double>(p.height) - p.hotSpotY) * p.scaleY;
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  for (const auto& [x, y] : std::array<std::array<double, 2>, 4>{{{left, top}, {right, top}, {right, bottom},
                                                                   {left, bottom}}}) {
    const double u = p.x + turn.ForwardX(x, y);
    const double v = p.y + turn.ForwardY(x, y);
    minX = std::min(minX, u);
    maxX = std::max(maxX, u);
    minY = std::min(minY, v);
    maxY = std::max(maxY, v);
  }
  Area area{std::max<std::int64_t>(0, TruncateTowardZero(std::floor(minX)) - 1),
            std::max<std::int64_t>(0, TruncateTowardZero(std::floor(minY)) - 1),
            std::min<std::int64_t>(a.width, TruncateTowardZero(std::ceil(maxX)) + 2),
            std::min<std::int64_t>(a.height, TruncateTowardZero(std::ceil(maxY)) + 2)};
  if (p.bottomRows > 0) {
    // The lowest corner of the shape, its far edges on its last pixels.
    const double hx = p.hotSpotX * p.scaleX;
    const double hy = p.hotSpotY * p.scaleY;
    const double farX = p.width * p.scaleX - 1 - hx;
    const double farY = p.height * p.scaleY - 1 - hy;
    double lowest = -HUGE_VAL;
    for (const auto& [x, y] : std::array<std::array<double, 2>, 4>{{{-hx, -hy}, {farX, -hy}, {farX, farY},
                                                                     {-hx, farY}}}) {
      lowest = std::max(lowest, p.y + turn.ForwardY(x, y));
    }
    area.top = std::max(area.top, TruncateTowardZero(lowest) - p.bottomRows + 1);
  }
  return area;
}

// Calls inside(x, y) with the shape's pixel under each set pixel of `a`
// that can reach it, until it answers true. Unscaled, the division by 1 is
// left out (it changes no value).
template <bool kScaled, typename Inside>
bool AnyMappedPixelIn(const MaskView& a, const TurnedPlacement& p, const Rotation& turn, const Area& area,
                      Inside inside) {
  for (std::int64_t row = area.top; row < area.bottom; ++row) {
    const double v = static_cast<double>(row) - p.y;
    if (AnySetPixel(a.Row(row), a.rowBytes, area.left, area.right, [&](std::int64_t column) {
          const double u = static_cast<double>(column) - p.x;
          double mappedX = turn.BackX(u, v);
          double mappedY = turn.BackY(u, v);
          if constexpr (kScaled) {
            mappedX /= p.scaleX;
            mappedY /= p.scaleY;
          }
          const std::int64_t x = p.hotSpotX + TruncateTowardZero(mappedX);
          const std::int64_t y = p.hotSpotY + TruncateTowardZero(mappedY);
          return x >= 0 && x < p.width && y >= 0 && y < p.height && inside(x, y);
        })) {
      return true;
    }
  }
  return false;
}

template <typename Inside>
bool AnyMappedPixel(const MaskView& a, const TurnedPlacement& p, Inside inside) {
  if (a.Empty() || p.width <= 0 || p.height <= 0 || p.scaleX == 0 || p.scaleY == 0) return false;
  const Rotation turn = Rotation::OfDegrees(p.angle);
  const Area area = CandidatePixels(a, p, turn);
  if (area.left >= area.right) return false;
  if (p.scaleX == 1 && p.scaleY == 1) return AnyMappedPixelIn<false>(a, p, turn, area, inside);
  return AnyMappedPixelIn<true>(a, p, turn, area, inside);
}

}  // namespace

bool MaskOverlapsTurnedMask(const MaskView& a, const MaskView& b, const TurnedPlacement& placement) {
  if (b.Empty()) return false;
  TurnedPlacement shape = placement;
  shape.width = b.width;
  shape.height = b.height;
  return AnyMappedPixel(a, shape, [&](std::int64_t x, std::int64_t y) { return PixelAt(b.Row(y), x); });
}

bool MaskOverlapsTurnedRect(const MaskView& a, const TurnedPlacement& placement) {
  return AnyMappedPixel(a, placement, [](std::int64_t, std::int64_t) { return true; });
}

namespace {

// (dx, dy) turned back by the angle and divided by the scales, truncated.
struct MappedPoint {
  bool valid;
  std::int64_t x;
  std::int64_t y;
};

MappedPoint MapPoint(float scaleX, float scaleY, float angle, std::int32_t dx, std::int32_t dy) {
  if (scaleX == 0 || scaleY == 0) return {false, 0, 0};
  double u = dx;
  double v = dy;
  if (angle != 0) {
    const Rotation turn = Rotation::OfDegrees(angle);
    u = turn.BackX(dx, dy);
    v = turn.BackY(dx, dy);
  }
  if (scaleX != 1 || scaleY != 1) {
    u /= scaleX;
    v /= scaleY;
  }
  return {true, TruncateTowardZero(u), TruncateTowardZero(v)};
}

}  // namespace

bool TestPointInTransformedRect(const RECT& rect, std::int32_t x, std::int32_t y, float scaleX, float scaleY,
                                float angle, std::int32_t dx, std::int32_t dy) {
  const MappedPoint p = MapPoint(scaleX, scaleY, angle, dx, dy);
  const std::int64_t px = x + p.x;
  const std::int64_t py = y + p.y;
  return p.valid && px >= rect.left && px < rect.right && py >= rect.top && py < rect.bottom;
}

bool TestPointInMask(const CollisionMask& mask, std::int32_t dx, std::int32_t dy) {
  return MaskView::Of(mask).Pixel(std::int64_t{dx} + mask.hotSpotX, std::int64_t{dy} + mask.hotSpotY);
}

bool TestPointInTransformedMask(const CollisionMask& mask, float scaleX, float scaleY, float angle,
                                std::int32_t dx, std::int32_t dy) {
  const MappedPoint p = MapPoint(scaleX, scaleY, angle, dx, dy);
  return p.valid && MaskView::Of(mask).Pixel(p.x + mask.hotSpotX, p.y + mask.hotSpotY);
}

}  // namespace qvx::lib

namespace lib = qvx::lib;
using lib::MaskView;
using lib::TurnedPlacement;

namespace {

TurnedPlacement Placement(std::int32_t xA, std::int32_t yA, std::int32_t xB, std::int32_t yB, std::int32_t hotSpotX,
                          std::int32_t hotSpotY, std::int32_t width, std::int32_t height, double scaleX,
                          double scaleY, double angle, std::int32_t bottomRows) {
  return {static_cast<double>(std::int64_t{xB} - xA), static_cast<double>(std::int64_t{yB} - yA), hotSpotX, hotSpotY,
          width, height, scaleX, scaleY, angle, bottomRows};
}

}  // namespace

qvx::Bool32 TestMasksOverlapRotated(const std::uint8_t* bitsA, const std::uint8_t* bitsB, std::int32_t xA,
                                    std::int32_t yA, std::int32_t widthA, std::int32_t heightA, std::int32_t xB,
                                    std::int32_t yB, std::int32_t hotSpotXB, std::int32_t hotSpotYB,
                                    std::int32_t widthB, std::int32_t heightB, float angle,
                                    std::int32_t bottomRows) {
  return lib::MaskOverlapsTurnedMask(
      MaskView::Of(bitsA, widthA, heightA), MaskView::Of(bitsB, widthB, heightB),
      Placement(xA, yA, xB, yB, hotSpotXB, hotSpotYB, widthB, heightB, 1, 1, angle, bottomRows));
}

qvx::Bool32 TestMasksOverlapTransformed(const std::uint8_t* bitsA, const std::uint8_t* bitsB, std::int32_t xA,
                                        std::int32_t yA, std::int32_t widthA, std::int32_t heightA, std::int32_t xB,
                                        std::int32_t yB, std::int32_t hotSpotXB, std::int32_t hotSpotYB,
                                        std::int32_t widthB, std::int32_t heightB, float scaleX, float scaleY,
                                        float angle, std::int32_t bottomRows) {
  return lib::MaskOverlapsTurnedMask(
      MaskView::Of(bitsA, widthA, heightA), MaskView::Of(bitsB, widthB, heightB),
      Placement(xA, yA, xB, yB, hotSpotXB, hotSpotYB, widthB, heightB, scaleX, scaleY, angle, bottomRows));
}

qvx::Bool32 TestMaskAgainstTransformedRect(const std::uint8_t* bitsA, std::int32_t xA, std::int32_t yA,
                                           std::int32_t widthA, std::int32_t heightA, std::int32_t xB,
                                           std::int32_t yB, std::int32_t hotSpotXB, std::int32_t hotSpotYB,
                                           std::int32_t widthB, std::int32_t heightB, float scaleX, float scaleY,
                                           float angle, std::int32_t bottomRows) {
  return lib::MaskOverlapsTurnedRect(
      MaskView::Of(bitsA, widthA, heightA),
      Placement(xA, yA, xB, yB, hotSpotXB, hotSpotYB, widthB, heightB, scaleX, scaleY, angle, bottomRows));
}

qvx::Bool32 TestRectAgainstTransformedMask(const RECT* rect, const CollisionMask* mask, std::int32_t x,
                                           std::int32_t y, float scaleX, float scaleY, float angle) {
  if (!rect || !mask || scaleX == 0 || scaleY == 0) return 0;
  const MaskView view = MaskView::Of(*mask);
  const std::int64_t u = std::int64_t{rect->left} - x;
  const std::int64_t v = std::int64_t{rect->top} - y;
  const std::int64_t width = std::int64_t{rect->right} - rect->left;
  const std::int64_t height = std::int64_t{rect->bottom} - rect->top;
  if (angle == 0) {
    auto scaled = [](std::int64_t value, float scale) { return lib::TruncateTowardZero(value / double{scale}); };
    auto atLeastOne = [](std::int64_t size) { return size == 0 ? 1 : size; };
    return lib::MaskRectHasPixel(view, scaled(u, scaleX) + mask->hotSpotX, scaled(v, scaleY) + mask->hotSpotY,
                                 atLeastOne(scaled(width, scaleX)), atLeastOne(scaled(height, scaleY)));
  }
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return 0;
  // The rectangle's corner in the mask's frame; the rectangle itself, seen
  // from the mask, is turned the other way and scaled by the inverse scales.
  const lib::Rotation turn = lib::Rotation::OfDegrees(angle);
  TurnedPlacement placement;
  placement.x = turn.BackX(static_cast<double>(u), static_cast<double>(v)) / scaleX + mask->hotSpotX;
  placement.y = turn.BackY(static_cast<double>(u), static_cast<double>(v)) / scaleY + mask->hotSpotY;
  placement.width = static_cast<std::int32_t>(width);
  placement.height = static_cast<std::int32_t>(height);
  placement.scaleX = 1 / double{scaleX};
  placement.scaleY = 1 / double{scaleY};
  placement.angle = -double{angle};
  return lib::MaskOverlapsTurnedRect(view, placement);
}
