/*
 * Creates the main window from a descriptor laid out by the screen size in the program state, and
 * takes it down again together with the library's application object. The sizes must therefore be
 * current before CreateMainWindow runs. The window and its play window are published in the
 * runtime globals, and teardown clears them there. The flag teardown raises first switches
 * MainWindowProc to a short path for the messages that destruction itself sends.
 */
#include "shell/main_window.h"

#include "qvx/media_app.h"
#include "runner/application/application_loader.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"
#include "shell/resource_ids.h"
#include "shell/window_classes.h"

namespace qvx::player {

namespace {

constexpr DWORD kHostedStyle = WS_CHILD | WS_CLIPCHILDREN;
constexpr DWORD kTopLevelStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr std::int32_t kMaximumSizeSlack = 16;

DWORD ExtendedStyle(const ApplicationRecord& application) {
  const std::uint32_t flags = ExtendedHeaderFlags(application);
  DWORD style = 0;
  // WS_EX_NOINHERITLAYOUT keeps the mirrored layout from passing on to child windows.
  if (flags & kExtendedRightToLeftLayout) style |= WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT;
  if (flags & kExtendedRightToLeftReading) style |= WS_EX_RTLREADING;
  return style;
}

}  // namespace

void UpdateScreenSize() {
  ProgramState& program = Program();
  // The primary screen's size stands while there is no main window, or when its monitor cannot be
  // queried.
  program.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  program.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (HWND window = Globals().mainWindow) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
      program.screenWidth = monitor.rcMonitor.right - monitor.rcMonitor.left;
      program.screenHeight = monitor.rcMonitor.bottom - monitor.rcMonitor.top;
    }
  }
}

std::int32_t CreateMainWindow(const ApplicationRecord& application, HWND host) {
  const ProgramState& program = Program();
  RuntimeGlobals& globals = Globals();
  WindowDescriptor description = DescribeProgramWindow(kWindowDescriptorBasicSize, kMainWindowClass, host);
  if (host) {
    description.style = kHostedStyle;
    description.width = program.screenWidth;
    description.height = program.screenHeight;
  } else {
    description.style = kTopLevelStyle;
    // Half the screen, centred: 1920 x 1080 gives a 960 x 540 window at 480, 270.
    description.x = program.screenWidth / 4;
    description.y = program.screenHeight / 4;
    description.width = program.screenWidth / 2;
    description.height = program.screenHeight / 2;
  }
  description.extendedStyle = ExtendedStyle(application);
  description.maxClientWidth = program.screenWidth + kMaximumSizeSlack;
  description.maxClientHeight = program.screenHeight + 2 * GetSystemMetrics(SM_CYFRAME) +
                                    GetSystemMetrics(SM_CYCAPTION) + kMaximumSizeSlack;
  description.cursor = kStandardArrowCursor;
  description.background = reinterpret_cast<Word>(GetStockObject(BLACK_BRUSH));
  description.kind = kPlayWindowPlain;
  if (application.header.flags2 & kHeaderMultipleDocument) description.flags = kWindowMdiFrame;
  const std::uintptr_t created = PlayWindows().Create(globals.mediaApp, description);
  // Create returns either a pointer or a small failure number, so the cast below holds only above
  // the last failure value.
  if (created <= kLastPlayWindowFailure) return IDS_WINDOW_INITIALIZATION;
  globals.mainPlayWindow = reinterpret_cast<PlayWindow*>(created);
  globals.mainWindow = PlayWindows().Handle(globals.mainPlayWindow);
  return 0;
}

void DestroyMainWindow() {
  Program().destroyingMainWindow = true;
  RuntimeGlobals& globals = Globals();
  if (globals.mainPlayWindow) {
    DisableInputMethodForShutdown();
    PlayWindows().Destroy(globals.mainPlayWindow);
    globals.mainPlayWindow = nullptr;
    globals.mainWindow = nullptr;
    // WM_QUIT is delivered only when no posted message is left, so the loop discards the rest of
    // the queue undispatched and takes the quit message out too.
    PostQuitMessage(0);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
  }
  DestroyMediaApp(globals.mediaApp);
  globals.mediaApp = nullptr;
  if (globals.palette) DeleteObject(globals.palette);
  globals.palette = nullptr;
}

}  // namespace qvx::player
