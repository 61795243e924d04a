#include <gtest/gtest.h>

#include "demo/demo_application.h"
#include "demo/demo_samples.h"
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
  ASSERT_GE(tools::DemoSamples().size(), 9u);
  for (const tools::DemoSample& sample : tools::DemoSamples()) {
    std::uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(surface->GetPixelRGB(sample.x, sample.y, &red, &green, &blue)) << sample.what;
    EXPECT_EQ(RGB(red, green, blue), sample.colour) << sample.what << " at (" << sample.x << ", " << sample.y << ")";
  }
  EndApplicationRun(*demo);
}

}  // namespace
}  // namespace qvx::player
