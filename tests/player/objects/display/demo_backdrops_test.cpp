#include <gtest/gtest.h>

#include "demo/demo_application.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "shell/application_run.h"

namespace qvx::player {
namespace {

using DemoBackdropsTest = test::ProgramEnvironment;

// What the play check reads on the screen, read here from the frame's
// window surface after a few cycles of the demo.
TEST_F(DemoBackdropsTest, TheDemoShowsEverySampleOfItsTable) {
  const test::TempFile file(tools::WriteApplication(tools::DemoApplication()).bytes());
  ApplicationRecord* demo = test::OpenAsTheProgram(file.path());
  ASSERT_NE(demo, nullptr);
  platform.stepPerRead = 5;
  ASSERT_EQ(BeginApplicationRun(*demo), 1);
  for (int step = 0; step < 4; ++step) ASSERT_EQ(StepApplication(*demo, false), 1) << step;
  cSurfaceHandle* surface = GetWindowSurface(demo->framePlayWindow, 0);
  ASSERT_NE(surface, nullptr);
  // Still items, of one colour each (the animated object takes turns, the
  // path object comes and goes).
  std::size_t still = 0;
  for (const tools::DemoSample& sample : tools::DemoSamples()) {
    if (!sample.still || sample.colours.size() != 1) continue;
    ++still;
    std::uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(surface->GetPixelRGB(sample.x, sample.y, &red, &green, &blue)) << sample.what;
    EXPECT_EQ(RGB(red, green, blue), sample.colours[0])
        << testing::PrintToString(std::wstring(sample.what)) << " at (" << sample.x << ", " << sample.y << ")";
  }
  EXPECT_GE(still, 8u);
  // The frame's background at its centre and near its corners, as the play
  // check samples it.
  for (const POINT point : {POINT{160, 120}, POINT{3, 3}, POINT{316, 3}, POINT{3, 236}, POINT{316, 236}}) {
    std::uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(surface->GetPixelRGB(point.x, point.y, &red, &green, &blue));
    EXPECT_EQ(RGB(red, green, blue), RGB(0x30, 0x70, 0xB0)) << point.x << ", " << point.y;
  }
  EndApplicationRun(*demo);
}

}  // namespace
}  // namespace qvx::player
