// The storyboard's hold on the display: centring with both clamp rules and
// layer coefficients, the virtual area clamped unsigned, the frame's size
// (shrinking the display, never growing it), fills queued for the display
// pass, the edges the expressions report and the zone test.
#include <gtest/gtest.h>

#include "events/system/storyboard_object.h"
#include "objects/display/deferred_calls.h"
#include "objects/display/layer_zones.h"
#include "player/events/system/storyboard_fixture.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"

namespace qvx::test {
namespace {

using tools::PositionParameter;
using tools::PositionSpec;
using tools::Record;
using tools::RecordSpec;
using tools::WordParameter;

// Play windows whose option word is kept here; no window has a surface.
class OptionWindows final : public player::PlayWindowOperations {
 public:
  std::uintptr_t Create(MediaApp*, const WindowDescriptor&) override { return 0; }
  void Destroy(PlayWindow*) override {}
  std::uint16_t Flags(PlayWindow*) override { return 0; }
  HWND Handle(PlayWindow*) override { return nullptr; }
  HWND MdiClient(PlayWindow*) override { return nullptr; }
  // Notes the window before looking at the request, so that reads and writes alike can be checked
  // for their target. Requests other than the two for options give 0.
  std::uint32_t Control(PlayWindow* window, std::int32_t request, std::uint32_t value, std::int32_t) override {
    asked.push_back(window);
    if (request == kControlSetOptions) options = value;
    return request == kControlGetOptions ? options : 0;
  }
  void PaintToScreen(PlayWindow*) override {}
  void ActivateSurface(PlayWindow*) override {}
  void RefreshSurface(PlayWindow*) override {}
  cSurfaceHandle* Surface(PlayWindow*, std::int32_t) override { return nullptr; }

