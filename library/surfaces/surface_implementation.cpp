// Construction and destruction of the surface base, and its exported table.
#include "qvx/surface_implementation.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "qvx/memory.h"
#include "palettes/palette_references.h"
#include "surfaces/factory/processor_features.h"

// The table as objects hold it: slot 0, not the compiler's table head.
QVX_EXPORT_VTABLE(cSurfaceImplementation_vtable, 22cSurfaceImplementation);
QVX_DECLARE_TABLE_HEAD(surfaceTableHead, 22cSurfaceImplementation);

cSurfaceImplementation* cSurfaceImplementation_Construct(cSurfaceImplementation* self) {
  qvx::SetTableFromHead(self, surfaceTableHead);
  SurfaceDescriptor* fields = self;
  std::memset(static_cast<void*>(fields), 0, offsetof(SurfaceDescriptor, routines));
  fields->flags |= qvx::lib::ProcessorFeatureWord();
  return self;
}

void cSurfaceImplementation_Destruct(cSurfaceImplementation* self) {
  // Only 8-bit surfaces hold a palette reference.
  if (self->depth == 8) {
    qvx::lib::ReleasePaletteReference(self->palette);
    self->palette = nullptr;
  }
  // The pixel block is the derived class's; the alpha plane is freed here
  // when the surface made it.
  if (self->alpha && (self->flags & qvx::kAlphaOwned)) {
    qvx::FreeBlock(self->alphaAllocation);
    self->alpha = nullptr;
  }
}

void* cSurfaceImplementation::DeletingDestructor(std::uint32_t flags) {
  this->~cSurfaceImplementation();
  if (flags & 1) ::operator delete(static_cast<void*>(this));
  return this;
}
