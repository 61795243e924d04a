// The storyboard's hold on the display: centring, the virtual area, the
// background colour, fills at the next display pass, the vertical-blank
// wait, run-time backdrops, and the point tests and edges the conditions
// and expressions report.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "events/common/position_parameter.h"
#include "events/system/storyboard_object.h"
#include "events/system/storyboard_parts.h"
#include "objects/display/background_collision.h"
#include "objects/display/deferred_calls.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_backdrops.h"
#include "objects/display/layer_zones.h"
#include "qvx/application_record.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "runner/frames/frame_record.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Also what LayerIndex returns for a number outside the frame's layers, and what the point tests
// pass because they name no layer.
constexpr std::int32_t kNoLayer = -1;
// What the point tests report: expression 9's kinds.
constexpr std::int32_t kPointFree = 0;
constexpr std::int32_t kPointOnObstacle = 1;
constexpr std::int32_t kPointInZone = 2;
// Present modes of the display surface with and without the wait.
constexpr std::int32_t kPresentWaiting = 3;
constexpr std::int32_t kPresentImmediate = 2;
// Four 16-bit corners, 8 bytes in all, asked of ParameterData before a rectangle's corners are
// read.
constexpr std::size_t kRectangleBytes = 4 * sizeof(std::int16_t);

// Takes the frame's own scroll off the point, whereas OnObstacle takes off the run header's
// display origin. Without a frame no point is in a zone.
bool InLayerZone(RunHeader& header, std::int32_t x, std::int32_t y) {
  const FrameRecord* frame = header.frame;
  return frame && FindLayerZone(*frame, kNoLayer, x - frame->scrollX, y - frame->scrollY) != nullptr;
}

bool OnObstacle(RunHeader& header, std::int32_t x, std::int32_t y) {
  return TestPointAgainstBackground(header, x - header.displayOriginX, y - header.displayOriginY, kNoLayer, false);
}

// The play window whose options hold the vertical-blank wait: the
// topmost application's.
PlayWindow* OptionWindow(RunHeader& header) {
  // A null result is allowed for: SetVerticalBlankWait then does nothing, and WindowOptions gives
  // 0.
  const ApplicationRecord* top = TopLevelApplication(header.application);
  return top ? top->framePlayWindow : nullptr;
}
// No window reads as no options set, so a test of one bit comes out as off.
std::uint32_t WindowOptions(PlayWindow* window) {
  return window ? PlayWindows().Control(window, kControlGetOptions, 0, 0) : 0;
}

// Two windows can be involved: the option is kept on the topmost application's window, while the
// present mode is set on the surface of the running application's own frame window. Both calls
// keep the program state and the option in step before the surface is touched, so a missing
// surface still leaves the choice recorded.
void SetVerticalBlankWait(RunHeader& header, bool on) {
  PlayWindow* window = OptionWindow(header);
  if (!window) return;
  const std::uint32_t options = WindowOptions(window);
  // Asking for the state already in force stops here, which spares the frame's intermediate
  // surface from being freed for nothing.
  if (((options & kOptionWaitVerticalBlank) != 0) == on) return;
  Program().verticalBlank = on;
  // Only the wait bit changes; the other options go back as they were read.
  PlayWindows().Control(window, kControlSetOptions,
                        on ? options | kOptionWaitVerticalBlank : options & ~std::uint32_t{kOptionWaitVerticalBlank}, 0);
  PlayWindow* frameWindow = header.application ? header.application->framePlayWindow : nullptr;
  cSurfaceHandle* surface = frameWindow ? PlayWindows().Surface(frameWindow, 0) : nullptr;
  if (!surface) return;
  // The intermediate surface is made again with the present mode in force.
  if (header.frame) FreeFrameEffectSurface(*header.frame);
  surface->SetPresentMode(on ? kPresentWaiting : kPresentImmediate);
}

// Virtual sizes come as unsigned values at most the unlimited size, so a
// negative one stands for the unlimited size as well.
std::int32_t VirtualSizeOf(std::int32_t value) {
  // The comparison is made unsigned, so -1 becomes 0xFFFFFFFF, exceeds the limit and comes out as
  // kUnlimitedVirtualSize. Zero passes through as zero.
  return static_cast<std::int32_t>(
      std::min(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(kUnlimitedVirtualSize)));
}

