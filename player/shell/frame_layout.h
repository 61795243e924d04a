// The arithmetic of the window layout: where the frame window goes inside
// the main window, and how docked sub-application windows share the main
// client area with the MDI client. Pure functions of their inputs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

namespace qvx::player {

struct WindowBox {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
  bool operator==(const WindowBox&) const = default;
};

struct FrameLayoutInputs {
  WindowBox current;  // in the parent's client coordinates
  bool subApplication = false;
  std::uint32_t subApplicationFlags = 0;
  SIZE granted{};  // the size the parent grants a sub-application
  bool multipleDocumentTopLevel = false;
  std::uint16_t headerFlags1 = 0;
  std::uint16_t headerFlags2 = 0;
  SIZE client{};  // of the main window
  SIZE screen{};
  // The frame's virtual size when a frame is loaded.
  std::optional<SIZE> frame;
  SIZE headerWindow{};  // the header's window size
};

// Where the frame window belongs; nothing when its place is not the
// layout's to change.
std::optional<WindowBox> FrameWindowTarget(const FrameLayoutInputs& in);

// Stretched with its aspect kept: the largest box of the frame's
// proportions inside the client area, centred.
WindowBox AspectFit(SIZE frame, SIZE client);

// One docked window: its side, whether it shows, and its box, which the
// layout rewrites as far as the side decides it.
struct DockedWindow {
  std::uint32_t side;  // one of kSubApplicationDock* (0 left)
  bool visible;
  WindowBox box;
};

// Lays the docked windows out along the client area's edges; returns the
// box left for the MDI client inside their margins, and the margins.
struct DockLayout {
  WindowBox mdiClient;
  RECT margins;
};
DockLayout LayoutDockedWindows(SIZE client, std::span<DockedWindow> windows);

// The main window's style for the application's header flags: without a
// border and caption, or overlapped with the boxes the header keeps.
DWORD MainWindowStyle(DWORD style, std::uint16_t headerFlags1, std::uint16_t headerFlags2);

// Centred on a screen, a coordinate with bit 30 set (off to the left or
// the top) becoming 0.
POINT CentredPosition(SIZE window, SIZE screen);

}  // namespace qvx::player
