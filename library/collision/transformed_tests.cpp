// Masks against masks and rectangles that are turned, scaled or both, by
// mapping the first mask's set pixels into the second shape's frame, and
// the point tests of the sprite searches.
//
// The first mask's pixels walked are those inside the overlap bounds of
// its rectangle and the second shape's (turned and scaled, its far edges on
// its last pixels): a pixel beyond them is not looked at even where
// truncation toward zero would map it onto the shape. Stored games were made
// against those edges. Only set pixels are mapped, so the walk costs what
// the shape covers.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "collision/mask_bits.h"
#include "collision/point_mapping.h"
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

// The rows and columns of `a` walked: the overlap bounds of a's rectangle
// and the placed shape's, the shape's hot spot and size scaled, cut to `a`;
// with a bottom-rows limit, only a's rows from the shape's lowest corner up
// by that many. Empty when they are apart.
Area WalkedPixels(const MaskView& a, const TurnedPlacement& p, const Rotation& turn) {
  const TransformedRect first{0, 0, 0, 0, static_cast<double>(a.width), static_cast<double>(a.height), 0};
  const double hotSpotX = p.hotSpotX * p.scaleX;
  const double hotSpotY = p.hotSpotY * p.scaleY;
  const double width = p.width * p.scaleX;
  const double height = p.height * p.scaleY;
  const TransformedRect shape{p.x, p.y, hotSpotX, hotSpotY, width, height, p.angle};
  RECT bounds{};
  if (!IntersectRotatedRectWithRect(&bounds, nullptr, &first, &shape)) return {0, 0, 0, 0};
  Area area{std::max<std::int64_t>(0, bounds.left), std::max<std::int64_t>(0, bounds.top),
            std::min<std::int64_t>(a.width, bounds.right), std::min<std::int64_t>(a.height, bounds.bottom)};
  if (p.bottomRows > 0) {
    double lowest = -HUGE_VAL;
    for (const PlanePoint& corner : LastPixelCorners(p.x, p.y, hotSpotX, hotSpotY, width, height, turn)) {
      lowest = std::max(lowest, corner.y);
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
  const Area area = WalkedPixels(a, p, turn);
  if (area.left >= area.right || area.top >= area.bottom) return false;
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

bool TestPointInTransformedRect(const RECT& rect, std::int32_t x, std::int32_t y, float scaleX, float scaleY,
                                float angle, std::int32_t dx, std::int32_t dy) {
  const PointMapping mapping(scaleX, scaleY, angle);
  if (!mapping.Valid()) return false;
  const PointMapping::Mapped p = mapping.Map(dx, dy);
  const std::int64_t px = x + p.x;
  const std::int64_t py = y + p.y;
  return px >= rect.left && px < rect.right && py >= rect.top && py < rect.bottom;
}

bool TestPointInMask(const CollisionMask& mask, std::int32_t dx, std::int32_t dy) {
  return MaskView::Of(mask).Pixel(std::int64_t{dx} + mask.hotSpotX, std::int64_t{dy} + mask.hotSpotY);
}

bool TestPointInTransformedMask(const CollisionMask& mask, float scaleX, float scaleY, float angle,
                                std::int32_t dx, std::int32_t dy) {
  const PointMapping mapping(scaleX, scaleY, angle);
  if (!mapping.Valid()) return false;
  const PointMapping::Mapped p = mapping.Map(dx, dy);
  return MaskView::Of(mask).Pixel(p.x + mask.hotSpotX, p.y + mask.hotSpotY);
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