// The fills wait for the display pass, which draws them into the window's
// background; each call keeps the window, the colour and, for a
// rectangle, its corners (inclusive).
void FillClientCall(DeferredCall* call) {
  auto* window = reinterpret_cast<PlayWindow*>(call->values[0]);
  // The client area is read when the call runs, not when the event asked for it, so a window
  // resized in between is still filled to its present size.
  const RECT client = PlayWindows().ClientRect(window);
  FillWindowRect(window, client.left, client.top, client.right, client.bottom, static_cast<COLORREF>(call->values[1]));
}
void FillRectangleCall(DeferredCall* call) {
  auto* window = reinterpret_cast<PlayWindow*>(call->values[0]);
  // Going back through 16 bits restores the sign of a corner that was widened to a Word: the low
  // half 0xFFFB becomes -5 again, so corners left of or above the window survive the trip.
  const auto corner = [call](int n) { return static_cast<std::int32_t>(static_cast<std::int16_t>(call->values[2 + n])); };
  FillWindowRect(window, corner(0), corner(1), corner(2), corner(3), static_cast<COLORREF>(call->values[1]));
}

// A layer number from 1 as the frame's layer index; -1 outside its layers.
std::int32_t LayerIndex(RunHeader& header, std::int32_t number) {
  // In a frame of 3 layers, number 3 gives index 2, while 0 and 4 both give kNoLayer. Callers must
  // test for that before they use the result as an index.
  const FrameRecord* frame = header.frame;
  return frame && number >= 1 && number <= frame->layerCount ? number - 1 : kNoLayer;
}

// Expressions 2 to 5: the edge the display shows, or is about to scroll to.
std::int32_t DisplayLeading(RunHeader& header, bool horizontal) {
  const RunHeaderState& state = *header.state;
  // A pending scroll counts as done, so an event that centres the display and then reads an edge
  // gets the new position before the display has moved. One flag covers both axes, so a request on
  // either has both read from scrollRequest.
  if (state.redrawFlags & kRedrawScroll) return horizontal ? state.scrollRequest.x : state.scrollRequest.y;
  return horizontal ? header.displayOriginX : header.displayOriginY;
}
std::int32_t DisplayTrailing(RunHeader& header, bool horizontal) {
  const RunHeaderState& state = *header.state;
  // The sum is 64 bits wide so that a far edge cannot overflow before it is limited. With a
  // leading edge of 600, a client width of 640 and a virtual width of 1000, the sum 1240 is cut to
  // 1000.
  const std::int64_t edge =
      std::int64_t{DisplayLeading(header, horizontal)} + (horizontal ? state.clientWidth : state.clientHeight);
  return static_cast<std::int32_t>(std::min<std::int64_t>(edge, horizontal ? state.virtualWidth : state.virtualHeight));
}

// The two integer arguments of expression 9.
POINT PointArguments(RunHeader& header) {
  POINT point;
  // Each read takes the next argument, so x and y need separate statements in this order; within
  // one call expression the order would not be fixed.
  point.x = ValueAsInteger(NextExpressionArgument(header));
  point.y = ValueAsInteger(NextExpressionArgument(header));
  return point;
}

}  // namespace

// Turns the point into the top left corner that puts it mid-window, limits that corner, and leaves
// it in scrollRequest with kRedrawScroll set; nothing is drawn or moved here. A point at x 500 in
// a client area 640 wide asks for a corner at 180.
void CenterDisplay(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t layer, std::uint32_t axes) {
  RunHeaderState& state = *header.state;
  float fx = static_cast<float>(x - state.clientWidth / 2);
  float fy = static_cast<float>(y - state.clientHeight / 2);
  const FrameRecord* frame = header.frame;
  if (frame && layer != kNoLayer && layer >= 0 && layer < frame->layerCount && frame->layers) {
    // A layer that scrolls faster than the frame reaches the point sooner.
    const StoredLayer& stored = frame->layers[layer].stored;
    const auto originX = static_cast<float>(header.displayOriginX);
    const auto originY = static_cast<float>(header.displayOriginY);
    // Only the distance from the current origin is scaled. With the origin at 100, a wanted corner
    // at 300 and a coefficient of 2, the corner becomes (300 - 100) / 2 + 100 = 200. Coefficients
    // of 1 or less leave it alone.
    if (stored.coefficientX > 1.0f) fx = (fx - originX) / stored.coefficientX + originX;
    if (stored.coefficientY > 1.0f) fy = (fy - originY) / stored.coefficientY + originY;
  }
  // The fraction is dropped towards zero, and 64 bits leave room for adding the window size below.
  std::int64_t nx = static_cast<std::int64_t>(fx);
  std::int64_t ny = static_cast<std::int64_t>(fy);
  const std::int64_t width = state.clientWidth, height = state.clientHeight;
  // With kRunCreated set, the window stays inside the virtual area. The other branch lets it go
  // beyond each edge by the centring margin.
  if (state.flags & kRunCreated) {
    nx = std::max<std::int64_t>(nx, 0);
    ny = std::max<std::int64_t>(ny, 0);
    // A corner at 500 with a width of 640 would end at 1140; in a virtual width of 1000 it is
    // pulled back to 360. A virtual area narrower than the window gives a negative difference,
    // which becomes 0.
    if (nx + width > state.virtualWidth) nx = std::max<std::int64_t>(state.virtualWidth - width, 0);
    if (ny + height > state.virtualHeight) ny = std::max<std::int64_t>(state.virtualHeight - height, 0);
  } else {
    nx = std::max<std::int64_t>(nx, -kCentreMarginX);
    // The far limit is applied last, so it wins when the window is wider than the virtual area and
    // both margins together.
    nx = std::min<std::int64_t>(nx, std::int64_t{state.virtualWidth} + kCentreMarginX - width);
    ny = std::max<std::int64_t>(ny, -kCentreMarginY);
    ny = std::min<std::int64_t>(ny, std::int64_t{state.virtualHeight} + kCentreMarginY - height);
  }
  // An axis not asked for is left out altogether, which is what lets the single-axis actions pass
  // 0 for the other coordinate. A corner equal to the present origin raises no request.
  if ((axes & kCentreHorizontally) && nx != header.displayOriginX) {
    state.scrollRequest.x = static_cast<std::int32_t>(nx);
    state.redrawFlags |= kRedrawScroll;
  }
  if ((axes & kCentreVertically) && ny != header.displayOriginY) {
    state.scrollRequest.y = static_cast<std::int32_t>(ny);
    state.redrawFlags |= kRedrawScroll;
  }
}

