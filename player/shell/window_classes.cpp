/*
 * Prepares the process for its first window: fills in the program's file name, purges stale
 * temporary folders when no other runtime is seen, then registers the main and frame classes.
 * RegisterWindowClasses has to run before this process creates its main window, because the scan
 * cannot tell that window from another copy's and would skip the purge.
 */
#include "shell/window_classes.h"

#include <windows.h>
#include <commctrl.h>

#include "runner/data/temp_folders.h"
#include "shell/frame_window_procedure.h"
#include "shell/main_window_procedure.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

constexpr const wchar_t* kScreenSaverClass = L"WindowsScreenSaverClass";
constexpr int kClassNameLimit = 64;  // 63 characters and the terminator
constexpr std::uint16_t kVersionWithSmallIcons = 0x0400;
constexpr std::int32_t kClassRefused = IDS_CANNOT_INITIALIZE;
// CS_OWNDC gives each window a device context that keeps its settings between uses, so painting
// code must restore what it changes. Without CS_DBLCLKS no double-click messages arrive.
constexpr UINT kClassStyle = CS_OWNDC | CS_DBLCLKS;

// Ignores case, as Windows does for class names, and does not depend on the user's locale.
bool SameClass(const wchar_t* a, const wchar_t* b) { return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL; }

BOOL CALLBACK FindRuntimeOrScreenSaver(HWND window, LPARAM found) {
  wchar_t name[kClassNameLimit];
  if (GetClassNameW(window, name, kClassNameLimit) && (SameClass(name, kMainWindowClass) || SameClass(name, kScreenSaverClass))) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

bool RegisterMainClass(HINSTANCE instance) {
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
  if (System().version < kVersionWithSmallIcons) {
    WNDCLASSW plain{kClassStyle, MainWindowClassProc, 0, kWindowExtraBytes, instance, icon, nullptr, nullptr, nullptr,
                    kMainWindowClass};
    return RegisterClassW(&plain);
  }
  auto* small = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, 16, 16, 0));
  WNDCLASSEXW extended{sizeof(WNDCLASSEXW), kClassStyle, MainWindowClassProc, 0, kWindowExtraBytes, instance, icon,
                       nullptr, nullptr, nullptr, kMainWindowClass, small};
  return RegisterClassExW(&extended);
}

// The background brush is null here and in the main class, so Windows erases nothing and the
// window procedures must paint the background.
bool RegisterFrameClass(HINSTANCE instance) {
  WNDCLASSW frame{kClassStyle, FrameWindowClassProc, 0, kWindowExtraBytes, instance, nullptr, nullptr, nullptr, nullptr,
                  kFrameWindowClass};
  return RegisterClassW(&frame);
}

}  // namespace

bool AnotherRuntimeOrScreenSaverRuns() {
  bool found = false;
  // A match stops the enumeration, which makes EnumWindows return 0 just as an error does, so only
  // the flag is read.
  EnumWindows(FindRuntimeOrScreenSaver, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::int32_t RegisterWindowClasses() {
  InitCommonControls();
  ProgramOptions& options = Options();
  if (!options.sourceProgram) options.sourceProgram = ProgramFileName();
  if (!AnotherRuntimeOrScreenSaverRuns()) PurgeStaleTempFolders();
  HINSTANCE instance = Globals().instance ? Globals().instance : GetModuleHandleW(nullptr);
  if (!RegisterMainClass(instance) || !RegisterFrameClass(instance)) return kClassRefused;
  Globals().soundFlags = kSoundSamplesOn | kSoundMusicOn;
  return 0;
}

}  // namespace qvx::player
