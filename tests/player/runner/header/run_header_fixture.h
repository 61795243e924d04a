// An application with a loaded frame, current, whose run header the test
// makes; a play window of a known client size when the test needs one.
#pragma once

#include <gtest/gtest.h>

#include "player/program_environment.h"
#include "qvx/play_windows.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"

namespace qvx::test {

// A play window of the program's main class with a client area of that
// size (null on failure).
inline PlayWindow* MakePlayWindowOfSize(std::int32_t width, std::int32_t height,
                                        std::int32_t kind = kPlayWindowPlain) {
  WindowDescriptor descriptor{};
  descriptor.size = kWindowDescriptorBasicSize;
  descriptor.instance = GetModuleHandleW(nullptr);
  descriptor.title = L"";
  descriptor.className = player::kMainWindowClass;
  descriptor.style = WS_POPUP;
  descriptor.width = -width;
  descriptor.height = -height;
  descriptor.maxClientWidth = -width;
  descriptor.maxClientHeight = -height;
  descriptor.kind = kind;
  PlayWindow* window = CreatePlayWindowW(player::Globals().mediaApp, &descriptor);
  return reinterpret_cast<std::uintptr_t>(window) > 32u ? window : nullptr;
}

class RunHeaderFixture : public ProgramEnvironment {
 protected:
  RunHeaderFixture() {
    frame.width = 640;
    frame.height = 480;
    frame.virtualRect = {0, 0, 640, 480};
    frame.maximumObjects = 100;
    frame.players = 2;
    frame.randomSeed = 1234;
    application.currentFrame = &frame;
    application.header.frameRate = 50;
    player::SetCurrentApplication(&application);
  }
  ~RunHeaderFixture() override {
    player::FreeRunHeader(frame);
    player::SetCurrentApplication(nullptr);
    if (application.framePlayWindow) DestroyPlayWindow(application.framePlayWindow);
  }

  // The frame's play window, with a client area of that size.
  void MakeFramePlayWindow(std::int32_t width, std::int32_t height) {
    PlayWindow* window = MakePlayWindowOfSize(width, height, windowKind);
    ASSERT_NE(window, nullptr);
    application.framePlayWindow = window;
  }

  RunHeader& MakeRunHeader() {
    EXPECT_EQ(player::CreateRunHeader(application), 0);
    return *frame.runHeader;
  }

  static RunHeaderState& State(RunHeader& header) { return *header.state; }

  FrameRecord frame{};
  ApplicationRecord application{};
  // Of the frame's play window: a play area has an update list.
  std::int32_t windowKind = kPlayWindowPlain;
};

}  // namespace qvx::test
