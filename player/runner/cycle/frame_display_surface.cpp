/*
 * Creates a surface from the application's prototype and sets its options only once it is known to
 * be valid. On failure the handle is deleted here, so a null result leaves the caller nothing to
 * release.
 */
#include "runner/cycle/frame_display_surface.h"

#include "objects/display/frame_device_resources.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The present mode of a surface that waits for the vertical blank.
constexpr std::int32_t kPresentWaitsVerticalBlank = 5;
constexpr std::int32_t kPresentValueStep = 16;

}  // namespace

cSurfaceHandle* NewFrameDisplaySurface(ApplicationRecord& application, SIZE size) {
  cSurfaceHandle* surface = NewSurfaceHandle();
  if (!surface) return nullptr;
  surface->Create(size.cx, size.cy, application.surfacePrototype);
  if (!surface->IsValid()) {
    DeleteSurfaceHandle(surface);
    return nullptr;
  }
  surface->AddReleaseCallback(ReleaseFrameDeviceResources, reinterpret_cast<Word>(&application));
  if (application.effectParameters) surface->SetFloatOption(1.0f);
  if (Program().verticalBlank) {
    // The header's value is placed above the low four bits, which hold the wait mode: a value of 2
    // gives 2 * 16 + 5 = 37.
    surface->SetPresentMode(application.header.presentValue * kPresentValueStep + kPresentWaitsVerticalBlank);
  }
  if (application.fullScreen.surface) surface->CopyDisplayModeState(*application.fullScreen.surface);
  return surface;
}

}  // namespace qvx::player
