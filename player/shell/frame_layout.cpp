/*
 * Works out window rectangles and styles from sizes and header flags, without touching a window.
 * FrameWindowTarget picks the rule for the frame window and calls AspectFit when it is stretched
 * with its proportions kept. LayoutDockedWindows rewrites the boxes it is given and returns the
 * margins they take up.
 */
#include "shell/frame_layout.h"

#include <algorithm>
#include <climits>

#include "qvx/application_record.h"

namespace qvx::player {

namespace {

constexpr DWORD kRemovedWithBorder = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;

std::int32_t Centre(std::int32_t room, std::int32_t size) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(room) - size) / 2);
}

// a * b / c without overflow, within 32 bits.
std::int32_t Scaled(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int64_t value = static_cast<std::int64_t>(a) * b / c;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

WindowBox AspectFit(SIZE frame, SIZE client) {
  std::int32_t width;
  std::int32_t height;
  // The side on which the frame is relatively larger fills the client area and the other is
  // scaled. A 640x480 frame in 1000x600 compares 0.64 with 0.8, so the height becomes 600, the
  // width 600 * 640 / 480 = 800 and x (1000 - 800) / 2 = 100.
  if (static_cast<double>(frame.cx) / client.cx > static_cast<double>(frame.cy) / client.cy) {
    width = client.cx;
    height = frame.cx != 0 ? Scaled(client.cx, frame.cy, frame.cx) : frame.cy;
  } else {
    height = client.cy;
    width = frame.cy != 0 ? Scaled(client.cy, frame.cx, frame.cy) : frame.cx;
  }
  // A very flat or narrow frame could scale to 0, so each side is kept at 1 or more.
  width = std::max(width, 1);
  height = std::max(height, 1);
  return {Centre(client.cx, width), Centre(client.cy, height), width, height};
}

std::optional<WindowBox> FrameWindowTarget(const FrameLayoutInputs& in) {
  WindowBox target = in.current;
  const SIZE frame = in.frame.value_or(SIZE{in.current.width, in.current.height});
  // Settled before any header flag is looked at, so a sub-application is neither stretched nor
  // centred: its x and y stay as they are and only the size can change.
  if (in.subApplication) {
    if (in.subApplicationFlags & kSubApplicationFixedSize) {
      target.width = in.granted.cx;
      target.height = in.granted.cy;
    } else if (in.subApplicationFlags & kSubApplicationKeepSize) {
      return std::nullopt;
    } else {
      target.width = std::min(in.granted.cx, frame.cx);
      target.height = std::min(in.granted.cy, frame.cy);
    }
    return target;
  }
  if (in.multipleDocumentTopLevel) return std::nullopt;
  const bool stretched = in.headerFlags1 & kHeaderStretchedWindow;
  if (stretched && (in.headerFlags1 & kHeaderKeepAspectRatio)) return AspectFit(frame, in.client);
  if (stretched) return WindowBox{0, 0, in.client.cx, in.client.cy};
  const SIZE size = in.frame.value_or(in.headerWindow);
  target.width = size.cx;
  target.height = size.cy;
  if (!(in.headerFlags2 & kHeaderFrameNotCentred)) {
    target.x = Centre(std::min(in.client.cx, in.screen.cx), size.cx);
    target.y = Centre(std::min(in.client.cy, in.screen.cy), size.cy);
  }
  return target;
}

// Top and bottom windows go first because the side windows are fitted between their margins.
// Windows on one side share a margin as large as the largest visible one, not their sum; a hidden
// window is laid out but adds nothing. With a client height of 600, top 40 and bottom 20, side
// windows get y 40 and height 540.
DockLayout LayoutDockedWindows(SIZE client, std::span<DockedWindow> windows) {
  RECT margins{0, 0, 0, 0};
  for (DockedWindow& window : windows) {
    if (window.side == kSubApplicationDockTop) {
      if (window.visible) margins.top = std::max<LONG>(margins.top, window.box.height);
      window.box.width = client.cx;
    } else if (window.side == kSubApplicationDockBottom) {
      if (window.visible) margins.bottom = std::max<LONG>(margins.bottom, window.box.height);
      window.box.y = client.cy - margins.bottom;
      window.box.width = client.cx;
    }
  }
  for (DockedWindow& window : windows) {
    if (window.side == 0) {
      if (window.visible) margins.left = std::max<LONG>(margins.left, window.box.width);
    } else if (window.side == kSubApplicationDockRight) {
      if (window.visible) margins.right = std::max<LONG>(margins.right, window.box.width);
      window.box.x = client.cx - margins.right;
    } else {
      continue;
    }
    window.box.y = margins.top;
    window.box.height = std::max<std::int32_t>(0, client.cy - margins.top - margins.bottom);
  }
  const WindowBox mdiClient{margins.left, margins.top, client.cx - margins.left - margins.right,
                            client.cy - margins.top - margins.bottom};
  return {mdiClient, margins};
}

DWORD MainWindowStyle(DWORD style, std::uint16_t headerFlags1, std::uint16_t headerFlags2) {
  // WS_MINIMIZEBOX is not in the mask, so a borderless window keeps that bit if it had it.
  if (headerFlags1 & kHeaderNoBorder) return style & ~kRemovedWithBorder;
  DWORD wanted = WS_CAPTION | WS_SYSMENU;
  if (!(headerFlags2 & kHeaderNoMinimiseBox)) wanted |= WS_MINIMIZEBOX;
  if (!(headerFlags2 & kHeaderNoMaximiseBox)) wanted |= WS_MAXIMIZEBOX;
  if (!(headerFlags2 & kHeaderNoSizingBorder)) wanted |= WS_THICKFRAME;
  return (style & ~WS_OVERLAPPEDWINDOW) | wanted;
}

POINT CentredPosition(SIZE window, SIZE screen) {
  constexpr LONG kBit30 = 0x40000000;
  POINT point{Centre(screen.cx, window.cx), Centre(screen.cy, window.cy)};
  // A small negative number has bit 30 set in two's complement: a window 1000 wide on a screen 800
  // wide gives -100, which becomes 0.
  if (point.x & kBit30) point.x = 0;
  if (point.y & kBit30) point.y = 0;
  return point;
}

}  // namespace qvx::player
