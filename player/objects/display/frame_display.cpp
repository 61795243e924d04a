/*
 * Runs one display pass in one of two ways. With no request pending, DrawChanges redraws the
 * sprites and the redraw list; otherwise AnswerRequests redraws layers or scrolls. The two are
 * tied by windowUpdated: a request sets it to 0, the next plain pass draws and sets it to 1
 * without updating the window, and the plain pass after that updates it again.
 */
#include "objects/display/frame_display.h"

#include "objects/display/deferred_calls.h"
#include "objects/display/frame_rendering.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_redraw.h"
#include "objects/object_sprites.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The library's sprite pass around the runtime's redraw list, with the
// deferred pastes drawn into the background between erase and save.
void DrawChanges(RunHeader& header) {
  RunHeaderState& state = *header.state;
  PlayWindow* window = header.framePlayWindow;
  BeginFrameRendering(header, true);
  EraseSprites(window);
  // Both kinds of background must be back before the pastes and saved after them, so that the
  // saved copies contain the pastes.
  RestoreRedrawListBackgrounds(header);
  RunDeferredCalls(header);
  SaveRedrawListBackgrounds(header);
  ApplySpriteChanges(window);
  DrawRedrawList(header);
  DrawSprites(window);
  CompleteFrameSurface(header);
  // The frame's first picture stays off the screen until it is complete.
  if (state.windowUpdated) {
    UpdatePlayWindow(window);
  } else {
    state.windowUpdated = 1;
  }
}

void AnswerRequests(RunHeader& header, std::uint8_t requests) {
  RunHeaderState& state = *header.state;
  if (requests & kRedrawLayers) {
    if (!SamePoint(state.scrollRequest, state.lastDisplayOrigin)) ApplyScrollPosition(header);
    // A request for everything overrides the frame flag that would keep the planes.
    const bool keepPlanes = !(requests & kRedrawEverything) && header.frame &&
                            (header.frame->flags & kFrameWholeFramePlanes);
    RedrawLayers(header, keepPlanes ? kRedrawKeepingPlanes : kRedrawAll);
  } else if (requests & kRedrawScroll) {
    if (SamePoint(state.scrollRequest, state.lastDisplayOrigin)) {
      // With no distance left to scroll, the request becomes a full redraw.
      RedrawLayers(header, kRedrawAll);
    } else {
      ScrollFrame(header);
    }
  } else {
    RedrawLayers(header, kRedrawMarked);
    return;
  }
  state.lastDisplayOrigin = {header.displayOriginX, header.displayOriginY};
}

}  // namespace

void UpdateFrameDisplay(RunHeader& header) {
  RunHeaderState& state = *header.state;
  const std::uint8_t requests = state.redrawFlags;
  if (!requests) {
    DrawChanges(header);
    return;
  }
  // Cleared before the answer, so a request raised while it runs is not wiped here.
  state.redrawFlags = 0;
  state.windowUpdated = 0;
  AnswerRequests(header, requests);
}

}  // namespace qvx::player
