// The program's process-wide set-up for tests that open applications: the
// window classes, the library's application object, the screen size, and
// message boxes that answer at once, display modes played by a fake;
// everything put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "qvx/media_app.h"
#include "runner/application/application_loader.h"
#include "shell/current_application.h"
#include "shell/main_window.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/fake_mode_services.h"
#include "support/fake_platform.h"

namespace qvx::test {

inline BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

inline BOOL CALLBACK CountWindowAndChildren(HWND window, LPARAM counter) {
  CountWindow(window, counter);
  EnumChildWindows(window, CountWindow, counter);
  return TRUE;
}

// Every window of the thread, children included.
inline int CountThreadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindowAndChildren, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Opens an application as the program does: its frame window a child of
// the main window, with the program's extra window bytes.
inline ApplicationRecord* OpenAsTheProgram(const std::wstring& path) {
  constexpr DWORD kFrameWindowStyle = WS_CHILD | WS_CLIPSIBLINGS;
  constexpr std::int32_t kFrameWindowExtraBytes = 4;
  return player::OpenApplication(path.c_str(), 0, nullptr, nullptr, kFrameWindowStyle, kFrameWindowExtraBytes);
}

class ProgramEnvironment : public ::testing::Test {
 protected:
  ProgramEnvironment() {
    player::Options() = player::ProgramOptions{};
    player::RegisterWindowClasses();
    player::Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
    player::UpdateScreenSize();
  }
  ~ProgramEnvironment() override {
    while (player::OpenApplicationCount() > 0) player::CloseApplication(player::OpenApplicationAt(0));
    player::SetCurrentApplication(nullptr);
    player::DestroyMainWindow();
    RuntimeGlobals& globals = player::Globals();
    globals.displayMode = 0;
    globals.displayModePrivate = 0;
    globals.framePlayWindow = nullptr;
    globals.frameWindow = nullptr;
    player::Program() = player::ProgramState{};
    player::Options() = player::ProgramOptions{};
    UnregisterClassW(player::kMainWindowClass, GetModuleHandleW(nullptr));
    UnregisterClassW(player::kFrameWindowClass, GetModuleHandleW(nullptr));
  }

  FakePlatform platform;
  // An application that asks for full screen (damaged data may) switches a
  // fake's modes, not the desktop that the test programs running beside
  // this one share. A test that plays the modes itself puts its own fake
  // in front of this one.
  FakeModeServices displayModes;
};

}  // namespace qvx::test
