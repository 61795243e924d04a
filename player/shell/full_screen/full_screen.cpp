/*
 * Switches the display into an application's full-screen mode and back. EnterFullScreen stores the
 * header flags, menu state, window placement and client size in the application's FullScreenState,
 * makes a small surface to carry the mode, chooses a mode by enumeration and switches;
 * LeaveFullScreen undoes this from the same record. The runtime's fullScreen flag is set only once
 * the switch has succeeded, and leaving does nothing without it. Both take a different path when a
 * display driver draws: the mode then belongs to the frame window instead of the main window, and
 * menu and border are removed.
 */
#include "shell/full_screen/full_screen.h"

#include <algorithm>
#include <cstring>

#include "objects/display/frame_surfaces.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "runner/cycle/frame_transitions.h"
#include "shell/frame_window.h"
#include "shell/full_screen/display_mode_match.h"
#include "shell/full_screen/display_mode_services.h"
#include "shell/main_window.h"
#include "shell/menu/application_menu.h"
#include "shell/pending_steps.h"
#include "shell/play_windows.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The saved placement is the system's 44-byte record.
static_assert(sizeof(WINDOWPLACEMENT) == 44);

constexpr std::int32_t kModeSurfaceSize = 32;
constexpr std::int32_t kFallbackDepth = 32;
constexpr double kLeastRatioTolerance = 0.005;
constexpr std::size_t kRatioPercentageAt = 12;
constexpr std::int32_t kPresentModeBase = 5;
constexpr std::int32_t kPresentModeStep = 16;
constexpr std::uint16_t kFullScreenHeaderFlags = kHeaderMenuBarHidden | kHeaderNoBorder;

// The extended header's tolerance of the modes' aspect ratio, in percent
// of the screen's; 0 for a header too short to hold it.
std::uint16_t RatioPercentage(const ApplicationRecord& application) {
  std::uint16_t percentage = 0;
  const void* header = application.extendedHeader;
  // The value sits in bytes 12 and 13, so the header needs at least 14 bytes. Copying it out
  // avoids any demand on its alignment.
  if (header && GetMemorySize(header) >= kRatioPercentageAt + sizeof percentage) {
    std::memcpy(&percentage, static_cast<const std::uint8_t*>(header) + kRatioPercentageAt, sizeof percentage);
  }
  return percentage;
}

DisplayModeMatch MatchFor(const ApplicationRecord& application) {
  DisplayModeMatch match =
      StartMatch(application.header.windowWidth, application.header.windowHeight, application.bitsPerPixel, 0);
  const ProgramState& program = Program();
  // Without all of these the match keeps ratioTest at 0 and accepts modes of any shape. The width
  // check also guards the division below.
  if (!Options().ignoreFullScreenResolution && (ExtendedHeaderFlags(application) & kExtendedFullScreenRatioTest) &&
      program.screenWidth > 0) {
    match.ratioTest = 1;
    match.screenRatio = static_cast<double>(program.screenHeight) / program.screenWidth;
    // The percentage is taken of the screen's ratio. On a 1920 x 1080 desktop the ratio is 0.5625,
    // so 10 percent allows a difference of 0.05625, which rejects 1280 x 800 at 0.625. A
    // percentage of 0 falls back to 0.005, still enough for 1366 x 768 at about 0.5622.
    match.ratioTolerance = std::max(RatioPercentage(application) * match.screenRatio / 100.0, kLeastRatioTolerance);
  }
  return match;
}

// The mode to switch to: the best that holds the application, else (for
// stretched windows) the nearest smaller one, else the desktop's size.
DisplayModeRecord ChooseMode(const ApplicationRecord& application, cSurfaceHandle* surface) {
  DisplayModeServices& modes = ModeServices();
  DisplayModeMatch match = MatchFor(application);
  modes.EnumDisplayModes(surface, MatchDisplayMode, reinterpret_cast<Word>(&match));
  // Only a stretched window can be shown in a mode smaller than itself, so others skip the second
  // pass. The match can be used again as it is: a depth of 0 means the first pass kept nothing,
  // and the ratio test stays in force.
  if (match.bestDepth == 0 && (application.header.flags1 & kHeaderStretchedWindow)) {
    match.pass = 1;
    modes.EnumDisplayModes(surface, MatchDisplayMode, reinterpret_cast<Word>(&match));
  }
  if (match.bestDepth == 0) return DisplayModeRecord{Program().screenWidth, Program().screenHeight, kFallbackDepth};
  return DisplayModeRecord{match.bestWidth, match.bestHeight, match.bestDepth};
}

