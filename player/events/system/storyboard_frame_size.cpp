// The storyboard's frame width and height: the frame's size changes while
// it runs, the play-field planes and the layers' obstacle tiles are made
// again for it, and a frame that became narrower than its display gets a
// display surface of the new size.
#include <windows.h>

#include "events/system/storyboard_object.h"
#include "events/system/storyboard_parts.h"
#include "objects/display/frame_surfaces.h"
#include "qvx/application_record.h"
#include "qvx/play_windows.h"
#include "qvx/playfield_planes.h"
#include "qvx/surface_handle.h"
#include "runner/cycle/frame_display_surface.h"
#include "runner/frames/frame_loader.h"
#include "runner/frames/frame_record.h"
#include "shell/frame_window.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kPlanesMarginX = 64;
constexpr std::int32_t kPlanesMarginY = 16;

void RebuildPlayfieldPlanes(PlayWindow* window, const FrameRecord& frame) {
  if (!frame.playfieldPlanes || !window) return;
  FreePlayfieldMasks(window);
  if (frame.flags & kFrameMasksWithMargins) {
    CreatePlayfieldMasksRect(window, -kPlanesMarginX, -kPlanesMarginY, frame.width + kPlanesMarginX,
                             frame.height + kPlanesMarginY, frame.playfieldPlanes);
  } else {
    CreatePlayfieldMasks(window, kPlanesMarginX, kPlanesMarginY, frame.playfieldPlanes);
  }
}

// The window keeps showing its old surface until a new one is made and
// attached; only then are the old one's device resources let go.
void ReplaceDisplaySurface(ApplicationRecord& application, const FrameRecord& frame) {
  PlayWindow* window = application.framePlayWindow;
  if (!window) return;
  cSurfaceHandle* old = GetWindowSurface(window, 0);
  cSurfaceHandle* surface = NewFrameDisplaySurface(application, SIZE{frame.displayWidth, frame.displayHeight});
  if (!surface) return;
  if (!AttachWindowSurface(window, surface)) {
    DeleteSurfaceHandle(surface);
    return;
  }
  if (old && old != surface) old->ReleaseDeviceResources();
  if (!DisplayDriverDraws()) surface->Fill(frame.backgroundColour);
  LayoutFrameWindow();
  if (application.frameSurface == old) application.frameSurface = nullptr;
  DeleteFrameSurface(application);
  if (old && old != surface) DeleteSurfaceHandle(old);
}

void SetFrameSize(RunHeader& header, std::int32_t size, bool horizontal) {
  FrameRecord* frame = header.frame;
  // A frame of no width or height has nothing to show or collide with.
  if (!frame || size < 1) return;
  RunHeaderState& state = *header.state;
  std::int32_t& frameSize = horizontal ? frame->width : frame->height;
  std::int32_t& displaySize = horizontal ? frame->displayWidth : frame->displayHeight;
  const std::int32_t old = frameSize;
  frameSize = size;
  bool rebuild = false;
  if (size < displaySize) {
    displaySize = size;
    rebuild = true;
  }
  if (horizontal && old == state.virtualWidth) {
    state.virtualWidth = size;
    frame->virtualRect.right = size;
    state.destructionRect.right = size + kCentreMarginX;
  } else if (!horizontal && old == state.virtualHeight) {
    state.virtualHeight = size;
    frame->virtualRect.bottom = size;
    state.destructionRect.bottom = size + kCentreMarginY;
  }
  RebuildPlayfieldPlanes(header.framePlayWindow, *frame);
  if (frame->layers) {
    for (std::int32_t layer = 0; layer < frame->layerCount; ++layer) FreeLayerObstacleTiles(frame->layers[layer]);
  }
  if (rebuild && !(frame->flags & kFrameNoSurfaceOfItsOwn) && header.application) {
    ReplaceDisplaySurface(*header.application, *frame);
  }
  state.redrawFlags |= kRedrawLayers | kRedrawEverything;
}

}  // namespace

void ActionSetFrameWidth(RunHeader& header, std::byte* record) {
  SetFrameSize(header, ActionInteger(header, record, 0), true);
}

void ActionSetFrameHeight(RunHeader& header, std::byte* record) {
  SetFrameSize(header, ActionInteger(header, record, 0), false);
}

}  // namespace qvx::player
