// Rebuilding the frame's display from its layers: the window's background,
// the backdrop items and run-time backdrops of each layer (drawn into the
// window for layer 0 in software display, as sprites otherwise), their
// zones and layer 0's collision planes; and scrolling the frame.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// RedrawLayers flags.
inline constexpr std::uint32_t kRedrawNoWindowUpdate = 0x2;
inline constexpr std::uint32_t kRedrawOriginMoved = 0x4;  // objects placed again, then a full display pass
inline constexpr std::uint32_t kRedrawRendering = 0x8;
inline constexpr std::uint32_t kRedrawKeepPlanes = 0x10;
inline constexpr std::uint32_t kRedrawClearPlanesByRect = 0x20;
inline constexpr std::uint32_t kRedrawLeaveFirstLayer = 0x40;
inline constexpr std::uint32_t kRedrawMarkedLayersOnly = 0x80;
inline constexpr std::uint32_t kRedrawRenderingToo = 0x100;
inline constexpr std::uint32_t kRedrawDeleteSpritesNow = 0x200;

// The codes of the display pass's requests.
inline constexpr std::uint32_t kRedrawAll = kRedrawNoWindowUpdate | kRedrawOriginMoved;  // 6
inline constexpr std::uint32_t kRedrawKeepingPlanes = kRedrawAll | kRedrawKeepPlanes;   // 0x16
inline constexpr std::uint32_t kRedrawMarked = kRedrawAll | kRedrawMarkedLayersOnly;    // 0x86

void RedrawLayers(RunHeader& header, std::uint32_t flags);

// Moves the display to the run header's requested scroll position:
// pixels moved and strips redrawn when the window moved less than three
// quarters of itself, else a full redraw.
void ScrollFrame(RunHeader& header);
// Makes the requested scroll position current without drawing.
void ApplyScrollPosition(RunHeader& header);

// Shared by the redraw and the scroll: the objects of layers that ask to
// be shown or hidden, and the display pass that follows a rebuild.
void RunLayerRequests(RunHeader& header, FrameRecord& frame);
void RunFullDisplayPass(RunHeader& header);

// The objects of a layer (every layer for -1) shown or hidden.
void ShowLayerObjects(RunHeader& header, std::int32_t layer, bool show);
// Places the objects for a new display origin (frame coordinates at the
// window's top-left corner) before the layers are redrawn.
void PlaceObjectsAfterScroll(RunHeader& header, std::int32_t x, std::int32_t y);

}  // namespace qvx::player
