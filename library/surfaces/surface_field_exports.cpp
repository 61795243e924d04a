// One-line member functions that the library exports and nothing in the
// system calls; they serve the surface base's fields.
#include <cstring>

#include "qvx/surface_implementation.h"

extern "C" {

QVX_THISCALL std::int32_t cSurfaceImplementation_ReadWidth(const cSurfaceImplementation* self) { return self->width; }

QVX_THISCALL std::int32_t cSurfaceImplementation_ReadHeight(const cSurfaceImplementation* self) {
  return self->height;
}

QVX_THISCALL void cSurfaceImplementation_WriteWidth(cSurfaceImplementation* self, std::int32_t value) {
  self->width = value;
}

// The object's first word: its table pointer.
QVX_THISCALL qvx::Word cSurfaceImplementation_ReadFirstWord(const cSurfaceImplementation* self) {
  qvx::Word first;
  std::memcpy(&first, static_cast<const void*>(self), sizeof first);
  return first;
}

QVX_THISCALL std::uint32_t cSurfaceImplementation_ReadLimit(const cSurfaceImplementation*) { return 0x1FFFFFFF; }

QVX_THISCALL std::int32_t cSurfaceImplementation_ReadClipWidth(const cSurfaceImplementation* self) {
  return self->clipRight - self->clipLeft;
}

}  // extern "C"