// The surface that carries the switched mode: made from the prototype of
// the application's depth for the driver in use.
cSurfaceHandle* MakeModeSurface(const ApplicationRecord& application) {
  std::int32_t type = kTypeDibSectionWithDC;
  std::int32_t driver = kDriverBuiltIn;
  if (DisplayDriverDraws()) {
    type = kTypeDriverScreen;
    driver = DisplayDriverOfMode();
  }
  DisplayModeServices& modes = ModeServices();
  cSurfaceHandle* prototype = modes.Prototype(application.bitsPerPixel, type, driver);
  // Null when there is no prototype or the surface cannot be made; EnterFullScreen then gives up
  // the switch.
  return prototype ? modes.NewSurface(prototype, kModeSurfaceSize, kModeSurfaceSize) : nullptr;
}

// Depths not listed, 16 among them, give the 16-bit mode.
std::uint16_t DepthModeOfBits(std::int32_t bits) {
  switch (bits) {
    case 8:
      return kMode8Bit;
    case 15:
      return kMode15Bit;
    case 24:
      return kMode24Bit;
    case 32:
      return kMode32Bit;
    default:
      return kMode16Bit;
  }
}

// The library's depth follows the chosen mode, and its driver's.
void FollowDepth(const ApplicationRecord& application, cSurfaceHandle* surface, std::int32_t bits) {
  std::uint32_t mode = DepthModeOfBits(bits);
  const std::int32_t driver = ModeServices().Driver(surface);
  if (driver == kDriverDirect3D9) mode += kModeDisplayDriver;
  if (driver == kDriverDirect3D8) mode += kModeDisplayDriver | kModeDirect3D8;
  RuntimeGlobals& globals = Globals();
  if (mode == globals.displayMode) return;
  // The answer, not the request, is what gets stored, because the library reports the mode really
  // in force. displayModePrivate keeps just the depth bits of it, without the driver bits.
  const std::uint32_t inForce = ModeServices().SetMediaAppDisplayMode(application.mediaApp, mode);
  globals.displayMode = static_cast<std::uint16_t>(inForce);
  globals.displayModePrivate = static_cast<std::uint16_t>(inForce & kDepthModeMask);
}

// The frame's window surface takes over the mode the switch left in the
// full-screen surface.
void HandModeToFrame(const ApplicationRecord& application, cSurfaceHandle* surface) {
  if (!application.currentFrame) return;
  if (cSurfaceHandle* windowSurface = PlayWindows().Surface(application.framePlayWindow, 0)) {
    ModeServices().CopyDisplayModeState(windowSurface, surface);
  }
}

