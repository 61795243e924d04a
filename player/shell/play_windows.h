// The library's play windows as the program drives them: the main window
// and the frame windows are created, queried and destroyed through these
// operations only. They call the library (see LibraryPlayWindows); tests
// put their own in place to record what the program asks or to refuse it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/play_windows.h"

namespace qvx::player {

// The program describes its frame windows with one word past the library's
// record; the library reads no further than the adopted window.
struct FrameWindowDescriptor {
  WindowDescriptor descriptor;
  std::uint32_t unused;
};
QVX_ASSERT_SIZE_I686(FrameWindowDescriptor, 84);
QVX_ASSERT_OFFSET_I686(FrameWindowDescriptor, unused, 80);

inline constexpr std::uint32_t kFrameWindowDescriptorSize = 84;

// ControlPlayWindow's application options: bit 0x4 is the program's, set
// while an application that needs a sprite pool is open.
inline constexpr std::uint32_t kSpritePoolOption = 0x4;

// A description of one of the program's windows: its size, class, parent,
// the program's instance and an empty title; the rest zero.
WindowDescriptor DescribeProgramWindow(std::uint32_t size, const wchar_t* className, HWND parent);

class PlayWindowOperations {
 public:
  virtual ~PlayWindowOperations() = default;

  // CreatePlayWindowW: the play window, or a failure code of 32 or less.
  // The descriptor's size says how much of the record behind it is read.
  virtual std::uintptr_t Create(MediaApp* mediaApp, const WindowDescriptor& descriptor) = 0;
  // DestroyPlayWindow: the window and its record.
  virtual void Destroy(PlayWindow* window) = 0;
  // GetPlayWindowFlags (0 for null), GetPlayWindowHandle, GetPlayWindowMdiClient.
  virtual std::uint16_t Flags(PlayWindow* window) = 0;
  virtual HWND Handle(PlayWindow* window) = 0;
  virtual HWND MdiClient(PlayWindow* window) = 0;
  // ControlPlayWindow.
  virtual std::uint32_t Control(PlayWindow* window, std::int32_t request, std::uint32_t value, std::int32_t count) = 0;
  // PaintWindowToScreen: the window surface straight onto the screen.
  virtual void PaintToScreen(PlayWindow* window) = 0;
  // ActivateWindowSurface, RefreshWindowSurface: only display drivers act.
  virtual void ActivateSurface(PlayWindow* window) = 0;
  virtual void RefreshSurface(PlayWindow* window) = 0;

  // These default to the library's own, so that a double overrides only
  // what it watches.
  // SetPlayWindowFlags.
  virtual void SetFlags(PlayWindow* window, std::uint16_t flags);
  // SetPlayWindowMenu: the menu (null removes it), the window's stored
  // height kept in step; returns the menu.
  virtual HMENU SetMenu(PlayWindow* window, HMENU menu);
  // GetWindowSurface (0: the window's drawing surface) and
  // AttachWindowSurface (a surface of the caller's as surface 0).
  virtual cSurfaceHandle* Surface(PlayWindow* window, std::int32_t which);
  virtual bool AttachSurface(PlayWindow* window, cSurfaceHandle* surface);
  // GetWindowClientRect: {0, 0, the largest client width and height}.
  virtual RECT ClientRect(PlayWindow* window);
};

// The operations in force: the library's unless a ScopedPlayWindows says
// otherwise.
PlayWindowOperations& PlayWindows();

// The library's own play windows.
PlayWindowOperations& LibraryPlayWindows();

// Puts other operations in force until it goes out of scope.
class ScopedPlayWindows {
 public:
  explicit ScopedPlayWindows(PlayWindowOperations& operations);
  ~ScopedPlayWindows();
  ScopedPlayWindows(const ScopedPlayWindows&) = delete;
  ScopedPlayWindows& operator=(const ScopedPlayWindows&) = delete;

 private:
  PlayWindowOperations* previous_;
};

}  // namespace qvx::player
