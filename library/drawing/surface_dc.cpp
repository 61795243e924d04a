/*
 * Maps handle coordinates to device coordinates through a shift fixed at construction; moving the
 * handle's origin later does not change it.
 */
#include "drawing/surface_dc.h"

#include "surfaces/gdi/gdi_helpers.h"

namespace qvx::lib {

SurfaceDC::SurfaceDC(cSurfaceHandle& handle) : handle_(handle), dc_(handle.GetDC()) {
  // With an origin of 10, handle x 12 becomes device x 2. Otherwise the shift stays 0.
  if (dc_ && !handle.implementation->UsesDCOrigin()) {
    shiftX_ = -std::int64_t{handle.originX};
    shiftY_ = -std::int64_t{handle.originY};
  }
}

SurfaceDC::~SurfaceDC() {
  if (dc_) handle_.ReleaseDC(dc_);
}

POINT SurfaceDC::ToDevice(std::int64_t x, std::int64_t y) const {
  return POINT{GdiCoordinate(x + shiftX_), GdiCoordinate(y + shiftY_)};
}

void SurfaceDC::FillBand(const Bounds& band, COLORREF32 colour) {
  if (band.Empty()) return;
  const POINT from = ToDevice(band.left, band.top);
  const POINT to = ToDevice(band.right, band.bottom);
  FillRectSolidBrush(dc_, RECT{from.x, from.y, to.x, to.y}, colour);
}

}  // namespace qvx::lib
