// What a handle reads straight from its implementation's fields, and its
// origin.
#include "qvx/dib.h"
#include "qvx/surface_handle.h"

// Reports size, depth, row step and alpha from fields of the held implementation, and keeps the
// origin in the handle itself. An empty handle points at the shared empty surface, so the reads
// need no null test; IsValid tells the two cases apart. Changes to the origin are passed on to the
// implementation when it uses a DC origin, so that both stay equal.
std::int32_t cSurfaceHandle::GetWidth() const { return implementation->width; }

std::int32_t cSurfaceHandle::GetHeight() const { return implementation->height; }

std::int32_t cSurfaceHandle::GetDepth() const { return implementation->depth; }

std::int32_t cSurfaceHandle::GetPitch() const { return implementation->rowStep; }

// All three pointers must be valid, because they are written even when the handle is empty; the
// result alone tells whether the numbers belong to a real surface.
qvx::Bool32 cSurfaceHandle::GetInfo(std::int32_t* width, std::int32_t* height, std::int32_t* depth) const {
  *width = implementation->width;
  *height = implementation->height;
  *depth = implementation->depth;
  return IsValid();
}

// Goes by depth alone: 8 gives true and 16 false, whether or not a palette has been set.
qvx::Bool32 cSurfaceHandle::UsesPalette() const { return implementation->depth < 9; }

qvx::Bool32 cSurfaceHandle::HasAlphaChannel() const { return implementation->alpha != nullptr; }

std::uint8_t* cSurfaceHandle::GetAlphaBuffer() const { return implementation->alpha; }

std::int32_t cSurfaceHandle::GetAlphaPitch() const { return implementation->alphaRowStep; }

void cSurfaceHandle::GetOrigin(std::int32_t* x, std::int32_t* y) const {
  *x = originX;
  *y = originY;
}

void cSurfaceHandle::GetOriginPoint(POINT* origin) const {
  origin->x = originX;
  origin->y = originY;
}

std::uint32_t cSurfaceHandle::GetDibSize() const {
  // An empty handle has no DIB to hold.
  if (!IsValid()) return 0;
  return ::GetDibSize(implementation->width, implementation->height, implementation->depth);
}

void cSurfaceHandle::SetOrigin(std::int32_t x, std::int32_t y) {
  if (implementation->UsesDCOrigin()) implementation->SetDCOrigin(x, y);
  originX = x;
  originY = y;
}

void cSurfaceHandle::SetOriginPoint(POINT origin) { SetOrigin(origin.x, origin.y); }

// The handle's origin moves in either case; the result only says whether the DC origin moved with
// it. From (10, 5), a move by (-3, 2) gives (7, 7).
qvx::Bool32 cSurfaceHandle::MoveOrigin(std::int32_t dx, std::int32_t dy) {
  originX += dx;
  originY += dy;
  if (!implementation->UsesDCOrigin()) return 0;
  implementation->SetDCOrigin(originX, originY);
  return 1;
}
