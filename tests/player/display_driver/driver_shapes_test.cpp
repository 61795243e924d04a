#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appdata/bank_chunks.h"
#include "objects/display/frame_shape.h"
#include "objects/display/sub_application_frames.h"
#include "player/display_driver/driver_frame_fixture.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/play_windows.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

using DriverShapesTest = test::DriverFrameFixture;

// With a display driver the whole tiles go in one stretch that the driver
// repeats (flags 48); the cut column and row follow tile by tile.
TEST_F(DriverShapesTest, WholeTilesGoInOneRepeatingStretch) {
  // The image comes from the application's bank as stored (the bank's
  // textures are the driver's own business); the target is the driver's.
  MediaApp* mediaApp = Globals().mediaApp;
  const std::vector<std::uint8_t> pixels = tools::SolidPixels(8, 8, RGB(0, 0x80, 0));
  const std::int32_t image = AddImage(mediaApp, 8, 8, 0, 0, 0, 0, RGB(1, 2, 3), kMode24Bit, pixels.data(), nullptr);
  ASSERT_NE(image, 0);
  ::ShapeRecord tiles{};
  tiles.shape = kShapeRectangle;
  tiles.fillType = kFillTiles;
  tiles.fill = static_cast<std::uint32_t>(image);
  test::TakeDriverLog();
  DrawFrameShape(surface, tiles, 4, 4, 20, 12, 0, 0, 0, false);
  const Lines log = test::TakeDriverLog();

  const Lines drawn = [&] {
    Lines lines = test::LinesStartingWith(log, "stretch");
    for (const std::string& line : test::LinesStartingWith(log, "blit")) lines.push_back(line);
    return lines;
  }();
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_NE(drawn[0].find("(0, 0, 8, 8) to screen 320x240 (4, 4, 16, 8)"), std::string::npos) << drawn[0];
  EXPECT_NE(drawn[0].find("flags 48"), std::string::npos);
  EXPECT_NE(drawn[1].find("(0, 0, 4, 8) to screen 320x240 at (20, 4)"), std::string::npos) << drawn[1];
  EXPECT_NE(drawn[2].find("(0, 0, 8, 4) to screen 320x240 at (4, 12)"), std::string::npos) << drawn[2];
  EXPECT_NE(drawn[3].find("(0, 0, 8, 4) to screen 320x240 at (12, 12)"), std::string::npos) << drawn[3];
  EXPECT_NE(drawn[4].find("(0, 0, 4, 4) to screen 320x240 at (20, 12) mode 1 ink 0 flags 16"), std::string::npos)
      << drawn[4];
  DeleteImage(mediaApp, image);
}

ApplicationRecord* g_child = nullptr;
bool ReadChild(ObjectHeader&, SubApplicationView& view) {
  view.child = g_child;
  view.displaySize = {40, 30};
  view.running = true;
  return true;
}

// A child that stretches its display to its object is stretched onto the
// parent's frame surface at the object's place.
TEST_F(DriverShapesTest, AStretchingChildIsStretchedOntoTheParent) {
  ApplicationRecord child{};
  FrameRecord childFrame{};
  child.currentFrame = &childFrame;
  child.subApplicationFlags = kSubApplicationRenderSurface | kSubApplicationStretched;
  child.framePlayWindow = application.framePlayWindow;
  g_child = &child;
  ScopedSubApplicationReader reader(ReadChild);
  ObjectHeader object{};
  object.x = 50;
  object.y = 60;
  object.width = 100;
  object.height = 50;
  AddSubApplicationToDrawList(frame, &object);
  test::TakeDriverLog();
  DrawSubApplicationFrames(application, frame);
  EXPECT_EQ(test::LinesStartingWith(test::TakeDriverLog(), "stretch"),
            Lines{"stretch screen 320x240 (0, 0, 320, 240) to screen 320x240 (50, 60, 100, 50) mode 0 ink 0 flags 0"});
  FreeBlock(frame.subApplications);
}

}  // namespace
}  // namespace qvx::player
