/*
 * Runs a rebuild of the frame's layers from the lowest up. RedrawLayers first handles show and
 * hide requests and object placement after a scroll, then paints the background and clears the
 * collision planes, and then lets RedrawLayer rebuild items and run-time backdrops layer by layer
 * through one shared LayerPass. Requests are flag bits on the layers: RunLayerRequests only reads
 * them and RedrawLayer clears them, so the first must come before the second. A moved origin ends
 * with a full display pass.
 */
#include "objects/display/layer_redraw.h"

#include "objects/display/deferred_calls.h"
#include "objects/display/frame_rendering.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_backdrops.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_items.h"
#include "objects/display/layer_pass.h"
#include "objects/display/layer_zones.h"
#include "objects/object_sprites.h"
#include "qvx/play_windows.h"
#include "qvx/playfield_planes.h"
#include "qvx/sprites.h"
#include "runner/frames/frame_parts.h"
#include "runner/frames/frame_record.h"
#include "shell/frame_window.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kWholePlane = 32767;

// Whether the window shows part of the frame along one axis: always when
// the first layer wraps that way, else when the scroll position leaves some
// of the frame's virtual extent in view.
bool ShowsFrame(bool wraps, std::int32_t scroll, std::int32_t size, std::int32_t virtualEnd) {
  if (wraps) return true;
  const bool unlimited = virtualEnd == kUnlimitedVirtualSide;
  // With size 640 and a virtual end of 1000, scroll positions from -640 to 999 count as showing
  // the frame.
  return scroll + size >= 0 && (unlimited || scroll < virtualEnd);
}

void PaintBackground(RunHeader& header, FrameRecord& frame, std::uint32_t flags, std::int32_t width,
                     std::int32_t height) {
  const std::uint32_t layerFlags = frame.layerCount > 0 ? frame.layers[0].stored.flags : 0;
  // A frame that shows the desktop but is redrawn without kRedrawRendering goes on to the second
  // test and can be filled with the background colour.
  if ((frame.flags & kFrameShowsDesktop) && (flags & kRedrawRendering)) {
    RefreshScreenBehindWindow();
  } else if (!DisplayUsesDriver() && !(frame.flags & kFrameKeepsPicture) &&
             ShowsFrame(layerFlags & kLayerWrapsX, frame.scrollX, width, frame.virtualRect.right) &&
             ShowsFrame(layerFlags & kLayerWrapsY, frame.scrollY, height, frame.virtualRect.bottom)) {
    FillWindowRect(header.framePlayWindow, 0, 0, width - 1, height - 1, PaletteRelative(frame.backgroundColour));
  }
}

void ClearPlanes(LayerPass& pass) {
  // Shapes are stamped from origin 0, 0; RedrawLayers moves the origin to the scroll offset once
  // the layers are done.
  if (pass.wholeFramePlanes) SetPlayfieldMaskOrigin(pass.window, 0, 0);
  if (pass.flags & kRedrawClearPlanesByRect) {
    FillPlayfieldMaskRect(pass.window, -kWholePlane, -kWholePlane, kWholePlane, kWholePlane, 0);
  } else {
    ClearPlayfieldMasks(pass.window, 0);
  }
  pass.planesClean = true;
}

void RedrawLayer(LayerPass& pass, std::int32_t index) {
  FrameLayer& layer = pass.frame.layers[index];
  std::uint32_t& flags = layer.stored.flags;
  // Done before any early return, so a hidden or unmarked layer also takes over its pending move,
  // and the zeroing keeps it from being added twice.
  layer.offsetX += layer.pendingOffsetX;
  layer.offsetY += layer.pendingOffsetY;
  layer.pendingOffsetX = layer.pendingOffsetY = 0;
  if (flags & kLayerShowRequest) flags |= kLayerShown;
  pass.masksOnly = false;
  if (!(flags & kLayerShown)) {
    // A hidden first layer is still walked when the planes are rebuilt, because they were just
    // cleared and its shapes would otherwise be lost.
    if (index != 0 || !pass.rebuildPlanes) return;
    pass.masksOnly = true;
  }
  if (pass.flags & kRedrawMarkedLayersOnly) {
    if (!(flags & kLayerRedrawRequest)) return;
    // The mark is cleared only in a marked-layers pass; a full rebuild leaves it set.
    flags &= ~kLayerRedrawRequest;
  }
  pass.layer = &layer;
  pass.layerIndex = index;
  pass.offset = DisplayOffsetOf(pass.frame, layer);
  EmptyLayerZones(layer);
  const bool hiding = flags & kLayerHideRequest;
  if (!hiding) {
    flags &= ~kLayerShowRequest;
    // While hiding, the items of upper layers are skipped, as their sprites were queued for
    // deletion before the walk. Layer 0 is walked for its zones and shapes alone.
    RedrawLayerItems(pass);
  } else if (index == 0) {
    pass.masksOnly = true;
    RedrawLayerItems(pass);
  }
  RedrawLayerBackdrops(pass);
  // Cleared last, so the layer still reads as being hidden while its backdrops are redrawn.
  if (hiding) flags &= ~(kLayerHideRequest | kLayerShown);
}

}  // namespace

