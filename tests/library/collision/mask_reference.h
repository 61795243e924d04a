// Masks for the collision tests and the plain per-pixel answers the
// library's word-at-a-time and mapped tests must give: every pixel of the
// first mask is visited and, for the turned and scaled tests, mapped into
// the second shape exactly as the rule says (the pixel's own integer
// coordinates, turned back, divided by the scales, truncated toward zero).
// The turned tests visit only the first mask's pixels inside the overlap
// bounds of the two rectangles (the second one's far edges on its last
// pixels), as the rule bounds them; the bounds come from the overlap
// operation, which its own tests check against hand-computed outlines.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "qvx/collision.h"
#include "qvx/collision_mask.h"

namespace qvx::test {

// A mask as a header and its rows in one block, as the banks keep it.
class TestMask {
 public:
  TestMask(std::int32_t width, std::int32_t height, std::int32_t hotSpotX = 0, std::int32_t hotSpotY = 0)
      : block_(kCollisionMaskHeaderSize + static_cast<std::size_t>(MaskRowBytes(width)) * height) {
    CollisionMask& m = header();
    m.bitsOffset = kCollisionMaskHeaderSize;
    m.width = width;
    m.height = height;
    m.rowBytes = MaskRowBytes(width);
    m.hotSpotX = hotSpotX;
    m.hotSpotY = hotSpotY;
  }
  CollisionMask& header() { return *reinterpret_cast<CollisionMask*>(block_.data()); }
  const CollisionMask& header() const { return *reinterpret_cast<const CollisionMask*>(block_.data()); }
  std::uint8_t* bits() { return block_.data() + kCollisionMaskHeaderSize; }
  const std::uint8_t* bits() const { return block_.data() + kCollisionMaskHeaderSize; }
  std::int32_t width() const { return header().width; }
  std::int32_t height() const { return header().height; }
  std::int32_t rowBytes() const { return header().rowBytes; }

  bool Get(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
    return (bits()[y * rowBytes() + x / 8] >> (x % 8)) & 1;
  }
  void Set(std::int32_t x, std::int32_t y, bool on = true) {
    std::uint8_t& byte = bits()[y * rowBytes() + x / 8];
    byte = on ? static_cast<std::uint8_t>(byte | (1 << (x % 8))) : static_cast<std::uint8_t>(byte & ~(1 << (x % 8)));
  }
  void Fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    for (std::int32_t j = y; j < y + h; ++j)
      for (std::int32_t i = x; i < x + w; ++i) Set(i, j);
  }

 private:
  std::vector<std::uint8_t> block_;
};

// A mask of random size with pixels set at random density: sparse, dense or
// one blob, so that both early hits and long misses occur.
inline TestMask RandomMask(std::mt19937& random, std::int32_t maxWidth, std::int32_t maxHeight) {
  const std::int32_t w = std::uniform_int_distribution<std::int32_t>(1, maxWidth)(random);
  const std::int32_t h = std::uniform_int_distribution<std::int32_t>(1, maxHeight)(random);
  TestMask mask(w, h, std::uniform_int_distribution<std::int32_t>(0, w - 1)(random),
                std::uniform_int_distribution<std::int32_t>(0, h - 1)(random));
  const int kind = std::uniform_int_distribution<int>(0, 2)(random);
  if (kind == 2) {
    const std::int32_t bw = std::uniform_int_distribution<std::int32_t>(1, w)(random);
    const std::int32_t bh = std::uniform_int_distribution<std::int32_t>(1, h)(random);
    mask.Fill(std::uniform_int_distribution<std::int32_t>(0, w - bw)(random),
              std::uniform_int_distribution<std::int32_t>(0, h - bh)(random), bw, bh);
    return mask;
  }
  std::bernoulli_distribution on(kind == 0 ? 0.03 : 0.5);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if (on(random)) mask.Set(x, y);
  return mask;
}

inline bool ReferenceOverlap(const TestMask& a, std::int64_t xA, std::int64_t yA, const TestMask& b, std::int64_t xB,
                             std::int64_t yB) {
  for (std::int32_t y = 0; y < a.height(); ++y)
    for (std::int32_t x = 0; x < a.width(); ++x)
      if (a.Get(x, y) && b.Get(x + xA - xB, y + yA - yB)) return true;
  return false;
}

inline bool ReferenceRect(const TestMask& m, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  for (std::int64_t j = y; j < y + h; ++j)
    for (std::int64_t i = x; i < x + w; ++i)
      if (m.Get(i, j)) return true;
  return false;
}

inline bool ReferenceScaled(const TestMask& a, std::int64_t xA, std::int64_t yA, const TestMask& b, std::int64_t xB,
                            std::int64_t yB, float sx, float sy) {
  if (sx == 0 || sy == 0) return false;
  const std::int64_t columns = static_cast<std::int64_t>(b.width() * double{sx});
  const std::int64_t rows = static_cast<std::int64_t>(b.height() * double{sy});
  for (std::int32_t y = 0; y < a.height(); ++y) {
    for (std::int32_t x = 0; x < a.width(); ++x) {
      const std::int64_t u = x + xA - xB;
      const std::int64_t v = y + yA - yB;
      if (!a.Get(x, y) || u < 0 || v < 0 || u >= columns || v >= rows) continue;
      if (b.Get(static_cast<std::int64_t>(u / double{sx}), static_cast<std::int64_t>(v / double{sy}))) return true;
    }
  }
  return false;
}

