// Rotation through handles: quarter turns go to Rotate90, a half turn is a
// copy mirrored both ways, and any other angle goes to Rotate. The RotateBy
// helpers also make the destination at the rotated size first.
#include <cmath>
#include <utility>

#include "qvx/errors.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"
#include "surfaces/handle/surface_handle_ownership.h"

namespace {

constexpr std::int32_t kCounterClockwise = 0;
constexpr std::int32_t kClockwise = 1;

// An angle in [0, 360).
std::int32_t Reduced(std::int32_t angle) {
  const std::int32_t remainder = angle % 360;
  return remainder < 0 ? remainder + 360 : remainder;
}

double Reduced(double angle) {
  const double remainder = std::fmod(angle, 360.0);
  return remainder < 0 ? remainder + 360.0 : remainder;
}

bool IsQuarterTurn(double angle) { return angle == 90.0 || angle == 270.0; }

// The rotation of `source` by a reduced angle into `dest`.
qvx::Bool32 RotateReduced(cSurfaceHandle& source, cSurfaceHandle& dest, double angle, qvx::Bool32 antialias,
                          COLORREF32 fillColor, qvx::Bool32 transparencyAware) {
  cSurfaceImplementation* image = source.implementation;
  if (angle == 90.0) return image->Rotate90(dest.implementation, kCounterClockwise);
  if (angle == 270.0) return image->Rotate90(dest.implementation, kClockwise);
  if (angle == 180.0) {
    const qvx::Bool32 copied = source.CopyTo(dest);
    dest.ReverseX();
    dest.ReverseY();
    return copied;
  }
  return image->Rotate(dest.implementation, static_cast<float>(angle), antialias, fillColor, transparencyAware);
}

// Makes the destination at the rotated size from `source` as prototype and
// rotates into it. The new surface is made in a handle of its own and only
// then replaces the destination's, so rotating a handle into itself keeps
// the image it reads.
qvx::Bool32 RotateIntoNew(cSurfaceHandle& source, cSurfaceHandle* destination, double angle,
                          qvx::Bool32 antialias, COLORREF32 fillColor) {
  if (!destination) return 0;
  std::int32_t width = source.GetWidth();
  std::int32_t height = source.GetHeight();
  const bool general = !IsQuarterTurn(angle) && angle != 180.0;
  if (general) {
    source.GetRotatedSize(&width, &height, static_cast<float>(angle));
    if (width <= 0 || height <= 0) return 0;
  } else if (IsQuarterTurn(angle)) {
    std::swap(width, height);
  }
  cSurfaceHandle rotated;
  rotated.originX = destination->originX;
  rotated.originY = destination->originY;
  if (!rotated.Create(width, height, &source)) {
    qvx::lib::EmptyHandle(*destination);
    destination->lastError = qvx::LibErrorNoMemory;
    return 0;
  }
  if (general) rotated.Fill(fillColor);
  const qvx::Bool32 done = RotateReduced(source, rotated, angle, antialias, fillColor, 1);
  qvx::lib::ReplaceImplementation(*destination, rotated.implementation);
  rotated.implementation = qvx::lib::SharedErrorSurface();
  destination->lastError = 0;
  return done;
}

}  // namespace

qvx::Bool32 cSurfaceHandle::RotateQuarter(cSurfaceHandle& dest, std::int32_t angle, qvx::Bool32 antialias,
                                          COLORREF32 fillColor, qvx::Bool32 transparencyAware) {
  return RotateReduced(*this, dest, Reduced(angle), antialias, fillColor, transparencyAware);
}

qvx::Bool32 cSurfaceHandle::Rotate(cSurfaceHandle& dest, double angle, qvx::Bool32 antialias, COLORREF32 fillColor,
                                   qvx::Bool32 transparencyAware) {
  return RotateReduced(*this, dest, Reduced(angle), antialias, fillColor, transparencyAware);
}

qvx::Bool32 cSurfaceHandle::RotateByInt(const RotateByIntArguments* arguments) {
  if (!arguments) return 0;
  return RotateIntoNew(*this, arguments->destination, Reduced(arguments->angle), arguments->antialias,
                       arguments->fillColor);
}

qvx::Bool32 cSurfaceHandle::RotateByDouble(const RotateByDoubleArguments* arguments) {
  if (!arguments) return 0;
  return RotateIntoNew(*this, arguments->destination, Reduced(arguments->angle), arguments->antialias,
                       arguments->fillColor);
}

void cSurfaceHandle::GetRotatedSize(std::int32_t* width, std::int32_t* height, float angle) const {
  const double reduced = Reduced(static_cast<double>(angle));
  if (IsQuarterTurn(reduced)) {
    std::swap(*width, *height);
    return;
  }
  // A half turn, or none, keeps the size.
  if (reduced == 180.0 || reduced == 0.0) return;
  RECT rect{0, 0, *width, *height};
  ComputeRotatedRect(&rect, nullptr, nullptr, angle);
  *width = rect.right;
  *height = rect.bottom;
}
