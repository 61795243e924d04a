// Scrolling the frame: the window's pixels move with the view and only the
// strips it uncovers are redrawn, unless the view moved too far.
#include <algorithm>

#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_redraw.h"
#include "qvx/play_windows.h"
#include "qvx/playfield_planes.h"
#include "qvx/sprites.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kClipLimit = 32767;
constexpr std::uint32_t kRedrawWhole = kRedrawNoWindowUpdate | kRedrawDeleteSpritesNow;                 // 0x202
constexpr std::uint32_t kRedrawStrip = kRedrawWhole | kRedrawKeepPlanes;                                 // 0x212
constexpr std::uint32_t kRedrawStripWithPlanes = kRedrawWhole | kRedrawClearPlanesByRect;                // 0x222
constexpr std::uint32_t kRedrawUpperLayers = kRedrawStrip | kRedrawLeaveFirstLayer;                      // 0x252

// How far the window moves on each side, in layer 0's terms.
struct ScrollMove {
  // At most one of left and right, and one of up and down, is non-zero, since
  // TakeRequestedPosition fills one of each pair.
  std::int32_t left = 0, right = 0, up = 0, down = 0;
  bool Moved() const { return left || right || up || down; }
};

std::int32_t InFirstLayer(std::int32_t value, bool scaled, float coefficient) {
  return scaled ? TruncatedProduct(value, coefficient) : value;
}

// Compares the requested position with the last one drawn, which becomes
// the requested one, as does the current position.
ScrollMove TakeRequestedPosition(RunHeader& header, FrameRecord& frame) {
  const POINT request = header.state->scrollRequest;
  // Both positions are scaled before they are subtracted, so the move counts the pixels layer 0
  // travels. With a coefficient of 0.5, going from 100 to 130 compares 50 with 65 and gives right
  // = 15. A frame without layers counts as coefficient 1.
  const FrameLayer* first = frame.layerCount > 0 ? &frame.layers[0] : nullptr;
  const float cx = first ? first->stored.coefficientX : 1.0f;
  const float cy = first ? first->stored.coefficientY : 1.0f;
  ScrollMove move;
  const std::int32_t oldX = InFirstLayer(frame.drawnScrollX, cx != 1.0f, cx);
  const std::int32_t newX = InFirstLayer(request.x, cx != 1.0f, cx);
  const std::int32_t oldY = InFirstLayer(frame.drawnScrollY, cy != 1.0f, cy);
  const std::int32_t newY = InFirstLayer(request.y, cy != 1.0f, cy);
  if (newX < oldX) {
    move.left = oldX - newX;
  } else {
    move.right = newX - oldX;
  }
  if (newY < oldY) {
    move.up = oldY - newY;
  } else {
    move.down = newY - oldY;
  }
  // Kept unscaled, as the next call scales them again; a second call with the same request then
  // finds no move.
  frame.drawnScrollX = request.x;
  frame.drawnScrollY = request.y;
  frame.scrollX = request.x;
  frame.scrollY = request.y;
  return move;
}

// Redraws the layers inside the clip. With a `planes` rectangle the playfield planes are redone
// within it, without one they are kept. Both clips stay set on return, and ScrollPixels opens them
// again.
void RedrawStrip(RunHeader& header, const RECT& clip, const RECT* planes) {
  PlayWindow* window = header.framePlayWindow;
  SetWindowClipRect(window, clip.left, clip.top, clip.right, clip.bottom);
  AddUpdateRect(window, nullptr);
  if (planes) {
    SetPlayfieldMaskClip(window, planes);
    RedrawLayers(header, kRedrawStripWithPlanes);
  } else {
    RedrawLayers(header, kRedrawStrip);
  }
}

void ScrollPixels(RunHeader& header, FrameRecord& frame, const ScrollMove& move, SIZE client) {
  PlayWindow* window = header.framePlayWindow;
  const std::int32_t remainingWidth = client.cx - move.left - move.right;
  const std::int32_t remainingHeight = client.cy - move.up - move.down;
  bool planesMoved = false;
  RECT columns{}, rows{};
  if (move.Moved()) {
    if (!ScrollWindowSurface(window, move.left, move.up, move.right, move.down, remainingWidth, remainingHeight)) {
      // No clip has been set at this point, so leaving early has nothing to reset.
      RedrawLayers(header, kRedrawWhole);
      return;
    }
    if (!(frame.flags & kFrameWholeFramePlanes)) {
      // The masks follow the pixels by one signed distance per axis: right = 10 is passed as -10.
      // The two rectangles filled here later limit the mask work of the column strip and the row
      // strip.
      planesMoved = ScrollPlayfieldMasks(window, move.left - move.right, move.up - move.down, &columns, &rows);
    }
  }
  bool drawn = false;
  if (move.left || move.right) {
    // With a client 640 wide and right = 10, 630 columns remain and the strip starts at 629, one
    // column inside the moved pixels. The large limit leaves the far sides open.
    const RECT clip = move.right ? RECT{remainingWidth - 1, 0, kClipLimit, kClipLimit} : RECT{0, 0, move.left, kClipLimit};
    RedrawStrip(header, clip, planesMoved ? &columns : nullptr);
    drawn = true;
  }
  if (move.up || move.down) {
    const RECT clip = move.down ? RECT{0, remainingHeight - 1, kClipLimit, kClipLimit} : RECT{0, 0, kClipLimit, move.up};
    RedrawStrip(header, clip, planesMoved ? &rows : nullptr);
    drawn = true;
  }
  // Opened again, or later drawing would stay confined to the last strip.
  SetWindowClipRect(window, 0, 0, kClipLimit, kClipLimit);
  SetPlayfieldMaskClip(window, nullptr);
  // Without a move no strip was drawn, yet layers may have changed. Layer 0 is left out unless its
  // own redraw was requested.
  if (!drawn && frame.layerCount > 0) {
    RedrawLayers(header, frame.layers[0].stored.flags & kLayerRedrawRequest ? kRedrawStrip : kRedrawUpperLayers);
  }
}

}  // namespace

void ScrollFrame(RunHeader& header) {
  if (!header.frame) return;
  FrameRecord& frame = *header.frame;
  PlayWindow* window = header.framePlayWindow;
  RECT client{};
  GetWindowClientRect(window, &client);
  const SIZE size{client.right - client.left, client.bottom - client.top};
  const ScrollMove move = TakeRequestedPosition(header, frame);
  ChangeSpriteState(window, nullptr, kStateRedraw);
  RunLayerRequests(header, frame);
  PlaceObjectsAfterScroll(header, frame.scrollX, frame.scrollY);
  const std::int32_t remainingWidth = size.cx - move.left - move.right;
  const std::int32_t remainingHeight = size.cy - move.up - move.down;
  // More than a quarter of each side has to remain. A client 640 wide still scrolls by 479 pixels,
  // as 161 is above 160, and is redrawn whole from 480 on.
  if (remainingWidth > size.cx / 4 && remainingHeight > size.cy / 4) {
    ScrollPixels(header, frame, move, size);
  } else {
    RedrawLayers(header, kRedrawWhole);
  }
  RunFullDisplayPass(header);
}

void ApplyScrollPosition(RunHeader& header) {
  // The move is dropped and nothing is drawn. As the drawn position advances too, a following
  // ScrollFrame with the same request sees no movement.
  if (header.frame) TakeRequestedPosition(header, *header.frame);
}

}  // namespace qvx::player
