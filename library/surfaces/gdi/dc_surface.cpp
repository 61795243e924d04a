/*
 * Copies between device contexts with GDI on behalf of a surface that holds only a handle. As a
 * source, Blit and Stretch ask the destination which way to go: one that is not a screen DC pulls
 * the pixels itself through CopyFromDC or StretchFromDC, while a screen DC is borrowed with GetDC,
 * drawn on and given back. Copies made here are plain SRCCOPY; the mode, ink, parameter and flags
 * arguments are ignored. The origin set by SetDCOrigin lives both in the fields and in the
 * context, and the direct paths add it back.
 */
#include "surfaces/gdi/dc_surface.h"

#include <new>

cDCSurface::cDCSurface(HDC dc, HWND window, bool owned) : dc_(dc), window_(window), owned_(owned ? 1 : 0) {
  routines = nullptr;
}

cDCSurface::~cDCSurface() { ReleaseOwnedDC(); }

// Clearing owned_ makes a second call harmless. dc_ keeps its old value, so a caller that goes on
// using the surface must overwrite it, as SetDC does.
void cDCSurface::ReleaseOwnedDC() {
  if (owned_ && dc_) ::ReleaseDC(window_, dc_);
  owned_ = 0;
}

void cDCSurface::SetDC(HDC dc) {
  ReleaseOwnedDC();
  dc_ = dc;
}

// Bit 0 of `flags` asks for the memory to be freed as well, which requires an object made with
// operator new; without it the object is only destroyed in place. After a free the returned
// pointer is a mere address.
void* cDCSurface::DeletingDestructor(std::uint32_t flags) {
  this->~cDCSurface();
  if (flags & 1) ::operator delete(static_cast<void*>(this));
  return this;
}

cSurfaceImplementation* cDCSurface::CreateSimilar(std::int32_t, std::int32_t) { return nullptr; }

std::int32_t cDCSurface::GetKind() { return qvx::kKindDeviceContext; }

// The fields are set even without a context, so GetDCOrigin still answers the last origin given.
void cDCSurface::SetDCOrigin(std::int32_t x, std::int32_t y) {
  originX_ = x;
  originY_ = y;
  if (dc_) ::SetWindowOrgEx(dc_, x, y, nullptr);
}

std::uint32_t cDCSurface::GetDCOrigin() { return qvx::lib::PackDCOrigin(originX_, originY_); }

HDC cDCSurface::GetDC() { return dc_; }

void cDCSurface::GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* outWidth, std::int32_t* outHeight) {
  RECT box{};
  const int region = dc_ ? ::GetClipBox(dc_, &box) : ERROR;
  // GDI answers edges, callers want sizes: a box from 10 to 110 gives width 100. Any other result,
  // a null context included, gives a box of 0x7FFF by 0x7FFF at zero.
  if (region == SIMPLEREGION || region == COMPLEXREGION) {
    *x = box.left;
    *y = box.top;
    *outWidth = box.right - box.left;
    *outHeight = box.bottom - box.top;
  } else {
    *x = 0;
    *y = 0;
    *outWidth = 0x7FFF;
    *outHeight = 0x7FFF;
  }
}

void cDCSurface::SetClipRect(std::int32_t x, std::int32_t y, std::int32_t clipWidth, std::int32_t clipHeight) {
  // Intersects with the clip already in the context, so repeated calls only narrow it: 0..100
  // followed by 50..200 leaves 50..100.
  if (dc_) ::IntersectClipRect(dc_, x, y, x + clipWidth, y + clipHeight);
}

void cDCSurface::SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) {
  if (dc_) ::SetPixel(dc_, x, y, index);
}

void cDCSurface::SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) {
  if (dc_) ::SetPixel(dc_, x, y, colour);
}

qvx::Bool32 cDCSurface::CopyFromDC(std::int32_t x, std::int32_t y, HDC source, std::int32_t sourceX,
                                   std::int32_t sourceY, std::int32_t copyWidth, std::int32_t copyHeight,
                                   std::int32_t, std::int32_t, qvx::Word) {
  if (!dc_ || !source) return 0;
  return ::BitBlt(dc_, x, y, copyWidth, copyHeight, source, sourceX, sourceY, SRCCOPY) ? 1 : 0;
}

qvx::Bool32 cDCSurface::Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                             std::int32_t sourceX, std::int32_t sourceY, std::int32_t copyWidth,
                             std::int32_t copyHeight, std::int32_t, std::int32_t, qvx::Word, std::uint32_t) {
  if (!dest) return 0;
  if (!dest->IsScreenDC()) return dest->CopyFromDC(destX, destY, dc_, sourceX, sourceY, copyWidth, copyHeight, 0, 0, 0);
  HDC target = dest->GetDC();
  if (!target) return 0;
  const POINT at = qvx::lib::DCDestinationPoint(dest, destX, destY);
  // Adding the origin cancels the window origin in dc_: with origin (10, 20), source point (5, 5)
  // becomes logical (15, 25), which GDI maps back to (5, 5) when the viewport origin is zero.
  const BOOL done = dc_ && ::BitBlt(target, at.x, at.y, copyWidth, copyHeight, dc_, sourceX + originX_,
                                    sourceY + originY_, SRCCOPY);
  // Runs after a failed copy too, so the borrowed context is given back whenever GetDC supplied
  // one.
  dest->ReleaseDC(target);
  return done ? 1 : 0;
}

qvx::Bool32 cDCSurface::StretchFromDC(std::int32_t destX, std::int32_t destY, std::int32_t destWidth,
                                      std::int32_t destHeight, HDC source, std::int32_t sourceX, std::int32_t sourceY,
                                      std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t,
                                      std::int32_t, qvx::Word) {
  if (!dc_ || !source) return 0;
  return ::StretchBlt(dc_, destX, destY, destWidth, destHeight, source, sourceX, sourceY, sourceWidth, sourceHeight,
                      SRCCOPY)
             ? 1
             : 0;
}

qvx::Bool32 cDCSurface::Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX,
                                std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                std::int32_t, std::int32_t, qvx::Word, std::uint32_t) {
  if (!dest) return 0;
  // The same two ways as in Blit, with separate source and destination sizes.
  if (!dest->IsScreenDC()) {
    return dest->StretchFromDC(destX, destY, destWidth, destHeight, dc_, sourceX, sourceY, sourceWidth, sourceHeight,
                               0, 0, 0);
  }
  HDC target = dest->GetDC();
  if (!target) return 0;
  const POINT at = qvx::lib::DCDestinationPoint(dest, destX, destY);
  // Only the two corner points are moved by origins; the sizes pass unchanged.
  const BOOL done = dc_ && ::StretchBlt(target, at.x, at.y, destWidth, destHeight, dc_, sourceX + originX_,
                                        sourceY + originY_, sourceWidth, sourceHeight, SRCCOPY);
  dest->ReleaseDC(target);
  return done ? 1 : 0;
}

namespace qvx::lib {

// With a destination origin of (10, 20), (5, 5) becomes (15, 25). `dest` must not be null.
POINT DCDestinationPoint(cSurfaceImplementation* dest, std::int32_t x, std::int32_t y) {
  if (!dest->UsesDCOrigin()) return POINT{x, y};
  const POINT origin = UnpackDCOrigin(dest->GetDCOrigin());
  return POINT{x + origin.x, y + origin.y};
}

// On null nothing took over `dc`, so a caller passing `owned` still has to release it.
cSurfaceImplementation* CreateDeviceContextSurface(HDC dc, HWND window, bool owned) {
  return new (std::nothrow) cDCSurface(dc, window, owned);
}

}  // namespace qvx::lib