bool PointOnObstacle(RunHeader& header, std::byte* record) {
  const std::int32_t x = ConditionInteger(header, record, 0);
  const std::int32_t y = ConditionInteger(header, record, 1);
  return Negatable(record, OnObstacle(header, x, y));
}

bool PointInLayerZone(RunHeader& header, std::byte* record) {
  const std::int32_t x = ConditionInteger(header, record, 0);
  const std::int32_t y = ConditionInteger(header, record, 1);
  return Negatable(record, InLayerZone(header, x, y));
}

// With no options window the options read as 0, so the wait counts as off before the record's
// negation is applied.
bool VerticalBlankWaitOn(RunHeader& header, std::byte* record) {
  return Negatable(record, (WindowOptions(OptionWindow(header)) & kOptionWaitVerticalBlank) != 0);
}

// The position brings its layer along, so the layer's scroll coefficient is taken into account
// here, unlike in the single-axis actions. A position that cannot be read leaves the display where
// it is.
void ActionCentreOnPosition(RunHeader& header, std::byte* record) {
  PositionRead position;
  if (!ReadPositionParameterOf(header, ActionParameter(record, 0), 0, position)) return;
  CenterDisplay(header, position.x, position.y, position.layer, kCentreHorizontally | kCentreVertically);
}

// The 0 for y still goes through the arithmetic in CenterDisplay, but the axes argument keeps it
// from becoming a request. ActionCentreVertically does the same with x.
void ActionCentreHorizontally(RunHeader& header, std::byte* record) {
  CenterDisplay(header, ActionInteger(header, record, 0), 0, kNoLayer, kCentreHorizontally);
}

void ActionCentreVertically(RunHeader& header, std::byte* record) {
  CenterDisplay(header, 0, ActionInteger(header, record, 0), kNoLayer, kCentreVertically);
}

// The colour is evaluated now, with the values of this event, though the filling waits for
// FillClientCall. Slots not named are zero.
void ActionFillWindow(RunHeader& header, std::byte* record) {
  const Word values[kDeferredValues] = {reinterpret_cast<Word>(header.framePlayWindow),
                                        static_cast<Word>(ActionInteger(header, record, 0))};
  AddDeferredCall(header, FillClientCall, values);
}

void ActionFillWindowRectangle(RunHeader& header, std::byte* record) {
  const std::byte* corners = ParameterData(ActionParameter(record, 0), kRectangleBytes);
  if (!corners) return;
  // The corners are copied: the call outlives neither the run header nor
  // its display pass, but the events it came from may be gone by then.
  const auto corner = [corners](int n) { return static_cast<Word>(Load<std::int16_t>(corners + 2 * n)); };
  // The slots must match what FillRectangleCall reads: window, colour, then left, top, right and
  // bottom from slot 2. The record holds them the other way round, with the corners in parameter 0
  // and the colour in parameter 1.
  const Word values[kDeferredValues] = {reinterpret_cast<Word>(header.framePlayWindow),
                                        static_cast<Word>(ActionInteger(header, record, 1)),
                                        corner(0),
                                        corner(1),
                                        corner(2),
                                        corner(3)};
  AddDeferredCall(header, FillRectangleCall, values);
}

void ActionVerticalBlankOn(RunHeader& header, std::byte*) { SetVerticalBlankWait(header, true); }
void ActionVerticalBlankOff(RunHeader& header, std::byte*) { SetVerticalBlankWait(header, false); }

