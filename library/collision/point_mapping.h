// How a point given relative to a transformed shape's position (where its
// hot spot lies) is found in the shape's own frame: turned back by the
// angle, then divided by the scales, then truncated toward zero. The point
// tests and the rectangle test map every pixel through this one routine, so
// that a rectangle of one pixel and a point there give one answer.
#pragma once

#include <cstdint>

#include "collision/transform_math.h"

namespace qvx::lib {

class PointMapping {
 public:
  PointMapping(float scaleX, float scaleY, float angle)
      : valid_(scaleX != 0 && scaleY != 0),
        turned_(angle != 0),
        scaled_(scaleX != 1 || scaleY != 1),
        turn_(turned_ ? Rotation::OfDegrees(angle) : Rotation{}),
        scaleX_(scaleX),
        scaleY_(scaleY) {}

  // A shape scaled to nothing on either axis holds no point.
  bool Valid() const { return valid_; }
  bool Turned() const { return turned_; }
  // Whether, unturned, consecutive offsets on the axis reach columns (or
  // rows) at most one apart, so that a run of them reaches a whole run.
  bool ColumnsDense() const { return !scaled_ || scaleX_ >= 1 || scaleX_ <= -1; }
  bool RowsDense() const { return !scaled_ || scaleY_ >= 1 || scaleY_ <= -1; }

  // The offset in the shape's frame, before truncation.
  double AlongX(double dx, double dy) const {
    const double u = turned_ ? turn_.BackX(dx, dy) : dx;
    return scaled_ ? u / scaleX_ : u;
  }
  double AlongY(double dx, double dy) const {
    const double v = turned_ ? turn_.BackY(dx, dy) : dy;
    return scaled_ ? v / scaleY_ : v;
  }

  struct Mapped {
    std::int64_t x;
    std::int64_t y;
  };
  Mapped Map(std::int64_t dx, std::int64_t dy) const {
    const auto u = static_cast<double>(dx);
    const auto v = static_cast<double>(dy);
    return {TruncateTowardZero(AlongX(u, v)), TruncateTowardZero(AlongY(u, v))};
  }
  // Unturned, each axis on its own (the other offset plays no part).
  std::int64_t Column(std::int64_t dx) const { return TruncateTowardZero(AlongX(static_cast<double>(dx), 0)); }
  std::int64_t Row(std::int64_t dy) const { return TruncateTowardZero(AlongY(0, static_cast<double>(dy))); }

  // Where an offset in the shape's frame lies from the position: scaled,
  // then turned forward.
  PlanePoint Unmap(double u, double v) const {
    const double x = scaled_ ? u * scaleX_ : u;
    const double y = scaled_ ? v * scaleY_ : v;
    return turned_ ? PlanePoint{turn_.ForwardX(x, y), turn_.ForwardY(x, y)} : PlanePoint{x, y};
  }

 private:
  bool valid_;
  bool turned_;
  bool scaled_;
  Rotation turn_;
  double scaleX_;
  double scaleY_;
};

}  // namespace qvx::lib