void CheckFullScreenItem(const ApplicationRecord& application, bool checked) {
  HMENU menu = application.menu;
  // GetMenuState answers -1 for a command the menu does not have, and such a menu is left alone.
  if (menu && GetMenuState(menu, kCommandFullScreen, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
    CheckMenuItem(menu, kCommandFullScreen, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

// A refused switch: windowed as before, though the placement and the
// header flags changed on the way stay as they are.
void GiveUpSwitch(ApplicationRecord& application, std::uint16_t frameFlags, bool frameWindowHidden) {
  FullScreenState& state = application.fullScreen;
  ModeServices().DeleteSurface(state.surface);
  state.surface = nullptr;
  if (frameWindowHidden) ShowWindow(application.frameWindow, SW_SHOWNORMAL);
  if (state.savedHeaderFlags & kHeaderStretchedWindow) {
    application.header.flags1 |= kHeaderStretchedWindow;
    frameFlags |= kWindowStretch;
  }
  PlayWindows().SetFlags(application.framePlayWindow, frameFlags);
  ApplyMainWindowStyle();
}

}  // namespace

void EnterFullScreen(ApplicationRecord& application, bool changeDepthMode) {
  FullScreenState& state = application.fullScreen;
  state.depth = -1;
  RuntimeGlobals& globals = Globals();
  if (globals.fullScreen || FrameTransitionRuns(application) || Options().ignoreApplicationDisplayMode) return;
  PlayWindowOperations& windows = PlayWindows();
  DisplayModeServices& modes = ModeServices();
  ProgramState& program = Program();
  HWND mainWindow = globals.mainWindow;
  const bool driver = DisplayDriverDraws();
  // A reference into the application's header: the changes below are what ApplyMainWindowStyle
  // goes by. The untouched value therefore has to be saved before the first of them.
  std::uint16_t& headerFlags = application.header.flags1;

  state.savedHeaderFlags = headerFlags;
  state.menuWasShown = GetMenu(mainWindow) ? 1 : 0;
  const std::uint16_t frameFlags = windows.Flags(application.framePlayWindow);
  if (driver) modes.FreeImageSurfaceBank(application.mediaApp);
  if (!IsWindowVisible(mainWindow)) {
    if ((headerFlags & kHeaderHasMenuBar) && !(headerFlags & kHeaderMenuBarHidden)) {
      ShowApplicationMenu(application);
      // The main window had no menu when menuWasShown was taken, so it is corrected here;
      // otherwise LeaveFullScreen would not bring the menu back.
      if (driver) state.menuWasShown = 1;
    }
    CenterMainWindow();
  }
  if (driver) {
    headerFlags |= kHeaderNoBorder;
    ApplyMainWindowStyle();
  }
  // The window has to be on screen before its placement is read, so that a maximised start is
  // saved as maximised.
  if (!IsWindowVisible(mainWindow)) {
    ShowWindow(mainWindow, (headerFlags & kHeaderStartMaximised) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }
  state.savedPlacement = WINDOWPLACEMENT{};
  // GetWindowPlacement fails unless the length is filled in first.
  state.savedPlacement.length = sizeof state.savedPlacement;
  GetWindowPlacement(mainWindow, &state.savedPlacement);
  bool frameWindowHidden = false;
  if (driver) {
    headerFlags = static_cast<std::uint16_t>((headerFlags & ~kHeaderHasMenuBar) | kFullScreenHeaderFlags);
    ApplyMainWindowStyle();
    CenterMainWindow();
    HideApplicationMenu(application);
    if (IsWindowVisible(application.frameWindow)) {
      ShowWindow(application.frameWindow, SW_HIDE);
      frameWindowHidden = true;
    }
  }

  const RECT client = windows.ClientRect(globals.mainPlayWindow);
  state.savedPlayWindowWidth = client.right;
  state.savedPlayWindowHeight = client.bottom;
  // UpdateScreenSize overwrites these after the switch, and the new client size is worked out from
  // the difference.
  const std::int32_t oldScreenWidth = program.screenWidth;
  const std::int32_t oldScreenHeight = program.screenHeight;
  // The painting flag is on only during the switch. Success and failure both put frameFlags back
  // without it.
  windows.SetFlags(application.framePlayWindow, frameFlags | kPlayWindowPaintsByDefault);
  if (!state.surface) state.surface = MakeModeSurface(application);
  if (!state.surface) return GiveUpSwitch(application, frameFlags, frameWindowHidden);
  const DisplayModeRecord mode = ChooseMode(application, state.surface);
  if (program.verticalBlank) {
    // A presentValue of 2 gives 5 + 16 * 2 = 37. It is set before the switch so that the new mode
    // starts with it.
    modes.SetPresentMode(state.surface, kPresentModeBase + kPresentModeStep * application.header.presentValue);
  }
  // LeaveFullScreen restores the mode with the same choice of window, so the two have to stay in
  // step.
  HWND switched = driver ? application.frameWindow : mainWindow;
  if (!modes.SetDisplayMode(state.surface, switched, mode.width, mode.height, mode.bitsPerPixel)) {
    return GiveUpSwitch(application, frameFlags, frameWindowHidden);
  }

  // Set before any resizing below: the frame window's WM_SIZE handling does not refresh the play
  // window's surface while this is 1.
  globals.fullScreen = 1;
  state.depth = mode.bitsPerPixel;
  HandModeToFrame(application, state.surface);
  if (changeDepthMode) FollowDepth(application, state.surface, mode.bitsPerPixel);
  UpdateScreenSize();
  SetPlayWindowClientSize(globals.mainPlayWindow, state.savedPlayWindowWidth + program.screenWidth - oldScreenWidth,
                          state.savedPlayWindowHeight + program.screenHeight - oldScreenHeight);
  windows.SetFlags(application.framePlayWindow, frameFlags);
  SetWindowPos(mainWindow, nullptr, 0, 0, program.screenWidth, program.screenHeight, SWP_NOZORDER);
  if (!driver && !IsZoomed(mainWindow)) {
    // Maximised and restored, the window takes the new screen size.
    ShowWindow(mainWindow, SW_MAXIMIZE);
    ShowWindow(mainWindow, SW_RESTORE);
  }
  CheckFullScreenItem(application, true);
  InvalidateRect(mainWindow, nullptr, TRUE);
  InvalidateRect(application.frameWindow, nullptr, TRUE);
}

void LeaveFullScreen(ApplicationRecord& application) {
  RuntimeGlobals& globals = Globals();
  if (FrameTransitionRuns(application) || !globals.fullScreen) return;
  FullScreenState& state = application.fullScreen;
  PlayWindowOperations& windows = PlayWindows();
  DisplayModeServices& modes = ModeServices();
  HWND mainWindow = globals.mainWindow;
  const bool driver = DisplayDriverDraws();
  // Whether a driver draws is asked once and kept, so all the steps below follow the same path.
  // The cached images go before the mode changes, as on entry.
  if (driver) modes.FreeImageSurfaceBank(application.mediaApp);

  std::uint16_t frameFlags = windows.Flags(application.framePlayWindow);
  windows.SetFlags(application.framePlayWindow, frameFlags | kPlayWindowPaintsByDefault);
  if (state.savedHeaderFlags & kHeaderStretchedWindow) {
    // Stretching comes back before the windows are resized. It is also put into frameFlags, so the
    // final SetFlags keeps it while dropping the painting flag.
    application.header.flags1 |= kHeaderStretchedWindow;
    frameFlags |= kWindowStretch;
    windows.SetFlags(application.framePlayWindow, frameFlags | kPlayWindowPaintsByDefault);
  }
  if (state.surface) {
    if (!driver) {
      modes.RestoreDisplayMode(state.surface, mainWindow);
      // Copied again after the restore, so that the frame's window surface takes over the restored
      // state in place of the switched one.
      HandModeToFrame(application, state.surface);
    } else if (application.currentFrame && application.frameSurface) {
      modes.RestoreDisplayMode(application.frameSurface, application.frameWindow);
    }
    modes.DeleteSurface(state.surface);
    state.surface = nullptr;
  }
  // Cleared before the windows get their old sizes, so that a WM_SIZE arriving at the frame window
  // from here on refreshes its surface again.
  globals.fullScreen = 0;
  SetPlayWindowClientSize(globals.mainPlayWindow, state.savedPlayWindowWidth, state.savedPlayWindowHeight);
  if (driver && state.menuWasShown) ShowApplicationMenu(application);
  // Replaces the whole word, which undoes the menu and border bits set on entry. It must come
  // before ApplyMainWindowStyle, which reads the header.
  application.header.flags1 = state.savedHeaderFlags;
  ApplyMainWindowStyle();
  CenterMainWindow();
  // After the centring, so that the saved position and the maximised or normal state have the last
  // word.
  SetWindowPlacement(mainWindow, &state.savedPlacement);
  windows.SetFlags(application.framePlayWindow, frameFlags);
  // With a driver, the frame window was hidden on entry and is still hidden at this point.
  if (!IsWindowVisible(application.frameWindow)) ShowWindow(application.frameWindow, SW_SHOWNORMAL);
  if (driver && application.frameSurface) {
    // The play window gets the application's own frame surface back before it is refreshed. The
    // effect surface is dropped with it and made anew at its next use.
    windows.AttachSurface(application.framePlayWindow, application.frameSurface);
    if (application.currentFrame) FreeFrameEffectSurface(*application.currentFrame);
  }
  windows.RefreshSurface(application.framePlayWindow);
  InvalidateRect(application.frameWindow, nullptr, TRUE);
  InvalidateRect(mainWindow, nullptr, TRUE);
  // Windows sends this message itself when a window gains the focus; here it is sent directly, to
  // have the palette realised for the restored mode.
  SendMessageW(mainWindow, WM_QUERYNEWPALETTE, 0, 0);
  CheckFullScreenItem(application, false);
}

}  // namespace qvx::player
