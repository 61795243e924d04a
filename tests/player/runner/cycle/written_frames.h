// Small written applications of 64 x 48 frames, opened as the program
// opens them and stepped once through the state machine on the fake clock.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "shell/application_run.h"

namespace qvx::test {

// An application of 64 x 48 frames, one per background, shown in 32 bits.
inline tools::ApplicationSpec SmallFrames(std::initializer_list<COLORREF> backgrounds) {
  tools::ApplicationSpec spec;
  spec.header.graphicMode = kMode32Bit;  // the backgrounds shown as they are
  spec.header.windowWidth = 64;
  spec.header.windowHeight = 48;
  spec.header.frameRate = 50;
  spec.frames.clear();
  for (const COLORREF background : backgrounds) {
    tools::FrameSpec frame;
    frame.width = 64;
    frame.height = 48;
    frame.background = background;
    frame.virtualRect = RECT{0, 0, 64, 48};
    frame.events = tools::EventsHeaderSpec{};
    spec.frames.push_back(frame);
  }
  return spec;
}

class WrittenFramesTest : public ProgramEnvironment {
 protected:
  void Open(const tools::ApplicationSpec& spec) {
    file_.emplace(tools::WriteApplication(spec).bytes());
    application = OpenAsTheProgram(file_->path());
    ASSERT_NE(application, nullptr);
    platform.stepPerRead = 5;
    ASSERT_EQ(player::BeginApplicationRun(*application), 1);
    ASSERT_EQ(player::StepApplication(*application, false), 1);
  }

  // The colour of the frame's window surface at (10, 10).
  COLORREF ShownBackground() {
    cSurfaceHandle* surface = GetWindowSurface(application->framePlayWindow, 0);
    std::uint8_t red = 0, green = 0, blue = 0;
    if (!surface || !surface->GetPixelRGB(10, 10, &red, &green, &blue)) return CLR_INVALID;
    return RGB(red, green, blue);
  }

  ApplicationRecord* application = nullptr;

 private:
  std::optional<TempFile> file_;
};

}  // namespace qvx::test
