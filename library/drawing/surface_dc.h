// A surface's device context for drawing in handle coordinates: taken from
// the handle and given back when the object goes. Surfaces whose device
// context keeps the handle's origin as its window origin (every built-in
// surface that has one) take handle coordinates as they are; others get
// surface coordinates.
#pragma once

#include <windows.h>

#include <cstdint>

#include "drawing/drawing_geometry.h"
#include "qvx/errors.h"
#include "qvx/surface_handle.h"

namespace qvx::lib {

class SurfaceDC {
 public:
  explicit SurfaceDC(cSurfaceHandle& handle);
  SurfaceDC(const SurfaceDC&) = delete;
  SurfaceDC& operator=(const SurfaceDC&) = delete;
  ~SurfaceDC();

  explicit operator bool() const { return dc_ != nullptr; }
  HDC Get() const { return dc_; }

  // A point of the handle in the device context, kept within the range of
  // coordinates GDI draws.
  POINT ToDevice(std::int64_t x, std::int64_t y) const;
  // Fills a rectangle of handle coordinates with a solid brush; nothing
  // when it is empty.
  void FillBand(const Bounds& band, COLORREF32 colour);

 private:
  cSurfaceHandle& handle_;
  HDC dc_;
  std::int64_t shiftX_ = 0;
  std::int64_t shiftY_ = 0;
};

// The surface clip applied to the device context for one drawing: the
// handle's ApplyClipToDC on construction, RestoreDCClip on destruction.
// Declared after the SurfaceDC, it goes before the device context does.
class AppliedClip {
 public:
  AppliedClip(const cSurfaceHandle& handle, HDC dc) : handle_(handle), dc_(dc), saved_(handle.ApplyClipToDC(dc)) {}
  AppliedClip(const AppliedClip&) = delete;
  AppliedClip& operator=(const AppliedClip&) = delete;
  ~AppliedClip() { handle_.RestoreDCClip(dc_, saved_); }

 private:
  const cSurfaceHandle& handle_;
  HDC dc_;
  HRGN saved_;
};

// Runs draw(dc) on the handle's device context with the surface clip
// applied: the result of draw, or false with SurfaceErrorInvalid when the
// surface has no device context.
template <typename Draw>
Bool32 DrawThroughDC(cSurfaceHandle& handle, Draw&& draw) {
  SurfaceDC dc(handle);
  if (!dc) {
    handle.lastError = SurfaceErrorInvalid;
    return 0;
  }
  const AppliedClip clip(handle, dc.Get());
  return draw(dc) ? 1 : 0;
}

}  // namespace qvx::lib