  std::uint32_t options = 0;
  // Every window passed to Control, in order and with repeats.
  std::vector<PlayWindow*> asked;
};

class StoryboardDisplay : public StoryboardFixture {
 protected:
  // What one centring asked for: whether a scroll was flagged, and the origin written.
  struct Scroll {
    bool requested;
    POINT to;
  };
  // Calls the centring routine directly, without an action. The flags are cleared and the request
  // set to -9999 first, so an axis the routine leaves alone can be told from one it sets to 0.
  Scroll Centre(std::int32_t x, std::int32_t y, std::int32_t layer = -1,
                std::uint32_t axes = player::kCentreHorizontally | player::kCentreVertically) {
    State().redrawFlags = 0;
    State().scrollRequest = {-9999, -9999};
    player::CenterDisplay(header, x, y, layer, axes);
    return {(State().redrawFlags & player::kRedrawScroll) != 0, State().scrollRequest};
  }
};

TEST_F(StoryboardDisplay, CentringConfinedToTheVirtualArea) {
  // An origin none of the rows arrives at, so that each of them is a change and gets requested.
  header.displayOriginX = 100;
  header.displayOriginY = 100;
  // The window is 320 by 240, so the origin is the point less 160 and 120: (300, 250) gives (140,
  // 130). For (600, 470) that would be (440, 350), which the far limits 640 - 320 and 480 - 240
  // cut to (320, 240). With a width of 200 the limit would be -120, and 0 is used.
  struct Case {
    std::int32_t x, y;
    std::int32_t virtualWidth;
    std::int32_t toX, toY;
  } cases[] = {
      // Near the top-left corner: origin 0.
      {10, 10, 640, 0, 0},
      {300, 250, 640, 140, 130},
      // Past the far edges: the last origin that shows no more than the area.
      {600, 470, 640, 320, 240},
      {5000, 5000, 640, 320, 240},
      // An area narrower than the window: origin 0.
      {600, 470, 200, 0, 240},
      {-5000, -5000, 640, 0, 0},
  };
  for (const Case& c : cases) {
    State().virtualWidth = c.virtualWidth;
    const Scroll scroll = Centre(c.x, c.y);
    EXPECT_TRUE(scroll.requested) << c.x;
    EXPECT_EQ(scroll.to.x, c.toX) << c.x << " " << c.y;
    EXPECT_EQ(scroll.to.y, c.toY) << c.x << " " << c.y;
  }
}

TEST_F(StoryboardDisplay, CentringWithoutConfinementKeepsToTheMargins) {
  // With the flags cleared the view may leave the virtual area, by up to 480 units sideways and
  // 300 up or down.
  State().flags = 0;
  header.displayOriginX = 1;
  header.displayOriginY = 1;
  struct Case {
    std::int32_t x, y;
    std::int32_t toX, toY;
  } cases[] = {
      {10, 10, -150, -110},
      {-5000, -5000, -480, -300},
      // virtual + margin - window: 640 + 480 - 320, 480 + 300 - 240.
      {5000, 5000, 800, 540},
      {300, 250, 140, 130},
  };
  for (const Case& c : cases) {
    const Scroll scroll = Centre(c.x, c.y);
    EXPECT_EQ(scroll.to.x, c.toX) << c.x;
    EXPECT_EQ(scroll.to.y, c.toY) << c.y;
  }
  // A window wider than area and margins together: the lower bound is
  // applied first, so the upper one wins.
  State().clientWidth = 2000;
  // The centred origin is 0 - 1000 = -1000. The lower bound raises it to -480, then the upper one
  // brings it down to -880.
  EXPECT_EQ(Centre(0, 0).to.x, 640 + 480 - 2000);
}

TEST_F(StoryboardDisplay, CentringHalvesTheWindowTowardZeroAndAsksOnlyForAChange) {
  // Odd sizes show the rounding: 321 / 2 is 160 and 241 / 2 is 120, so (360, 300) gives (200,
  // 180).
  State().clientWidth = 321;
  State().clientHeight = 241;
  header.displayOriginX = 0;
  header.displayOriginY = 0;
  EXPECT_EQ(Centre(360, 300).to.x, 200);
  EXPECT_EQ(Centre(360, 300).to.y, 180);
  // Already there: nothing is asked.
  header.displayOriginX = 200;
  header.displayOriginY = 180;
  EXPECT_FALSE(Centre(360, 300).requested);
  // One axis at a time.
  const Scroll horizontal = Centre(400, 400, -1, player::kCentreHorizontally);
  EXPECT_TRUE(horizontal.requested);
  EXPECT_EQ(horizontal.to.x, 240);
  // The axis not asked for keeps the marker value that Centre put there.
  EXPECT_EQ(horizontal.to.y, -9999);
  const Scroll vertical = Centre(400, 400, -1, player::kCentreVertically);
  EXPECT_EQ(vertical.to.x, -9999);
  // 400 - 120 would be 280; the far limit, 480 - 241, makes it 239.
  EXPECT_EQ(vertical.to.y, 239);
}

TEST_F(StoryboardDisplay, CentringOnAFastLayerDividesTheDistanceByItsCoefficient) {
  // A local array lent to the fixture's frame, which therefore has to be detached from it at the
  // end of the test.
  FrameLayer layers[2]{};
  layers[0].stored.coefficientX = layers[0].stored.coefficientY = 1.0f;
  layers[1].stored.coefficientX = 2.0f;
  layers[1].stored.coefficientY = 0.5f;
  frame.layers = layers;
  frame.layerCount = 2;
  header.displayOriginX = 100;
  header.displayOriginY = 100;
  // An area this large keeps the clamping out of the results, so that the coefficient alone
  // explains them.
  State().virtualWidth = 5000;
  State().virtualHeight = 5000;
  struct Case {
    std::int32_t layer;
    std::int32_t toX, toY;
  } cases[] = {
      {-1, 340, 280},
      {0, 340, 280},
      // (340 - 100) / 2 + 100; a coefficient below 1 changes nothing.
      {1, 220, 280},
      // A layer the frame does not have: none.
      {2, 340, 280},
  };
  for (const Case& c : cases) {
    const Scroll scroll = Centre(500, 400, c.layer);
    EXPECT_EQ(scroll.to.x, c.toX) << c.layer;
    EXPECT_EQ(scroll.to.y, c.toY) << c.layer;
  }
  // (305 - 100) / 2 + 100 = 202.5, truncated.
  EXPECT_EQ(Centre(465, 400, 1).to.x, 202);
  frame.layers = nullptr;
  frame.layerCount = 0;
}

TEST_F(StoryboardDisplay, CentringActionsReadTheirParameters) {
  header.displayOriginX = 7;
  header.displayOriginY = 7;
  PositionSpec position;
  position.x = 400;
  position.y = 300;
  Perform(7, {PositionParameter(16, position)});
  EXPECT_EQ(State().scrollRequest.x, 240);
  EXPECT_EQ(State().scrollRequest.y, 180);
  // Marks both axes, so the next two actions show that each writes its own and leaves the other:
  // action 8 sets x and action 9 sets y.
  State().scrollRequest = {1, 1};
  Perform(8, {Number(500)});
  // 500 - 160 is 340, limited to 640 - 320.
  EXPECT_EQ(State().scrollRequest.x, 320);
  EXPECT_EQ(State().scrollRequest.y, 1);
  Perform(9, {Number(130)});
  EXPECT_EQ(State().scrollRequest.x, 320);
  EXPECT_EQ(State().scrollRequest.y, 10);
  // A position that cannot be read asks nothing.
  State().redrawFlags = 0;
  // Two bytes are too few for a position, so not even the scroll flag is set.
  Perform(7, {tools::RawParameter(16, {1, 2})});
  EXPECT_EQ(State().redrawFlags, 0);
}

TEST_F(StoryboardDisplay, VirtualSizesClampUnsignedAtTheUnlimitedSize) {
  // Compared as unsigned, a negative size is larger than the limit: -1 is 0xFFFFFFFF and becomes
  // 0x7FFFF000.
  struct Case {
    std::int32_t value;
    std::int32_t kept;
  } cases[] = {
      {1000, 1000},
      {0, 0},
      {0x7FFFF000, 0x7FFFF000},
      {0x7FFFFFFF, 0x7FFFF000},
      {-1, 0x7FFFF000},
      {-640, 0x7FFFF000},
  };
  for (const Case& c : cases) {
    Perform(21, {Number(c.value)});
    EXPECT_EQ(State().virtualWidth, c.kept) << c.value;
    EXPECT_EQ(frame.virtualRect.right, c.kept) << c.value;
    // The destruction area reaches 480 past the virtual width, and 300 past the height below. The
    // limit leaves room for it: 0x7FFFF000 + 480 still fits a signed 32-bit value, which
    // 0x7FFFFFFF + 480 would not.
    EXPECT_EQ(State().destructionRect.right, c.kept + 480) << c.value;
    Perform(22, {Number(c.value)});
    EXPECT_EQ(State().virtualHeight, c.kept) << c.value;
    EXPECT_EQ(frame.virtualRect.bottom, c.kept) << c.value;
    EXPECT_EQ(State().destructionRect.bottom, c.kept + 300) << c.value;
  }
}

TEST_F(StoryboardDisplay, FrameWidthShrinksTheDisplayButNeverGrowsIt) {
  // Equal to the frame's width at the start, which is what makes the virtual width follow the
  // frame's.
  State().virtualWidth = 640;
  // The rows build on each other. Width 200 takes the display down to 200, and it stays there when
  // the frame goes back up to 500 and then to 320. The rejected widths 0 and -20 therefore still
  // show the values of the row before.
  struct Case {
    std::int32_t width;
    std::int32_t frameWidth, displayWidth, virtualWidth;
    bool redraws;
  } cases[] = {
      {200, 200, 200, 200, true},
      // The virtual width followed the frame's, so it follows again.
      {500, 500, 200, 500, true},
      {320, 320, 200, 320, true},
      // Below 1: nothing at all.
      {0, 320, 200, 320, false},
      {-20, 320, 200, 320, false},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that a rejected width can be seen to ask for no redraw.
    State().redrawFlags = 0;
    Perform(26, {Number(c.width)});
    EXPECT_EQ(frame.width, c.frameWidth) << c.width;
    EXPECT_EQ(frame.displayWidth, c.displayWidth) << c.width;
    EXPECT_EQ(State().virtualWidth, c.virtualWidth) << c.width;
    EXPECT_EQ(State().destructionRect.right, c.virtualWidth + 480) << c.width;
    EXPECT_EQ(State().redrawFlags, c.redraws ? player::kRedrawLayers | player::kRedrawEverything : 0) << c.width;
  }
  // A virtual width of its own is left alone.
  Perform(21, {Number(2000)});
  Perform(26, {Number(100)});
  // The frame and the display both shrink to 100, but the virtual width, 2000, no longer matches
  // the frame's and stays.
  EXPECT_EQ(frame.width, 100);
  EXPECT_EQ(frame.displayWidth, 100);
  EXPECT_EQ(State().virtualWidth, 2000);
}

TEST_F(StoryboardDisplay, FrameHeightAlike) {
  Perform(27, {Number(100)});
  EXPECT_EQ(frame.height, 100);
  EXPECT_EQ(frame.displayHeight, 100);
  EXPECT_EQ(State().virtualHeight, 100);
  // The new virtual height, 100, and the margin of 300.
  EXPECT_EQ(State().destructionRect.bottom, 400);
  EXPECT_EQ(frame.width, 640) << "the width stays";
  Perform(27, {Number(0)});
  EXPECT_EQ(frame.height, 100);
}

TEST_F(StoryboardDisplay, FillsWaitForTheDisplayPassWithTheirColourAndCorners) {
  Perform(12, {WordParameter(24, 0x00FF8040)});
  // Four signed 16-bit values, low byte first: 0xFFFE is -2 and 0x012C is 300.
  const std::vector<std::uint8_t> corners = {0xFE, 0xFF, 5, 0, 100, 0, 0x2C, 0x01};  // -2, 5, 100, 300
  Perform(13, {tools::RawParameter(25, corners), WordParameter(24, 0x00010203)});
  // A rectangle too short to read queues nothing.
  Perform(13, {tools::RawParameter(25, {1, 0, 2, 0}), WordParameter(24, 0)});
  // Nothing has run the queue yet, so the calls can be inspected in the order of the actions. The
  // assertions that follow guard the pointers read after them.
  const DeferredCall* first = State().deferredCalls;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->next, nullptr);
  EXPECT_NE(first->routine, nullptr);
  // In a queued fill, values[1] is the colour and values[2] to values[5] are the corners.
  EXPECT_EQ(first->values[1], 0x00FF8040u);
  const DeferredCall* second = first->next;
  EXPECT_EQ(second->values[1], 0x00010203u);
  // Read back through 16 bits, so the check does not depend on how the upper half of the stored
  // value is filled.
  EXPECT_EQ(static_cast<std::int16_t>(second->values[2]), -2);
  EXPECT_EQ(second->values[3], 5u);
  EXPECT_EQ(second->values[4], 100u);
  EXPECT_EQ(second->values[5], 300u);
  // The display pass does not run in this test, so the queued calls have to be discarded here.
  player::DiscardDeferredCalls(header);
}

TEST_F(StoryboardDisplay, BackgroundColourRedrawsTheLayers) {
  Perform(23, {WordParameter(24, 0x00336699)});
  EXPECT_EQ(frame.backgroundColour, 0x00336699u);
  // Tests the bits of the layer flag alone; other redraw flags may be set as well.
  EXPECT_EQ(State().redrawFlags & player::kRedrawLayers, player::kRedrawLayers);
  EXPECT_EQ(Integer(13), 0x00336699);
}

TEST_F(StoryboardDisplay, EdgesReportAPendingScrollBeforeItIsDone) {
  header.displayOriginX = 100;
  header.displayOriginY = 50;
  State().virtualWidth = 640;
  State().virtualHeight = 480;
  EXPECT_EQ(Integer(2), 100);
  // The right edge is the origin plus the window's width, 100 + 320, and the bottom one 50 + 240.
  EXPECT_EQ(Integer(3), 420);
  EXPECT_EQ(Integer(4), 50);
  EXPECT_EQ(Integer(5), 290);
  // Left of the area on one axis and too far down on the other: the right edge becomes -20 + 320 =
  // 300, and the bottom one, 400 + 240 = 640, is cut to 480.
  State().scrollRequest = {-20, 400};
  State().redrawFlags = player::kRedrawScroll;
  EXPECT_EQ(Integer(2), 0) << "clamped at 0";
  EXPECT_EQ(Integer(3), 300) << "from the edge before clamping";
  EXPECT_EQ(Integer(4), 400);
  EXPECT_EQ(Integer(5), 480) << "at most the virtual height";
  // A request not flagged is not pending.
  State().redrawFlags = 0;
  // The request still holds -20; without the flag the current origin counts again.
  EXPECT_EQ(Integer(2), 100);
  EXPECT_EQ(Integer(11), 640);
  EXPECT_EQ(Integer(12), 480);
}

TEST_F(StoryboardDisplay, ZonesAreFoundInFrameCoordinatesLessTheScroll) {
  FrameLayer layers[1]{};
  frame.layers = layers;
  frame.layerCount = 1;
  // The zone covers 10 to 50 on both axes, before the scroll of 100 and 200 set below is taken
  // into account.
  player::AddLayerZone(frame, 0, 10, 10, 50, 50);
  frame.scrollX = 100;
  frame.scrollY = 200;
  // 120 - 100 and 220 - 200 give (20, 20), inside the zone. The point (20, 20) used further down
  // becomes (-80, -180), outside it.
  RecordSpec inZone = Record(kStoryboard, -6, {Number(120), Number(220)});
  RecordSpec notInZone = inZone;
  notInZone.negated = true;
  RecordSpec outside = Record(kStoryboard, -6, {Number(20), Number(20)});
  EXPECT_TRUE(Holds(inZone));
  EXPECT_TRUE(Triggered(inZone));
  EXPECT_FALSE(Holds(notInZone));
  EXPECT_FALSE(Holds(outside));
  // The right edge is outside.
  EXPECT_FALSE(Holds(Record(kStoryboard, -6, {Number(150), Number(220)})));
  // Expression 9 takes two arguments, x and y, with a separator between them.
  auto kind = [&](std::int32_t x, std::int32_t y) {
    tools::Tokens tokens;
    tokens.System(kStoryboard, 9).Integer(x).Separator().Integer(y).Close();
    const RunValue value = Evaluate(tokens, -1);
    EXPECT_EQ(value.type, kRunValueInteger);
    return value.integer;
  };
  EXPECT_EQ(kind(120, 220), 2);
  EXPECT_EQ(kind(149, 249), 2);
  EXPECT_EQ(kind(20, 20), 0) << "a single layer without planes is free";
  // Frees the zone while the local layer array still exists, then detaches the array from the
  // fixture's frame.
  player::FreeLayerZones(layers[0]);
  frame.layers = nullptr;
  frame.layerCount = 0;
}

TEST_F(StoryboardDisplay, VerticalBlankWaitIsAnOptionOfTheTopmostWindow) {
  OptionWindows windows;
  // The play window calls go to the recording object above for as long as this scope lives.
  const player::ScopedPlayWindows scope(windows);
  ApplicationRecord top{};
  auto* topWindow = reinterpret_cast<PlayWindow*>(0x2000);
  top.framePlayWindow = topWindow;
  // Makes top the parent. Both applications get a window with a different made-up address, so that
  // asking the wrong one would show.
  application.parent = &top;
  application.framePlayWindow = reinterpret_cast<PlayWindow*>(0x3000);
  // The setting belongs to the whole program, so its value is kept and put back at the end.
  const bool kept = player::Program().verticalBlank;
  player::Program().verticalBlank = false;
  // A bit unrelated to the wait, which both actions must leave alone: turning the wait on gives
  // 0x0009 and turning it off gives 0x0001 again.
  windows.options = 0x0001;
  const RecordSpec waits = Record(kStoryboard, -7);
  RecordSpec doesNotWait = waits;
  doesNotWait.negated = true;
  EXPECT_FALSE(Holds(waits));
  EXPECT_TRUE(Holds(doesNotWait));
  Perform(19);
  EXPECT_EQ(windows.options, 0x0009u);
  EXPECT_TRUE(player::Program().verticalBlank);
  EXPECT_TRUE(Holds(waits));
  EXPECT_TRUE(Triggered(waits));
  EXPECT_FALSE(Holds(doesNotWait));
  // Already on: nothing changes.
  player::Program().verticalBlank = false;
  Perform(19);
  // The program's setting was cleared by hand while the window's option stayed on. That it is
  // still false shows the action looked at the window and stopped there.
  EXPECT_FALSE(player::Program().verticalBlank);
  Perform(20);
  EXPECT_EQ(windows.options, 0x0001u);
  EXPECT_FALSE(Holds(waits));
  for (PlayWindow* window : windows.asked) EXPECT_EQ(window, topWindow);
  // Without this the loop above would pass even if no window had been asked.
  EXPECT_FALSE(windows.asked.empty());
  player::Program().verticalBlank = kept;
  // The parent is a local of this test, so the fixture's application must not keep pointing at it.
  application.parent = nullptr;
  application.framePlayWindow = nullptr;
}

}  // namespace
}  // namespace qvx::test
