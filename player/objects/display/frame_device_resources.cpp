#include "objects/display/frame_device_resources.h"

#include "objects/display/frame_surfaces.h"
#include "qvx/application_record.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "shell/frame_run.h"
#include "shell/pending_steps.h"

namespace qvx::player {

void WINAPI ReleaseFrameDeviceResources(std::int32_t, Word user) {
  auto* application = reinterpret_cast<ApplicationRecord*>(user);
  if (!application) return;
  if (application->currentFrame) FreeFrameEffectSurface(*application->currentFrame);
  if (application->parent && (application->subApplicationFlags & kSubApplicationRenderSurface)) {
    if (cSurfaceHandle* surface = GetWindowSurface(application->framePlayWindow, 0)) {
      surface->ReleaseDeviceResources();
    }
  }
  // A transition drawing into the surface cannot outlive its memory.
  if (application->state == ApplicationFadingIn || application->state == ApplicationFadingOut) {
    CurrentFrameRun().EndFrameTransition(*application, application->state == ApplicationFadingOut);
  }
  // The picture kept for the next frame lives in the same memory.
  if (application->frameSurface) {
    DeleteSurfaceHandle(application->frameSurface);
    application->frameSurface = nullptr;
  }
}

}  // namespace qvx::player
