// The frame width and height on a frame the program entered (software
// display): a frame narrower than its window gets a display surface of its
// new size, filled with the background, and keeps the old one when no new
// one can be made.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "player/objects/display/layer_frame_fixture.h"

namespace qvx::test {
namespace {

class StoryboardFrameSize : public LayerFrameFixture {
 protected:
  void SetSize(std::int16_t action, std::int32_t size) {
    const tools::RecordSpec spec =
        tools::Record(-3, action, {tools::ExpressionParameter(22, tools::Tokens().Integer(size))});
    std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    player::DispatchAction(Run(), reinterpret_cast<std::byte*>(bytes.data()));
  }
};

TEST_F(StoryboardFrameSize, ANarrowerFrameGetsASurfaceOfItsSize) {
  ASSERT_NO_FATAL_FAILURE(Start());
  cSurfaceHandle* before = GetWindowSurface(Window(), 0);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->GetWidth(), kWindowWidth);
  SetSize(26, 200);
  cSurfaceHandle* after = GetWindowSurface(Window(), 0);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetWidth(), 200);
  EXPECT_EQ(after->GetHeight(), kWindowHeight);
  EXPECT_EQ(Frame().displayWidth, 200);
  EXPECT_EQ(Pixel(199, 100), kLayerBackground);
  // Wider again: the display keeps its size and its surface.
  SetSize(26, 600);
  EXPECT_EQ(GetWindowSurface(Window(), 0), after);
  EXPECT_EQ(Frame().displayWidth, 200);
  EXPECT_EQ(Frame().width, 600);
}

TEST_F(StoryboardFrameSize, ASurfaceThatCannotBeMadeLeavesTheOldOneShowing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  cSurfaceHandle* before = GetWindowSurface(Window(), 0);
  ASSERT_NE(before, nullptr);
  cSurfaceHandle* prototype = application->surfacePrototype;
  application->surfacePrototype = nullptr;
  SetSize(27, 100);
  application->surfacePrototype = prototype;
  EXPECT_EQ(GetWindowSurface(Window(), 0), before);
  EXPECT_EQ(before->GetHeight(), kWindowHeight);
  EXPECT_EQ(Pixel(10, 10), kLayerBackground) << "the old surface still draws";
  EXPECT_EQ(Frame().height, 100);
}

}  // namespace
}  // namespace qvx::test
