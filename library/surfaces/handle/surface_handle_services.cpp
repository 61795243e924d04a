// Handle operations with a little logic of their own: transparency, release
// callbacks, the render surface, display-mode state, cropping, overlap.
#include "qvx/surface_handle.h"
#include "surfaces/handle/surface_handle_ownership.h"

// Adds small decisions around implementation calls: an all-ones colour means opaque, callbacks are
// keyed by the handle, and cropping swaps in a smaller surface. Crop and CropToVisible share one
// path that finds the visible rectangle, copies it into a similar surface and then replaces the
// old one. GetRenderSurface may answer with the handle itself or with a new heap handle.
void cSurfaceHandle::SetTransparentColor(COLORREF32 colour) {
  if (colour == 0xFFFFFFFFu) {
    implementation->SetOpaque(1);
    return;
  }
  // Ends the opaque state that an earlier call with 0xFFFFFFFF may have set, before the new colour
  // is stored.
  implementation->SetOpaque(0);
  implementation->SetTransparentColor(colour);
}

// The handle is the owner key of the callbacks it registers.
void cSurfaceHandle::AddReleaseCallback(SurfaceReleaseCallback callback, qvx::Word user) {
  implementation->AddReleaseCallback(callback, this, user);
}

void cSurfaceHandle::RemoveReleaseCallback(SurfaceReleaseCallback callback, qvx::Word user) {
  implementation->RemoveReleaseCallback(callback, this, user);
}

// The caller must delete the result only when it differs from this handle, which is the test
// DeleteOther makes. Null means that no handle could be allocated.
cSurfaceHandle* cSurfaceHandle::GetRenderSurface() {
  cSurfaceImplementation* render = implementation->GetRenderSurface();
  if (render == implementation) return this;
  cSurfaceHandle* handle = NewSurfaceHandle();
  if (handle) handle->SetSurfaceImplementation(render);
  return handle;
}

void cSurfaceHandle::CopyDisplayModeState(cSurfaceHandle& other) {
  // State is copied only between surfaces of the same type and driver; any other pair is silently
  // left unchanged.
  if (GetType() != other.GetType() || GetDriver() != other.GetDriver()) return;
  implementation->CopyDisplayModeState(other.implementation);
}

qvx::Bool32 cSurfaceHandle::CropToVisible(RECT* visible) {
  if (!implementation->GetVisibleRect(visible)) return 0;
  const std::int32_t width = visible->right - visible->left;
  const std::int32_t height = visible->bottom - visible->top;
  if (width <= 0 || height <= 0) return 0;
  // Nothing to cut off counts as no crop, although the caller's rectangle has been filled in.
  if (visible->left == 0 && visible->top == 0 && width == implementation->width &&
      height == implementation->height) {
    return 0;
  }
  cSurfaceImplementation* cropped = implementation->CreateSimilar(width, height);
  if (!cropped) return 0;
  implementation->Blit(cropped, 0, 0, visible->left, visible->top, width, height, 0, 0, 0, qvx::kBlitCopyAlpha);
  // Comes after the Blit because this releases the old surface, which the copy reads from. With a
  // visible area from (2, 3) to (10, 9), the handle now holds an 8 x 6 surface.
  qvx::lib::ReplaceImplementation(*this, cropped);
  return 1;
}

qvx::Bool32 cSurfaceHandle::Crop() {
  RECT visible{};
  return CropToVisible(&visible);
}

qvx::Bool32 cSurfaceHandle::TestOverlap(cSurfaceHandle& other, std::int32_t otherX, std::int32_t otherY,
                                        std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  return implementation->TestOverlap(other.implementation, otherX, otherY, x, y, width, height);
}