// Shows or hides the objects of the layers that ask for it.
void RunLayerRequests(RunHeader& header, FrameRecord& frame) {
  for (std::int32_t i = 0; i < frame.layerCount; ++i) {
    const std::uint32_t flags = frame.layers[i].stored.flags;
    // With both requests set the objects are shown and then hidden, so hiding wins.
    if (flags & kLayerShowRequest) ShowLayerObjects(header, i, true);
    if (flags & kLayerHideRequest) ShowLayerObjects(header, i, false);
  }
}

// What a display pass does after the layers were rebuilt.
void RunFullDisplayPass(RunHeader& header) {
  PlayWindow* window = header.framePlayWindow;
  RunDeferredCalls(header);
  ApplySpriteChanges(window);
  SaveRedrawListBackgrounds(header);
  DrawSprites(window);
  DrawRedrawList(header);
  CompleteFrameSurface(header);
  UpdatePlayWindow(window);
  DiscardDeferredCalls(header);
}

void RedrawLayers(RunHeader& header, std::uint32_t flags) {
  if (!header.frame || !header.application) return;
  PlayWindow* window = header.framePlayWindow;
  cSurfaceHandle* surface = GetWindowSurface(window, 0);
  // Leaving here changes nothing, so requests and pending offsets wait for the next rebuild.
  if (!surface) return;
  FrameRecord& frame = *header.frame;
  const std::int32_t width = surface->GetWidth();
  const std::int32_t height = surface->GetHeight();
  const bool rendering = flags & (kRedrawRendering | kRedrawRenderingToo);
  if (rendering) BeginFrameRendering(header, true);
  if (flags & (kRedrawOriginMoved | kRedrawRendering | kRedrawRenderingToo)) RunLayerRequests(header, frame);
  // An unmarked first layer is left out altogether. Otherwise the background would be painted over
  // it and the planes cleared, and RedrawLayer would then return without restoring either.
  if ((flags & kRedrawMarkedLayersOnly) && !(flags & kRedrawLeaveFirstLayer) &&
      (frame.layerCount == 0 || !(frame.layers[0].stored.flags & kLayerRedrawRequest))) {
    flags |= kRedrawLeaveFirstLayer;
  }
  const bool driver = DisplayUsesDriver();
  LayerPass pass{header, *header.application, frame, window, *surface, flags, width - 1, height - 1, driver,
                 (frame.flags & kFrameWholeFramePlanes) != 0, false, false};
  // Without the driver layer 0 is drawn directly and has no sprites to drop.
  for (std::int32_t i = driver ? 0 : 1; i < frame.layerCount; ++i) {
    if (frame.layers[i].stored.flags & kLayerHideRequest) DropLayerItemSprites(pass, frame.layers[i]);
  }
  if (flags & kRedrawOriginMoved) {
    if (flags & kRedrawMarkedLayersOnly) ChangeSpriteState(window, nullptr, kStateRedraw);
    PlaceObjectsAfterScroll(header, frame.scrollX, frame.scrollY);
    flags |= kRedrawDeleteSpritesNow;
    // The pass holds its own copy of the flags, and DropSprite reads that one; without this line
    // sprites dropped in the walk would still be deleted later instead of at once.
    pass.flags = flags;
    ChangeSpriteState(window, nullptr, kStateRedraw);
  }
  const bool firstLayer = !(flags & kRedrawLeaveFirstLayer);
  if (firstLayer) PaintBackground(header, frame, flags, width, height);
  // Known only now, after the first layer's part is settled; the pass was built with it false.
  // Clearing must precede the walk, which stamps the shapes anew.
  pass.rebuildPlanes = firstLayer && !(flags & kRedrawKeepPlanes);
  if (pass.rebuildPlanes) ClearPlanes(pass);
  for (std::int32_t i = firstLayer ? 0 : 1; i < frame.layerCount; ++i) RedrawLayer(pass, i);
  // Done even when the planes were kept, so that they follow the scroll position. The unwrapped
  // offset is used because the planes cover the frame itself, not its repeats.
  if (pass.wholeFramePlanes && frame.layerCount > 0) {
    const POINT origin = UnwrappedOffsetOf(frame, frame.layers[0]);
    SetPlayfieldMaskOrigin(window, origin.x, origin.y);
  }
  if (rendering) CompleteFrameSurface(header);
  if (!(flags & kRedrawNoWindowUpdate)) UpdatePlayWindow(window);
  if (flags & kRedrawOriginMoved) RunFullDisplayPass(header);
}

}  // namespace qvx::player
