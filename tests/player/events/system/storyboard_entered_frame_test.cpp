// The storyboard on a frame the program entered (software display): a
// frame narrower than its window gets a display surface of its new size,
// filled with the background, and keeps the old one when no new one can be
// made; fills reach the window at the display pass.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/expressions/expression_evaluator.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/deferred_calls.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_zones.h"
#include "qvx/run_value.h"
#include "player/objects/display/layer_frame_fixture.h"

namespace qvx::test {
namespace {

// Perform, Holds and CollisionKind encode a record or token stream into a local buffer and hand it
// to the player with Run(), so the real decoding is exercised. Results are then read from Frame(),
// the window's surface and Pixel. Whatever shapes the frame, such as definitions, flags and items,
// has to be set before Start().
class StoryboardOnAFrame : public LayerFrameFixture {
 protected:
  void Perform(std::int16_t action, std::vector<tools::ParameterSpec> parameters) {
    std::vector<std::uint8_t> bytes =
        tools::EncodeRecord(tools::Record(-3, action, std::move(parameters)), tools::StringWidth::Wide);
    // The bytes die when Perform returns, so a call deferred to the display pass, as the fills
    // are, has to carry its own copy of what it needs.
    player::DispatchAction(Run(), reinterpret_cast<std::byte*>(bytes.data()));
  }
  bool Holds(tools::RecordSpec spec) {
    std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    return player::DispatchLoopCondition(Run(), reinterpret_cast<std::byte*>(bytes.data()));
  }
  static tools::ParameterSpec Number(std::int32_t value) {
    return tools::ExpressionParameter(22, tools::Tokens().Integer(value));
  }
  // Evaluates expression 9 at a frame point: 0 for neither, 1 for an obstacle, 2 for a zone.
  std::int32_t CollisionKind(std::int32_t x, std::int32_t y) {
    tools::Tokens tokens;
    tokens.System(-3, 9).Integer(x).Separator().Integer(y).Close();
    const std::vector<std::uint8_t> bytes = tokens.Encode(tools::StringWidth::Wide);
    const auto* stream = reinterpret_cast<const std::byte*>(bytes.data());
    const RunValue value = player::EvaluateTokens(Run(), stream, stream + bytes.size());
    EXPECT_EQ(value.type, kRunValueInteger);
    return value.integer;
  }
  void SetSize(std::int16_t action, std::int32_t size) {
    Perform(action, {tools::ExpressionParameter(22, tools::Tokens().Integer(size))});
  }
};

TEST_F(StoryboardOnAFrame, ANarrowerFrameGetsASurfaceOfItsSize) {
  // A fatal failure inside Start() returns only from Start(), so the macro is what stops the test
  // before it touches a window that was not made.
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
  // Column 199 is the last one of the 200 pixel surface, so the background fill has to reach its
  // right edge.
  EXPECT_EQ(Pixel(199, 100), kLayerBackground);
  // Wider again: the display keeps its size and its surface.
  SetSize(26, 600);
  // The same handle is expected, not merely one of equal size: growing the frame to 600 changes
  // its width but neither replaces nor widens the surface.
  EXPECT_EQ(GetWindowSurface(Window(), 0), after);
  EXPECT_EQ(Frame().displayWidth, 200);
  EXPECT_EQ(Frame().width, 600);
}

TEST_F(StoryboardOnAFrame, ASurfaceThatCannotBeMadeLeavesTheOldOneShowing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  cSurfaceHandle* before = GetWindowSurface(Window(), 0);
  ASSERT_NE(before, nullptr);
  cSurfaceHandle* prototype = application->surfacePrototype;
  // With no prototype the surface for the new height cannot be made. The pointer is put back
  // straight after the action so that later code finds it again.
  application->surfacePrototype = nullptr;
  SetSize(27, 100);
  application->surfacePrototype = prototype;
  EXPECT_EQ(GetWindowSurface(Window(), 0), before);
  EXPECT_EQ(before->GetHeight(), kWindowHeight);
  EXPECT_EQ(Pixel(10, 10), kLayerBackground) << "the old surface still draws";
  // The frame takes its new height even though the surface keeps the old one, so the two may
  // differ afterwards.
  EXPECT_EQ(Frame().height, 100);
}

// Conditions -5 and -6 and expression 9 take frame coordinates: the
// obstacle test sees them less the display origin, the zones less the
// frame's scroll, and a zone counts before an obstacle.
TEST_F(StoryboardOnAFrame, PointTestsInFrameCoordinates) {
  spec.definitions = {ShapeDefinition(1, SolidRectangle(RGB(0xF0, 0x10, 0x10)), Head(40, 30, player::kObstacle))};
  FrameSpec().flags = player::kFrameWholeFramePlanes;
  SetItems({{1, 100, 50, 0}});
  ASSERT_NO_FATAL_FAILURE(Start());
  Run().displayOriginX = 40;
  // The display origin of 40 puts frame x 150 at window x 110, on the shape placed at 100, while
  // frame x 110 becomes 70 and misses it.
  tools::RecordSpec onObstacle = tools::Record(-3, -5, {Number(150), Number(60)});
  tools::RecordSpec notOnObstacle = onObstacle;
  notOnObstacle.negated = true;
  EXPECT_TRUE(Holds(onObstacle)) << "window point (110, 60)";
  EXPECT_FALSE(Holds(notOnObstacle));
  EXPECT_FALSE(Holds(tools::Record(-3, -5, {Number(110), Number(60)}))) << "window point (70, 60)";
  EXPECT_EQ(CollisionKind(150, 60), 1);
  EXPECT_EQ(CollisionKind(110, 60), 0);
  Frame().scrollX = 30;
  // The zone spans x 100 to 130. With a scroll of 30, x 145 tests as 115 and is inside, while x
  // 115 tests as 85 and is outside.
  player::AddLayerZone(Frame(), 1, 100, 20, 130, 50);
  EXPECT_TRUE(Holds(tools::Record(-3, -6, {Number(145), Number(40)})));
  EXPECT_FALSE(Holds(tools::Record(-3, -6, {Number(115), Number(40)})));
  EXPECT_EQ(CollisionKind(150, 45), 2) << "in the zone and on the obstacle";
}

TEST_F(StoryboardOnAFrame, FillsReachTheWindowAtTheDisplayPass) {
  ASSERT_NO_FATAL_FAILURE(Start());
  constexpr COLORREF kWhole = RGB(0x10, 0x80, 0xF0);
  constexpr COLORREF kPart = RGB(0xF0, 0x20, 0x30);
  Perform(12, {tools::WordParameter(24, static_cast<std::int32_t>(kWhole))});
  // Left 10, top 12, right 20, bottom 22, inclusive.
  Perform(13, {tools::RawParameter(25, {10, 0, 12, 0, 20, 0, 22, 0}),
               tools::ExpressionParameter(22, tools::Tokens().Integer(static_cast<std::int32_t>(kPart)))});
  EXPECT_EQ(Pixel(0, 0), kLayerBackground) << "nothing is drawn before the pass";
  // The deferred fills run in the order they were asked for; the other way round, the whole fill
  // would cover the part.
  player::RunDeferredCalls(Run());
  EXPECT_EQ(Pixel(0, 0), kWhole);
  EXPECT_EQ(Pixel(kWindowWidth - 1, kWindowHeight - 1), kWhole);
  EXPECT_EQ(Pixel(10, 12), kPart);
  EXPECT_EQ(Pixel(20, 22), kPart);
  // This point and the next two lie one pixel beyond the right, bottom and left edges, which pins
  // the rectangle's inclusive bounds.
  EXPECT_EQ(Pixel(21, 22), kWhole);
  EXPECT_EQ(Pixel(20, 23), kWhole);
  EXPECT_EQ(Pixel(9, 12), kWhole);
}

}  // namespace
}  // namespace qvx::test
