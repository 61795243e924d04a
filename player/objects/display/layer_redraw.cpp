#include "objects/display/layer_redraw.h"

#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "runner/frames/frame_chunks.h"
#include "runner/frames/frame_parts.h"
#include "runner/frames/frame_record.h"
#include "shell/frame_window.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// First-layer flags: the layer repeats across the frame.
constexpr std::uint32_t kLayerWrapsX = 0x20;
constexpr std::uint32_t kLayerWrapsY = 0x40;

// Whether the window shows part of the frame along one axis: always when
// the first layer wraps that way, else when the scroll position leaves some
// of the frame's virtual extent in view.
bool ShowsFrame(bool wraps, std::int32_t scroll, std::int32_t size, std::int32_t virtualEnd) {
  if (wraps) return true;
  const bool unlimited = virtualEnd == -1;
  return scroll + size >= 0 && (unlimited || scroll < virtualEnd);
}

}  // namespace

void RedrawLayers(RunHeader& header, std::uint32_t flags) {
  PlayWindow* window = header.framePlayWindow;
  cSurfaceHandle* surface = GetWindowSurface(window, 0);
  if (!surface || !header.frame) return;
  FrameRecord& frame = *header.frame;
  const std::int32_t width = surface->GetWidth();
  const std::int32_t height = surface->GetHeight();
  if (!(flags & kRedrawLeaveFirstLayer)) {
    const std::uint32_t layerFlags = frame.layerCount > 0 ? frame.layers[0].stored.flags : 0;
    if ((frame.flags & kFrameShowsDesktop) && (flags & kRedrawRendering)) {
      RefreshScreenBehindWindow();
    } else if (!(Globals().displayMode & kModeDisplayDriver) && !(frame.flags & kFrameKeepsPicture) &&
               ShowsFrame(layerFlags & kLayerWrapsX, frame.scrollX, width, frame.virtualRect.right) &&
               ShowsFrame(layerFlags & kLayerWrapsY, frame.scrollY, height, frame.virtualRect.bottom)) {
      FillWindowRect(window, 0, 0, width - 1, height - 1, PaletteRelative(frame.backgroundColour));
    }
  }
  if (!(flags & kRedrawNoWindowUpdate)) UpdatePlayWindow(window);
}

}  // namespace qvx::player
