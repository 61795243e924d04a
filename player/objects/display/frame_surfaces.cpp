/*
 * Decides when a frame needs an intermediate effect surface, and makes and frees it. The tests on
 * driver, full screen and window offset are shared with the rendering of the frame.
 * NeedsFrameEffectSurface is asked again inside CreateFrameEffectSurface, so creation can be
 * attempted at any pass. The frame owns the surface through frame.effectSurface, where null means
 * that it draws straight into the frame surface.
 */
#include "objects/display/frame_surfaces.h"

#include <algorithm>

#include "objects/display/frame_effect.h"
#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "qvx/surface_library.h"
#include "shell/program_state.h"

namespace qvx::player {

bool DisplayUsesDriver() { return DisplayDriverDraws(); }

cSurfaceHandle* FrameSurfaceOf(const ApplicationRecord& application) {
  return application.framePlayWindow ? GetWindowSurface(application.framePlayWindow, 0) : nullptr;
}

bool FullScreenTopLevel(const ApplicationRecord& application) { return Globals().fullScreen && !application.parent; }

POINT FrameWindowOffset(const ApplicationRecord& application) {
  POINT offset{0, 0};
  if (!FullScreenTopLevel(application) || !application.frameWindow || !application.mainWindow) return offset;
  // Maps the client origin (0, 0) of the frame window into the main window's client coordinates.
  MapWindowPoints(application.frameWindow, application.mainWindow, &offset, 1);
  return offset;
}

bool NeedsFrameEffectSurface(const ApplicationRecord& application, const FrameRecord& frame) {
  // This flag wins over every reason for a surface tested below.
  if ((frame.flags & kFrameNeverEffectSurface) || !DisplayUsesDriver()) return false;
  if (frame.effectSurfaceAlways || application.frameSurfaceWanted ||
      (ExtendedHeaderFlags(application) & kExtendedEffectSurface) || FrameEffectNumber(frame) != 0) {
    return true;
  }
  if (!FullScreenTopLevel(application)) return false;
  const cSurfaceHandle* surface = FrameSurfaceOf(application);
  // A full-screen application also needs one when its frame surface differs in size from the
  // screen.
  return surface && (surface->GetWidth() != Program().screenWidth || surface->GetHeight() != Program().screenHeight);
}

void CreateFrameEffectSurface(const ApplicationRecord& application, FrameRecord& frame) {
  if (frame.effectSurface || !NeedsFrameEffectSurface(application, frame)) return;
  cSurfaceHandle* frameSurface = FrameSurfaceOf(application);
  if (!frameSurface) return;
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, frameSurface->GetDepth(), kTypeDriverRender, frameSurface->GetDriver());
  if (!prototype || !prototype->IsValid()) return;
  std::int32_t width = frameSurface->GetWidth();
  std::int32_t height = frameSurface->GetHeight();
  if (Globals().fullScreen) {
    // In full screen the effect surface keeps to the application's own window size. A frame
    // surface of 1920 by 1080 with a window of 640 by 480 gives 640 by 480, which is scaled when
    // it is composed.
    width = std::min<std::int32_t>(width, application.header.windowWidth);
    height = std::min<std::int32_t>(height, application.header.windowHeight);
  }
  cSurfaceHandle* surface = NewSurfaceHandle();
  if (!surface) return;
  surface->Create(width, height, prototype);
  if (!surface->IsValid()) {
    // The frame's pointer is still null here, so a later pass can try again.
    DeleteSurfaceHandle(surface);
    return;
  }
  if (!(Globals().displayMode & kModeDirect3D8)) {
    surface->SetTransparentColor(kNoTransparentColour);
    if (application.effectParameters) surface->SetFloatOption(1.0f);
  }
  frame.effectSurface = surface;
}

void FreeFrameEffectSurface(FrameRecord& frame) {
  DeleteSurfaceHandle(frame.effectSurface);
  // Cleared so that the frame counts as having none and CreateFrameEffectSurface may make another.
  frame.effectSurface = nullptr;
}

void DeleteFrameSurface(ApplicationRecord& application) {
  DeleteSurfaceHandle(application.frameSurface);
  application.frameSurface = nullptr;
}

}  // namespace qvx::player
