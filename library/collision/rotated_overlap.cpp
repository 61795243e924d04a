// The overlap of two turned rectangles, worked in the first one's frame:
// the second's corners, its box, and when neither contains the other the
// outline of the common part (corners inside the other shape and the
// crossings of the edges). Callers use the answer to decide overlap and the
// bounds to limit their pixel loops.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "collision/transform_math.h"
#include "qvx/collision.h"

namespace {

using qvx::lib::LastPixelCorners;
using qvx::lib::Rotation;
using qvx::lib::TruncateTowardZero;
using Point = qvx::lib::PlanePoint;

struct Box {
  double left;
  double top;
  double right;
  double bottom;
};

LONG ToLong(double value) {
  const std::int64_t whole = TruncateTowardZero(value);
  return static_cast<LONG>(std::clamp<std::int64_t>(whole, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

// The outline points found so far; only the first kMaxOverlapPoints are
// reported, but the bounds take in every one.
class Outline {
 public:
  void Add(Point p) {
    if (count_ < static_cast<std::int32_t>(kept_.size())) kept_[count_] = p;
    ++count_;
    left_ = std::min(left_, p.x);
    top_ = std::min(top_, p.y);
    right_ = std::max(right_, p.x);
    bottom_ = std::max(bottom_, p.y);
  }
  std::int32_t Report(RECT* bounds, POINT* points) const {
    if (count_ == 0) return 0;
    if (bounds) *bounds = {ToLong(left_), ToLong(top_), ToLong(right_) + 1, ToLong(bottom_) + 1};
    const std::int32_t reported = std::min(count_, qvx::kMaxOverlapPoints);
    if (points) {
      for (std::int32_t i = 0; i < reported; ++i) points[i] = {ToLong(kept_[i].x), ToLong(kept_[i].y)};
    }
    return reported;
  }

 private:
  std::array<Point, qvx::kMaxOverlapPoints> kept_{};
  std::int32_t count_ = 0;
  double left_ = std::numeric_limits<double>::infinity();
  double top_ = std::numeric_limits<double>::infinity();
  double right_ = -std::numeric_limits<double>::infinity();
  double bottom_ = -std::numeric_limits<double>::infinity();
};

std::int32_t ReportBox(RECT* bounds, POINT* points, const RECT& box) {
  if (bounds) *bounds = box;
  if (points) {
    points[0] = {box.left, box.top};
    points[1] = {box.right, box.top};
    points[2] = {box.right, box.bottom};
    points[3] = {box.left, box.bottom};
  }
  return 4;
}

bool Inside(const Box& box, Point p) {
  return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// Where the segment p-q crosses the line at `position` on one axis (x when
// vertical), if it does and the crossing lies within [low, high] on the
// other axis.
void AddCrossing(Outline& outline, Point p, Point q, double position, double low, double high, bool vertical) {
  const double from = vertical ? p.x : p.y;
  const double to = vertical ? q.x : q.y;
  if (from == to || (from - position) * (to - position) > 0) return;
  const double t = (position - from) / (to - from);
  const double other = vertical ? p.y + t * (q.y - p.y) : p.x + t * (q.x - p.x);
  if (other < low || other > high) return;
  outline.Add(vertical ? Point{position, other} : Point{other, position});
}

// A's rectangle in its own frame and B placed there at (x, y), turned by
// `angle` relative to A.
std::int32_t IntersectInFrame(RECT* bounds, POINT* points, const Box& a, double x, double y,
                              const TransformedRect& b, double angle) {
  if (!(b.width > 0 && b.height > 0 && a.right > a.left && a.bottom > a.top)) return 0;
  const Rotation turn = Rotation::OfDegrees(angle);
  const std::array<Point, 4> corners = LastPixelCorners(x, y, b.hotSpotX, b.hotSpotY, b.width, b.height, turn);
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Point& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  const RECT box{ToLong(minX), ToLong(minY), ToLong(maxX) + 1, ToLong(maxY) + 1};
  if (box.right <= a.left || box.left >= a.right || box.bottom <= a.top || box.top >= a.bottom) return 0;
  if (box.left >= a.left && box.right <= a.right && box.top >= a.top && box.bottom <= a.bottom) {
    return ReportBox(bounds, points, box);
  }
  if (angle == 0) {
    // A's sides widened to whole pixels, so that a box that meets A keeps a
    // common part.
    return ReportBox(bounds, points,
                     {std::max(box.left, ToLong(std::floor(a.left))), std::max(box.top, ToLong(std::floor(a.top))),
                      std::min(box.right, ToLong(std::ceil(a.right))),
                      std::min(box.bottom, ToLong(std::ceil(a.bottom)))});
  }
  Outline outline;
  for (const Point& c : corners) {
    if (Inside(a, c)) outline.Add(c);
  }
  const Box shapeB{-b.hotSpotX, -b.hotSpotY, b.width - 1 - b.hotSpotX, b.height - 1 - b.hotSpotY};
  for (const Point c : {Point{a.left, a.top}, Point{a.right, a.top}, Point{a.right, a.bottom}, Point{a.left, a.bottom}}) {
    const double u = c.x - x;
    const double v = c.y - y;
    if (Inside(shapeB, {turn.BackX(u, v), turn.BackY(u, v)})) outline.Add(c);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const Point p = corners[i];
    const Point q = corners[(i + 1) % 4];
    AddCrossing(outline, p, q, a.left, a.top, a.bottom, true);
    AddCrossing(outline, p, q, a.right, a.top, a.bottom, true);
    AddCrossing(outline, p, q, a.top, a.left, a.right, false);
    AddCrossing(outline, p, q, a.bottom, a.left, a.right, false);
  }
  return outline.Report(bounds, points);
}

Box RectOf(const TransformedRect& r) {
  return {-r.hotSpotX, -r.hotSpotY, r.width - r.hotSpotX, r.height - r.hotSpotY};
}

}  // namespace

std::int32_t IntersectRotatedRectWithRect(RECT* bounds, POINT* points, const TransformedRect* a,
                                          const TransformedRect* b) {
  if (!a || !b) return 0;
  return IntersectInFrame(bounds, points, RectOf(*a), b->x - a->x, b->y - a->y, *b, b->angle);
}

std::int32_t IntersectRotatedRects(RECT* bounds, POINT* points, const TransformedRect* a, const TransformedRect* b) {
  if (!a || !b) return 0;
  const Rotation turnA = Rotation::OfDegrees(a->angle);
  const double u = b->x - a->x;
  const double v = b->y - a->y;
  return IntersectInFrame(bounds, points, RectOf(*a), turnA.BackX(u, v), turnA.BackY(u, v), *b,
                          b->angle - a->angle);
}
