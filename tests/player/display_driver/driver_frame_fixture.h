// A running frame whose window surface is a surface of the logging fake
// display driver beside the test program, with the display in driver mode.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "player/runner/header/run_header_fixture.h"
#include "qvx/media_app.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "runner/header/run_header_state.h"

namespace qvx::test {

// What the driver drew since the last call, a line a call.
inline std::vector<std::string> TakeDriverLog() {
  using Take = long(WINAPI*)(char* buffer, long size);
  HMODULE driver = GetModuleHandleW(L"qvx2d3d9.dll");
  auto take = driver ? reinterpret_cast<Take>(reinterpret_cast<void (*)()>(GetProcAddress(driver, "FakeDriverTakeLog")))
                     : nullptr;
  if (!take) return {};
  std::string text(1 << 16, '\0');
  const long held = take(text.data(), static_cast<long>(text.size()));
  text.resize(static_cast<std::size_t>(std::min<long>(held, static_cast<long>(text.size()) - 1)));
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines that start with `prefix`.
inline std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

class DriverFrameFixture : public RunHeaderFixture {
 protected:
  static constexpr std::int32_t kWidth = 320;
  static constexpr std::int32_t kHeight = 240;

  void SetUp() override {
    player::Globals().displayMode = static_cast<std::uint16_t>(kModeDisplayDriver | kMode32Bit);
    frame.backgroundColour = RGB(0x10, 0x20, 0x30);
    application.borderColour = RGB(0x40, 0x50, 0x60);
    // The window is a bare popup: an application whose window has a border
    // would have its caption and border put back as the window is sized.
    application.header.flags1 |= kHeaderNoBorder;
    MakeFramePlayWindow(kWidth, kHeight);
    application.frameWindow = GetPlayWindowHandle(application.framePlayWindow);
    ASSERT_NO_FATAL_FAILURE(MakeFrameSurface(kWidth, kHeight));
    header = &MakeRunHeader();
    TakeDriverLog();
  }
  void TearDown() override {
    if (application.framePlayWindow) DetachWindowSurface(application.framePlayWindow);
    player::Globals().fullScreen = 0;
    TakeDriverLog();
  }

  // The frame play window's surface 0, a driver screen surface.
  void MakeFrameSurface(std::int32_t width, std::int32_t height) {
    if (surface.IsValid()) DetachWindowSurface(application.framePlayWindow);
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, 32, kTypeDriverScreen, kDriverDirect3D9);
    ASSERT_NE(prototype, nullptr);
    ASSERT_EQ(prototype->GetDriver(), kDriverDirect3D9) << "the logging driver beside the program";
    ASSERT_NE(surface.Create(width, height, prototype), nullptr);
    ASSERT_EQ(AttachWindowSurface(application.framePlayWindow, &surface), 1);
  }

  cSurfaceHandle surface;
  RunHeader* header = nullptr;
};

}  // namespace qvx::test
