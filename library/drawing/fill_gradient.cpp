// The two-colour gradient fill. Colours run in bands: as many as the
// largest channel difference (at least one), the running colour kept in
// doubles, stepped by one increment a band and truncated for painting.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "drawing/drawing_geometry.h"
#include "drawing/fill_support.h"
#include "drawing/surface_dc.h"
#include "qvx/surface_handle.h"

QVX_EXPORT_VTABLE(CFillDir_vtable, 8CFillDir);

namespace {

using qvx::lib::Bounds;

class GradientBands {
 public:
  GradientBands(COLORREF32 from, COLORREF32 to) {
    for (int c = 0; c < 3; ++c) {
      value_[c] = qvx::ColourChannel(from, 8 * c);
      count_ = std::max(count_, std::abs(static_cast<int>(qvx::ColourChannel(to, 8 * c) - value_[c])));
    }
    for (int c = 0; c < 3; ++c) step_[c] = (qvx::ColourChannel(to, 8 * c) - value_[c]) / count_;
  }

  int Count() const { return count_; }
  void Advance() {
    for (int c = 0; c < 3; ++c) value_[c] += step_[c];
  }
  void AdvanceBy(double steps) {
    for (int c = 0; c < 3; ++c) value_[c] += steps * step_[c];
  }

  // The band's colour: each channel truncated, and kept within 0..255 when
  // an origin far from the gradient pushed it out. With the avoid-black
  // flag a colour of channels all 7 or less gets one channel of 8: blue or
  // green when strictly larger than both others, else red.
  COLORREF32 Colour(bool avoidBlack) const {
    int channel[3];
    for (int c = 0; c < 3; ++c) channel[c] = static_cast<int>(std::clamp(value_[c], 0.0, 255.0));
    const auto [red, green, blue] = channel;
    if (avoidBlack && red <= 7 && green <= 7 && blue <= 7) {
      if (blue > red && blue > green) {
        channel[2] = 8;
      } else if (green > red && green > blue) {
        channel[1] = 8;
      } else {
        channel[0] = 8;
      }
    }
    return static_cast<COLORREF32>(channel[0] | channel[1] << 8 | channel[2] << 16);
  }

 private:
  double value_[3] = {};
  double step_[3] = {};
  int count_ = 1;
};

// A band of the gradient's axis [from, to) across the other axis [across, acrossEnd).
Bounds Band(bool vertical, std::int64_t from, std::int64_t to, std::int64_t across, std::int64_t acrossEnd) {
  return vertical ? Bounds{across, from, acrossEnd, to} : Bounds{from, across, to, acrossEnd};
}

std::int64_t Truncated(double value) { return static_cast<std::int64_t>(value); }

// Display drivers draw the gradient themselves from its four corners.
bool FilledByDriver(const CFillDir& fill, cSurfaceHandle& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height) {
  const std::int32_t driver = target.GetDriver();
  if (driver != qvx::kDriverDirect3D9 && driver != qvx::kDriverDirect3D8) return false;
  // Top-left, top-right, bottom-right, bottom-left.
  const COLORREF32 c1 = fill.colour1;
  const COLORREF32 c2 = fill.colour2;
  const COLORREF32 corners[4] = {c1, fill.direction ? c1 : c2, c2, fill.direction ? c2 : c1};
  target.FillRectWithFillDriver(x, y, width, height, corners, 0);
  return true;
}

}  // namespace

CFillDir::CFillDir(COLORREF32 newColour1, COLORREF32 newColour2, std::int32_t newDirection, std::int32_t x,
                   std::int32_t y)
    : originX(x), originY(y), colour1(newColour1), colour2(newColour2), direction(newDirection) {
  AvoidBlackColor(&colour1);
  AvoidBlackColor(&colour2);
}

void* CFillDir::DeletingDestructor(std::uint32_t flags) { return qvx::lib::DestroyFill(this, flags); }

std::uint32_t CFillDir::SetOrigin(std::int32_t x, std::int32_t y) { return qvx::lib::ReplaceFillOrigin(*this, x, y); }

qvx::Bool32 CFillDir::FillRect(cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2, qvx::Bool32 avoidBlack) {
  const std::int32_t width = qvx::lib::ClampToInt32(std::int64_t{x2} - x1);
  const std::int32_t height = qvx::lib::ClampToInt32(std::int64_t{y2} - y1);
  if (FilledByDriver(*this, *target, x1, y1, width, height)) return 1;
  qvx::lib::SurfaceDC dc(*target);
  if (!dc) return 0;
  GradientBands bands(colour1, colour2);
  const bool vertical = direction != 0;
  const std::int64_t start = vertical ? y1 : x1;
  const double size = static_cast<double>(vertical ? height : width) / bands.Count();
  const std::int64_t across = vertical ? x1 : y1;
  const std::int64_t acrossEnd = vertical ? x2 : y2;
  for (int i = 0; i < bands.Count(); ++i) {
    const Bounds band = Band(vertical, start + Truncated(i * size), start + Truncated((i + 1) * size), across,
                             acrossEnd);
    dc.FillBand(band, bands.Colour(avoidBlack));
    bands.Advance();
  }
  return 1;
}

qvx::Bool32 CFillDir::FillSurface(cSurfaceHandle* target, std::int32_t width, std::int32_t height,
                                  qvx::Bool32 avoidBlack) {
  if (FilledByDriver(*this, *target, 0, 0, width, height)) return 1;
  qvx::lib::SurfaceDC dc(*target);
  if (!dc) return 0;
  const bool vertical = direction != 0;
  const std::int32_t length = vertical ? height : width;
  // A gradient spread over nothing shows nothing (and has no band size).
  if (length <= 0) return 1;
  GradientBands bands(colour1, colour2);
  const double size = static_cast<double>(length) / bands.Count();
  const double origin = vertical ? originY : originX;
  const std::int64_t acrossEnd = vertical ? target->GetWidth() : target->GetHeight();
  auto paint = [&](std::int64_t from, std::int64_t to) {
    dc.FillBand(Band(vertical, from, to, 0, acrossEnd), bands.Colour(avoidBlack));
  };

  // The origin falls inside a band: that band is cut at the top (or left)
  // and the colours start as many bands in as the origin is.
  const double offset = std::fmod(origin, size);
  bands.AdvanceBy(std::trunc(origin / size));
  double edge = size - offset;
  paint(0, Truncated(edge));
  bands.Advance();
  const std::int64_t further = Truncated((length - edge) / size) - 1;
  for (std::int64_t i = 0; i < further; ++i) {
    const std::int64_t previous = Truncated(edge);
    edge += size;
    paint(previous, Truncated(edge));
    bands.Advance();
  }
  if (Truncated(edge) != length) paint(Truncated(edge), length);
  return 1;
}

void CFillDir::SetColors(COLORREF32 newColour1, COLORREF32 newColour2) {
  colour1 = newColour1;
  colour2 = newColour2;
}

void CFillDir::SetDirection(std::int32_t newDirection) { direction = newDirection; }

CFillDir* CFillDir_Construct(CFillDir* self, COLORREF32 colour1, COLORREF32 colour2, std::int32_t direction,
                             std::int32_t originX, std::int32_t originY) {
  return new (self) CFillDir(colour1, colour2, direction, originX, originY);
}

CFillDir* CFillDir_CopyConstruct(CFillDir* self, const CFillDir* source) { return new (self) CFillDir(*source); }

void CFillDir_Destruct(CFillDir* self) { qvx::lib::DestructFill(self); }
