// A handle's life and identity: construction, destruction, heap handles,
// replacing the implementation, and what kind of surface it holds.
#include <new>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "surfaces/handle/surface_handle_ownership.h"

using qvx::lib::EmptyHandle;
using qvx::lib::IsSharedEmptySurface;

// Builds, empties and destroys handles, and tells what kind of surface one holds. A handle's
// implementation pointer is not null after construction: the shared empty surface stands in when
// there is nothing to hold, and validity is a comparison with it. Emptying and replacing go
// through the ownership helpers, which release the old implementation only after the pointer has
// changed. Heap handles are made and freed by a matching pair of functions, since their memory
// comes from the block allocator.
cSurfaceHandle* SurfaceHandle_Construct(cSurfaceHandle* self) {
  self->implementation = qvx::lib::SharedErrorSurface();
  self->originX = 0;
  self->originY = 0;
  self->lastError = 0;
  return self;
}

// The fields are set first because self may be raw memory, and Clone needs a proper empty handle
// to work on.
cSurfaceHandle* SurfaceHandle_CopyConstruct(cSurfaceHandle* self, const cSurfaceHandle* source) {
  SurfaceHandle_Construct(self);
  self->Clone(*source, -1, -1);
  return self;
}

void SurfaceHandle_Destruct(cSurfaceHandle* self) {
  // Callbacks this handle registered must not outlive it.
  self->implementation->RemoveReleaseCallback(nullptr, self, 0);
  // Must follow the callback removal: once emptied, the handle no longer reaches the
  // implementation that holds its callbacks.
  EmptyHandle(*self);
}

cSurfaceHandle* NewSurfaceHandle() {
  cSurfaceHandle* block = nullptr;
  if (!qvx::AllocateBlock(1, block, false)) return nullptr;
  // The object is built inside an allocated block, so it has to go back through
  // DeleteSurfaceHandle and not through plain delete.
  return new (block) cSurfaceHandle;
}

void DeleteSurfaceHandle(cSurfaceHandle* handle) {
  if (!handle) return;
  handle->~cSurfaceHandle();
  qvx::FreeBlock(handle);
}

void cSurfaceHandle::DeleteOther(cSurfaceHandle* other) {
  // Keeps a handle from destroying itself while its own method is running; null is accepted and
  // ignored further down.
  if (other != this) DeleteSurfaceHandle(other);
}

qvx::Bool32 cSurfaceHandle::Clear() {
  EmptyHandle(*this);
  lastError = 0;
  return 0;
}

// Unlike Clear, this tells whether there was anything to release and leaves lastError as it was.
qvx::Bool32 cSurfaceHandle::Delete() {
  if (IsSharedEmptySurface(implementation)) return 0;
  EmptyHandle(*this);
  return 1;
}

qvx::Bool32 cSurfaceHandle::IsValid() const { return !IsSharedEmptySurface(implementation); }

cSurfaceImplementation* cSurfaceHandle::GetSurfaceImplementation() const { return implementation; }

void cSurfaceHandle::SetSurfaceImplementation(cSurfaceImplementation* newImplementation) {
  if (newImplementation == implementation) return;
  // The handle takes over the caller's reference without adding one; null leaves the handle empty.
  qvx::lib::ReplaceImplementation(*this, newImplementation);
}

std::uint32_t cSurfaceHandle::GetLastError() const { return lastError; }

std::int32_t cSurfaceHandle::GetType() const {
  switch (implementation->GetKind()) {
    case 3:
    case 5:
      return qvx::kTypeDibSection;
    case qvx::kKindDibSectionWithDC:
      return qvx::kTypeDibSectionWithDC;
    case qvx::kKindDirect3D9Screen:
    case qvx::kKindDirect3D8Screen:
      return qvx::kTypeDriverScreen;
    case qvx::kKindDirect3D9Render:
    case qvx::kKindDirect3D8Render:
      return qvx::kTypeDriverRender;
    case qvx::kKindDirect3D9Texture:
    case qvx::kKindDirect3D8Texture:
      return qvx::kTypeDriverTexture;
    case qvx::kKindDirect3D9ImageTexture:
    case qvx::kKindDirect3D8ImageTexture:
      return qvx::kTypeDriverImageTexture;
    // Any kind not listed above, whatever its number, is reported as a memory surface.
    default:
      return qvx::kTypeMemory;
  }
}

std::int32_t cSurfaceHandle::GetDriver() const {
  const std::int32_t kind = implementation->GetKind();
  // The range tests rely on each driver's kinds being numbered in one run, from Screen up to
  // ImageTexture; a new kind has to fall inside its driver's run.
  if (kind >= qvx::kKindDirect3D9Screen && kind <= qvx::kKindDirect3D9ImageTexture) return qvx::kDriverDirect3D9;
  if (kind >= qvx::kKindDirect3D8Screen && kind <= qvx::kKindDirect3D8ImageTexture) return qvx::kDriverDirect3D8;
  return qvx::kDriverBuiltIn;
}