// The second shape: a mask (solid = its bits) or, with `solid`, its whole
// width x height; its hot spot at (xB, yB), scaled, then turned.
struct Turned {
  const TestMask* shape;
  bool solid;
  std::int32_t xB, yB, hotX, hotY, width, height;
  double sx, sy, angle;
  std::int32_t bottomRows;
};

// The rows and columns of the first mask (at xA, yA) that the turned tests
// walk: the overlap bounds of its rectangle and the turned shape's, the
// shape's hot spot and size scaled; none when they are apart.
struct Walked {
  std::int64_t left, top, right, bottom;  // right and bottom exclusive
};

inline Walked ReferenceBounds(const TestMask& a, std::int32_t xA, std::int32_t yA, const Turned& t) {
  const TransformedRect first{0, 0, 0, 0, static_cast<double>(a.width()), static_cast<double>(a.height()), 0};
  const TransformedRect shape{static_cast<double>(std::int64_t{t.xB} - xA), static_cast<double>(std::int64_t{t.yB} - yA),
                              t.hotX * t.sx, t.hotY * t.sy, t.width * t.sx, t.height * t.sy, t.angle};
  RECT bounds{};
  if (!IntersectRotatedRectWithRect(&bounds, nullptr, &first, &shape)) return {0, 0, 0, 0};
  return {std::max<std::int64_t>(bounds.left, 0), std::max<std::int64_t>(bounds.top, 0),
          std::min<std::int64_t>(bounds.right, a.width()), std::min<std::int64_t>(bounds.bottom, a.height())};
}

inline bool ReferenceTurned(const TestMask& a, std::int32_t xA, std::int32_t yA, const Turned& t) {
  if (t.sx == 0 || t.sy == 0) return false;
  const double radians = t.angle * 3.141592653589 / 180;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double px = static_cast<double>(std::int64_t{t.xB} - xA);
  const double py = static_cast<double>(std::int64_t{t.yB} - yA);
  const Walked walked = ReferenceBounds(a, xA, yA, t);
  std::int64_t firstRow = walked.top;
  if (t.bottomRows > 0) {
    // The lowest corner, far edges on the last pixels of the scaled shape.
    const double hx = t.hotX * t.sx, hy = t.hotY * t.sy;
    const double fx = t.width * t.sx - 1 - hx, fy = t.height * t.sy - 1 - hy;
    double lowest = -HUGE_VAL;
    const double corners[4][2] = {{-hx, -hy}, {fx, -hy}, {fx, fy}, {-hx, fy}};
    for (const auto& corner : corners) lowest = std::max(lowest, py + (corner[0] * -s + corner[1] * c));
    firstRow = std::max(firstRow, static_cast<std::int64_t>(lowest) - t.bottomRows + 1);
  }
  for (std::int64_t y = firstRow; y < walked.bottom; ++y) {
    for (std::int64_t x = walked.left; x < walked.right; ++x) {
      if (!a.Get(x, y)) continue;
      const double u = static_cast<double>(x) - px;
      const double v = static_cast<double>(y) - py;
      const std::int64_t bx = t.hotX + static_cast<std::int64_t>((u * c - v * s) / t.sx);
      const std::int64_t by = t.hotY + static_cast<std::int64_t>((u * s + v * c) / t.sy);
      if (bx < 0 || by < 0 || bx >= t.width || by >= t.height) continue;
      if (t.solid || t.shape->Get(bx, by)) return true;
    }
  }
  return false;
}

// Whether a point (dx, dy) from a transformed mask's position lies on a set
// pixel: turned back by the angle, divided by the scales, truncated, then
// moved by the hot spot.
inline bool ReferencePointOnMask(const TestMask& m, float sx, float sy, float angle, std::int64_t dx,
                                 std::int64_t dy) {
  if (sx == 0 || sy == 0) return false;
  const double radians = angle * 3.141592653589 / 180;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double u = (static_cast<double>(dx) * c - static_cast<double>(dy) * s) / sx;
  const double v = (static_cast<double>(dx) * s + static_cast<double>(dy) * c) / sy;
  return m.Get(m.header().hotSpotX + static_cast<std::int64_t>(u), m.header().hotSpotY + static_cast<std::int64_t>(v));
}

// Whether any pixel of the rectangle (a zero size counting as one pixel)
// lies on a set pixel of the mask placed at (x, y).
inline bool ReferenceRectOnMask(const TestMask& m, const RECT& r, std::int32_t x, std::int32_t y, float sx, float sy,
                                float angle) {
  const std::int64_t right = std::max<std::int64_t>(r.right, r.left + 1);
  const std::int64_t bottom = std::max<std::int64_t>(r.bottom, r.top + 1);
  if (r.right < r.left || r.bottom < r.top) return false;
  for (std::int64_t py = r.top; py < bottom; ++py)
    for (std::int64_t px = r.left; px < right; ++px)
      if (ReferencePointOnMask(m, sx, sy, angle, px - x, py - y)) return true;
  return false;
}

}  // namespace qvx::test
