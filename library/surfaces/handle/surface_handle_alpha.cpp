// A handle's alpha-plane services. The plane belongs to the implementation;
// an empty handle has none and gets none, since the empty surface is shared
// by every empty handle.
#include "qvx/surface_handle.h"
#include "surfaces/memory/alpha_buffer_surface.h"
#include "surfaces/handle/surface_handle_ownership.h"

cSurfaceHandle* cSurfaceHandle::GetAlphaSurface() {
  if (!implementation->alpha) return nullptr;
  cSurfaceHandle* handle = NewSurfaceHandle();
  if (!handle) return nullptr;
  cSurfaceImplementation* view = qvx::lib::CreateAlphaPlaneView(implementation->alpha, implementation->width,
                                                                 implementation->height, implementation->alphaRowStep);
  if (!view) {
    DeleteSurfaceHandle(handle);
    return nullptr;
  }
  handle->SetSurfaceImplementation(view);
  return handle;
}

void cSurfaceHandle::AttachAlphaChannel(std::uint8_t* plane, std::int32_t rowStep) {
  if (IsValid()) implementation->AttachAlphaChannel(plane, rowStep);
}

std::uint8_t* cSurfaceHandle::CreateAlphaChannel() {
  return IsValid() ? implementation->CreateAlphaChannel() : nullptr;
}

std::uint8_t* cSurfaceHandle::DetachAlphaChannel(std::int32_t* rowStep) {
  return IsValid() ? implementation->DetachAlphaChannel(rowStep) : nullptr;
}

qvx::Bool32 cSurfaceHandle::CopyAlphaChannel(const std::uint8_t* plane, std::int32_t rowStep) {
  return IsValid() ? implementation->CopyAlphaChannel(plane, rowStep) : 0;
}