// The width lives in three places that have to change together: the run state, which centring and
// the expressions read, the frame's virtual rectangle, and the destruction rectangle.
void ActionSetVirtualWidth(RunHeader& header, std::byte* record) {
  const std::int32_t width = VirtualSizeOf(ActionInteger(header, record, 0));
  RunHeaderState& state = *header.state;
  if (width == state.virtualWidth) return;
  state.virtualWidth = width;
  if (header.frame) header.frame->virtualRect.right = width;
  // The destruction edge lies beyond the virtual area by the same margin that CenterDisplay may
  // scroll past it.
  state.destructionRect.right = width + kCentreMarginX;
}

void ActionSetVirtualHeight(RunHeader& header, std::byte* record) {
  const std::int32_t height = VirtualSizeOf(ActionInteger(header, record, 0));
  RunHeaderState& state = *header.state;
  if (height == state.virtualHeight) return;
  state.virtualHeight = height;
  if (header.frame) header.frame->virtualRect.bottom = height;
  state.destructionRect.bottom = height + kCentreMarginY;
}

void ActionSetBackgroundColour(RunHeader& header, std::byte* record) {
  const std::int32_t colour = ActionInteger(header, record, 0);
  if (!header.frame) return;
  // The value is stored without masking, and BackgroundColourExpression hands the same bits back.
  header.frame->backgroundColour = static_cast<COLORREF>(colour);
  header.state->redrawFlags |= kRedrawLayers;
  // A frame drawn straight into its window has no surface to repaint from.
  if ((header.frame->flags & kFrameNoSurfaceOfItsOwn) && header.frameWindow) {
    // FALSE tells Windows not to mark the background for erasing; the repaint itself comes later,
    // with the window's paint message.
    InvalidateRect(header.frameWindow, nullptr, FALSE);
  }
}

// All four parameters are evaluated before the layer is checked, so their expressions run even
// when the layer number turns out to be invalid. Layers are numbered from 1 here.
void ActionRemoveBackdropsAtPoint(RunHeader& header, std::byte* record) {
  const std::int32_t layer = LayerIndex(header, ActionInteger(header, record, 0));
  const std::int32_t x = ActionInteger(header, record, 1);
  const std::int32_t y = ActionInteger(header, record, 2);
  const bool fine = ActionInteger(header, record, 3) != 0;
  if (layer == kNoLayer) return;
  RemoveBackdropsAtPoint(header, x - header.displayOriginX, y - header.displayOriginY, layer, fine);
}

void ActionClearLayerBackdrops(RunHeader& header, std::byte* record) {
  const std::int32_t layer = LayerIndex(header, ActionInteger(header, record, 0));
  if (layer != kNoLayer) ClearLayerBackdrops(header, layer);
}

// Centring may leave the display in the margin left of or above the virtual area, where the
// leading edge is negative; it is reported as 0, so -20 reads as 0. The right and bottom edges are
// still computed from the unlimited value.
void DisplayLeftExpression(RunHeader& header) { PutIntegerResult(header, std::max(DisplayLeading(header, true), 0)); }
void DisplayTopExpression(RunHeader& header) { PutIntegerResult(header, std::max(DisplayLeading(header, false), 0)); }
void DisplayRightExpression(RunHeader& header) { PutIntegerResult(header, DisplayTrailing(header, true)); }
void DisplayBottomExpression(RunHeader& header) { PutIntegerResult(header, DisplayTrailing(header, false)); }

// The frame's own size, which the actions for the virtual size do not change.
void FrameWidthExpression(RunHeader& header) { PutIntegerResult(header, header.frame ? header.frame->width : 0); }
void FrameHeightExpression(RunHeader& header) { PutIntegerResult(header, header.frame ? header.frame->height : 0); }

void CollisionKindExpression(RunHeader& header) {
  const POINT point = PointArguments(header);
  std::int32_t kind = kPointFree;
  // The zone is tested first and wins: a point that lies both in a zone and on an obstacle reports
  // 2, and the obstacle test is not run.
  if (InLayerZone(header, point.x, point.y)) {
    kind = kPointInZone;
  } else if (OnObstacle(header, point.x, point.y)) {
    kind = kPointOnObstacle;
  }
  PutIntegerResult(header, kind);
}

// A width set as -1 reads back as kUnlimitedVirtualSize, because the limited value is the one
// stored.
void VirtualWidthExpression(RunHeader& header) { PutIntegerResult(header, header.state->virtualWidth); }
void VirtualHeightExpression(RunHeader& header) { PutIntegerResult(header, header.state->virtualHeight); }

void BackgroundColourExpression(RunHeader& header) {
  PutIntegerResult(header, header.frame ? static_cast<std::int32_t>(header.frame->backgroundColour) : 0);
}

}  // namespace qvx::player
