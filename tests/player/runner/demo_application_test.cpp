/*
 * Writes the demo application to a temporary file, opens it through the program's loader and
 * compares the loaded header with the demo's expected values; a non-null frame window shows that a
 * window was made as well.
 */
#include <gtest/gtest.h>

#include "demo/demo_application.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"

namespace qvx::player {
namespace {

constexpr DWORD kFrameStyle = WS_CHILD | WS_CLIPCHILDREN;

using DemoApplicationTest = test::ProgramEnvironment;

// What scripts/play plays must open as it is written.
TEST_F(DemoApplicationTest, OpensAsAWideApplicationOfOneFrame) {
  // OpenApplication takes a path, so the bytes go through a real file.
  const test::TempFile file(tools::WriteApplication(tools::DemoApplication()).bytes());
  const ApplicationRecord* demo = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, kFrameStyle, 0);
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->wideStrings, 1);
  EXPECT_EQ(demo->header.frameCount, 1);
  EXPECT_EQ(demo->header.frameRate, 60u);
  EXPECT_EQ(demo->header.windowWidth, tools::kDemoWidth);
  EXPECT_EQ(demo->header.windowHeight, tools::kDemoHeight);
  EXPECT_EQ(demo->header.playerControls.types[0], kControlKeyboard);
  EXPECT_NE(demo->frameWindow, nullptr);
}

}  // namespace
}  // namespace qvx::player
