// The base operations whose whole behaviour is the base class's own, and the
// one-line accessors exported beside them.
#include "qvx/surface_implementation.h"

// The base has nothing to acquire, so locking succeeds exactly when a pixel block exists.
// InitFromPrototype leaves allocation null, and a surface fresh from it answers 0 here.
qvx::Bool32 cSurfaceImplementation::Lock() { return allocation != nullptr; }

// Edges are turned into a position and a size: clipLeft 10 and clipRight 50 give x 10 and width
// 40. All four pointers are written unchecked.
void cSurfaceImplementation::GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* outWidth,
                                         std::int32_t* outHeight) {
  *x = clipLeft;
  *y = clipTop;
  *outWidth = clipRight - clipLeft;
  *outHeight = clipBottom - clipTop;
}

// Through the table, so that a class with its own clipping sees the call.
void cSurfaceImplementation::ClearClipRect() { SetClipRect(0, 0, width, height); }

// No reference is added, so a caller that keeps the pointer beyond the next palette change must
// take its own.
SharedPalette* cSurfaceImplementation::GetPalette() { return palette; }

COLORREF32 cSurfaceImplementation::GetTransparentColor() { return transparentColor; }

std::uint32_t cSurfaceImplementation::GetTransparentValue() { return transparentValue; }

// The destination does the work: the call is turned round, with this surface passed as the source.
std::int32_t cSurfaceImplementation::BlitEx(cSurfaceImplementation* dest, float x, float y, qvx::Word value1,
                                            qvx::Word value2, std::int32_t sourceX, std::int32_t sourceY,
                                            qvx::Word value5, qvx::Word value6, qvx::Word value7, qvx::Word value8,
                                            qvx::Word value9, qvx::Word value10, qvx::Word value11,
                                            qvx::Word value12) {
  if (!dest) return 0;
  return dest->BlitExFrom(this, x, y, value1, value2, sourceX, sourceY, value5, value6, value7, value8, value9,
                          value10, value11, value12);
}

std::int32_t cSurfaceImplementation::GetAlphaRowStep() const { return alphaRowStep; }

// This can be negative, since InitFromPrototype negates the pitch for orientation -1.
std::int32_t cSurfaceImplementation::GetRowStep() const { return rowStep; }

qvx::Bool32 cSurfaceImplementation::HasAlphaPlane() const { return alpha != nullptr; }

std::uint8_t* cSurfaceImplementation::GetAlphaPlane() const { return alpha; }

// The result of Lock is not passed on; the caller gets the pixels pointer as it stands.
std::uint8_t* cSurfaceImplementation::LockPixels() {
  Lock();
  return pixels;
}

void cSurfaceImplementation::UnlockPixels(qvx::Word) { Unlock(); }
