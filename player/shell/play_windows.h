// The library's play windows as the program drives them: the main window
// and the frame windows are created, queried and destroyed through these
// operations only. Until the library's play windows are built, the pending
// implementation stands in for them (see PendingPlayWindows); tests put
// their own in place.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;
struct PlayWindow;

namespace qvx::player {

// The window description the library reads; fields are 32-bit and in the
// order of a CREATESTRUCT from `instance` to `className`.
struct WindowDescription {
  std::uint32_t size;  // 76, or 84 with the adopted window and one more word
  std::uint32_t reserved;
  HINSTANCE instance;
  HMENU menu;
  HWND parent;
  std::int32_t height;  // negative: a client height
  std::int32_t width;   // negative: a client width
  std::int32_t y;
  std::int32_t x;
  DWORD style;
  const wchar_t* title;
  const wchar_t* className;
  DWORD extendedStyle;
  std::int32_t maximumClientWidth;  // negative: a client size; else a window size
  std::int32_t maximumClientHeight;
  HCURSOR cursor;        // 1: the standard arrow
  std::uintptr_t background;  // a colour for a play area, else a brush
  std::uint32_t kind;         // kPlayAreaKind, or a plain window
  std::uint32_t flags;        // initial play-window flags
  HWND adoptedWindow;         // only in the longer form
  std::uint32_t frameOption;  // only in the longer form
};
QVX_ASSERT_SIZE_I686(WindowDescription, 84);
QVX_ASSERT_OFFSET_I686(WindowDescription, style, 36);
QVX_ASSERT_OFFSET_I686(WindowDescription, kind, 68);
QVX_ASSERT_OFFSET_I686(WindowDescription, adoptedWindow, 76);

inline constexpr std::uint32_t kBasicWindowDescriptionSize = 76;
inline constexpr std::uint32_t kFrameWindowDescriptionSize = 84;
inline constexpr std::uint32_t kPlainWindowKind = 2;
inline constexpr std::uint32_t kPlayAreaKind = 1;
inline const HCURSOR kStandardArrow = reinterpret_cast<HCURSOR>(1);

// Play-window flags.
inline constexpr std::uint16_t kPlayWindowStretched = 0x0002;
inline constexpr std::uint16_t kPlayWindowWide = 0x0080;
inline constexpr std::uint16_t kPlayWindowMdiFrame = 0x0200;
inline constexpr std::uint16_t kPlayWindowLayoutFrozen = 0x0400;  // subclassed by the program
inline constexpr std::uint16_t kPlayWindowMdiChild = 0x0800;
inline constexpr std::uint16_t kPlayWindowKeepsDC = 0x1000;

// ControlPlayWindow requests and the option bit they speak of.
inline constexpr std::int32_t kSetApplicationOptions = 2;
inline constexpr std::int32_t kGetApplicationOptions = 4;
inline constexpr std::int32_t kGetWindowOptions = 9;
inline constexpr std::int32_t kSetWindowOptions = 10;
inline constexpr std::uint32_t kWindowOptionVerticalBlank = 0x8;
inline constexpr std::uint32_t kSpritePoolOption = 0x4;

// Results of creation at or below this are failure codes.
inline constexpr std::uintptr_t kLastPlayWindowFailure = 32;

// A description of one of the program's windows: its size, class, parent,
// the program's instance and an empty title; the rest zero.
WindowDescription DescribeProgramWindow(std::uint32_t size, const wchar_t* className, HWND parent);

class PlayWindowOperations {
 public:
  virtual ~PlayWindowOperations() = default;

  // CreatePlayWindowW: the play window, or a failure code of 32 or less.
  virtual std::uintptr_t Create(MediaApp* mediaApp, const WindowDescription& description) = 0;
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
};

PlayWindowOperations& PlayWindows();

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

// The stand-in until the library's play windows are built: it creates the
// program's windows as plain windows of the description (an MDI frame gets
// its MDI client), keeps their flags and option words itself, and leaves
// out what needs a window surface (painting, surface notices, vertical
// blank).
PlayWindowOperations& PendingPlayWindows();

}  // namespace qvx::player
