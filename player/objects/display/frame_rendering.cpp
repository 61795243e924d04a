/*
 * Opens and closes a display pass on the driver's surfaces. BeginFrameRendering settles whether
 * the frame draws through an effect surface and starts rendering on it and on the frame surface.
 * CompleteFrameSurface ends the effect surface, composes it into the frame surface, adds the
 * sub-applications and ends the frame surface. The drawing of a pass belongs between the two
 * calls, and frame.effectSurface is the state they share.
 */
#include "objects/display/frame_rendering.h"

#include <algorithm>

#include "objects/display/frame_effect.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/sub_application_frames.h"
#include "qvx/surface_implementation.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// The parts of the screen around the frame window's client area.
void FillLetterBox(cSurfaceHandle& surface, POINT offset, SIZE client, COLORREF colour) {
  // The side bands run the full height and the upper and lower ones the full width, so corners may
  // be painted twice in the same colour. On a 1920 by 1080 screen, a 1440 by 1080 client at x 240
  // gets bands from 0 to 240 and from 1680 to 1920, and none above or below.
  const std::int32_t screenWidth = Program().screenWidth;
  const std::int32_t screenHeight = Program().screenHeight;
  if (offset.x > 0) surface.FillRect(0, 0, offset.x, screenHeight, colour);
  if (screenWidth > offset.x + client.cx)
    surface.FillRect(offset.x + client.cx, 0, screenWidth - offset.x - client.cx, screenHeight, colour);
  if (offset.y > 0) surface.FillRect(0, 0, screenWidth, offset.y, colour);
  if (screenHeight > offset.y + client.cy)
    surface.FillRect(0, offset.y + client.cy, screenWidth, screenHeight - offset.y - client.cy, colour);
}

SIZE ClientSizeOf(const ApplicationRecord& application) {
  RECT client{};
  if (application.frameWindow) GetClientRect(application.frameWindow, &client);
  return {client.right - client.left, client.bottom - client.top};
}

void ComposeEffectSurface(const ApplicationRecord& application, FrameRecord& frame, cSurfaceHandle& frameSurface) {
  cSurfaceHandle& effectSurface = *frame.effectSurface;
  const std::int32_t width = effectSurface.GetWidth();
  const std::int32_t height = effectSurface.GetHeight();
  const SIZE client = ClientSizeOf(application);
  const POINT offset = FrameWindowOffset(application);
  // A frame with this flag starts its pass without clearing the frame surface to the border
  // colour, so the bands have to be painted here.
  if (FullScreenTopLevel(application) && (frame.flags & kFrameKeepsSurfaceBetweenPasses) &&
      (width != Program().screenWidth || height != Program().screenHeight)) {
    FillLetterBox(frameSurface, offset, client, application.borderColour);
  }
  const std::int32_t ink = FrameEffectNumber(frame);
  const Word parameter = GetFrameEffectParameter(application, frame);
  const bool subApplication = application.parent != nullptr;
  const std::uint32_t childFlags = application.subApplicationFlags;
  if ((width == client.cx && height == client.cy) ||
      (subApplication && (childFlags & kSubApplicationRenderSurface))) {
    effectSurface.Blit(frameSurface, offset.x, offset.y, qvx::kBlitOpaque, ink, parameter, 0);
  } else if (subApplication && !(childFlags & kSubApplicationStretched)) {
    // An unstretched sub-application is cropped, not scaled: a surface of 640 by 480 in a client
    // of 320 by 600 copies 320 by 480.
    effectSurface.BlitRect(frameSurface, offset.x, offset.y, 0, 0, std::min<std::int32_t>(width, client.cx),
                           std::min<std::int32_t>(height, client.cy), qvx::kBlitOpaque, ink, parameter, 0);
  } else {
    const std::uint32_t smooth = ExtendedHeaderFlags(application) & kExtendedSmoothStretch ? kBlitSmooth : 0;
    effectSurface.StretchRect(frameSurface, offset.x, offset.y, client.cx, client.cy, 0, 0, width, height,
                              qvx::kBlitOpaque, ink, parameter, smooth);
  }
}

}  // namespace

void BeginFrameRendering(const ApplicationRecord& application, FrameRecord& frame, bool clear) {
  if (!DisplayUsesDriver()) return;
  cSurfaceHandle* frameSurface = FrameSurfaceOf(application);
  if (!frameSurface) return;
  if (!frame.effectSurface) {
    CreateFrameEffectSurface(application, frame);
  } else if (frame.effectSurfaceRecheck) {
    // The request is answered once. A surface freed here already sends this same pass down the
    // direct branch below.
    frame.effectSurfaceRecheck = 0;
    if (!NeedsFrameEffectSurface(application, frame)) FreeFrameEffectSurface(frame);
  }
  if (frame.effectSurface) {
    frameSurface->BeginRendering(!(frame.flags & kFrameKeepsSurfaceBetweenPasses), application.borderColour | kOpaque);
    frame.effectSurface->BeginRendering(clear, frame.backgroundColour | kOpaque);
  } else {
    frameSurface->BeginRendering(clear, frame.backgroundColour | kOpaque);
  }
}

void CompleteFrameSurface(const ApplicationRecord& application, FrameRecord& frame) {
  if (!DisplayUsesDriver()) {
    DrawSubApplicationFrames(application, frame);
    return;
  }
  cSurfaceHandle* frameSurface = FrameSurfaceOf(application);
  // The effect surface ends its rendering before it is read as the source of the composition, also
  // when there is no frame surface. A non-zero result skips the composition.
  if (frame.effectSurface && frame.effectSurface->EndRendering() == 0 && frameSurface) {
    ComposeEffectSurface(application, frame, *frameSurface);
  }
  // Drawn after the composition, so the frame's ink effect does not reach them, and before the
  // frame surface ends its rendering.
  DrawSubApplicationFrames(application, frame);
  if (frameSurface) frameSurface->EndRendering();
}

void BeginFrameRendering(RunHeader& header, bool clear) {
  if (header.application && header.frame) BeginFrameRendering(*header.application, *header.frame, clear);
}

void CompleteFrameSurface(RunHeader& header) {
  if (header.application && header.frame) CompleteFrameSurface(*header.application, *header.frame);
}

}  // namespace qvx::player
