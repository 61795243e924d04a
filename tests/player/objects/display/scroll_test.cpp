#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "appdata/bank_chunks.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_redraw.h"
#include "objects/display_flags.h"
#include "player/objects/display/layer_frame_fixture.h"
#include "qvx/memory.h"
#include "qvx/object_parts.h"

namespace qvx::player {
namespace {

using test::kRed;
using test::kBlue;
using test::kGreen;
constexpr COLORREF kMarker = RGB(0xF0, 0xF0, 0x10);

std::int32_t g_displayed = 0;
std::int32_t g_firstDisplayed = 0;
std::int32_t QVX_STDCALL CountDisplay(ObjectHeader*) { return ++g_displayed, 0; }
std::int32_t QVX_STDCALL CountFirstDisplay(ObjectHeader*) { return ++g_firstDisplayed, 0; }

class ScrollTest : public test::LayerFrameFixture {
 protected:
  ScrollTest() {
    spec.definitions = {
        test::ShapeDefinition(1, test::SolidRectangle(kRed, 2, kBlue), test::Head(40, 30, kObstacle)),
        test::ImageDefinition(2, 0, test::Head(16, 16, kObstacle, 0)),
    };
    spec.banks.images = {tools::SolidImage(16, 16, kGreen)};
    FrameSpec().flags = 0;
  }
  // An object of the run with counting display routines.
  ObjectHeader* CountingObject(std::int32_t slot, std::int32_t x, std::int32_t y, std::uint32_t flags = 0,
                               std::int32_t layer = 0) {
    ObjectHeader* object = AddObject(slot, x, y, flags, layer);
    if (object) {
      object->display = CountDisplay;
      object->firstDisplay = CountFirstDisplay;
    }
    return object;
  }

  void ScrollTo(std::int32_t x, std::int32_t y) {
    Run().state->scrollRequest = {x, y};
    Run().state->redrawFlags = kRedrawScroll;
    ASSERT_EQ(StepApplication(*application, false), 1);
  }

  // Every pixel of the window, row by row.
  std::vector<COLORREF> WindowPixels() {
    std::vector<COLORREF> pixels;
    for (std::int32_t y = 0; y < kWindowHeight; ++y)
      for (std::int32_t x = 0; x < kWindowWidth; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  std::vector<bool> Planes() {
    std::vector<bool> bits;
    for (std::int32_t y = 0; y < kWindowHeight; ++y)
      for (std::int32_t x = 0; x < kWindowWidth; ++x) bits.push_back(Obstacle(x, y));
    return bits;
  }

};

// A scroll of less than three quarters of the window moves the pixels it
// keeps and redraws the strips it uncovers: the window and the planes end
// as a full redraw makes them.
TEST_F(ScrollTest, StripsEndAsAFullRedraw) {
  SetItems({{1, 10, 20}, {2, 330, 100}, {1, 200, 250}, {2, 150, 150, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ScrollTo(13, 7));
  ASSERT_NO_FATAL_FAILURE(ScrollTo(45, 31));
  EXPECT_EQ(Frame().scrollX, 45);
  EXPECT_EQ(Run().displayOriginX, 45);
  EXPECT_EQ(Run().state->lastDisplayOrigin.y, 31);
  const std::vector<COLORREF> scrolled = WindowPixels();
  const std::vector<bool> scrolledPlanes = Planes();
  EXPECT_EQ(Pixel(330 - 45 + 5, 100 - 31 + 5), kGreen) << "drawn in the right strip";
  RedrawLayers(Run(), kRedrawAll);
  EXPECT_EQ(WindowPixels(), scrolled);
  EXPECT_EQ(Planes(), scrolledPlanes);
}

// Moved pixels are kept; a scroll of three quarters of the window or more
// redraws it all.
TEST_F(ScrollTest, AFarScrollRedrawsEverything) {
  SetItems({{1, 10, 20}});
  ASSERT_NO_FATAL_FAILURE(Start());
  FillWindowRect(Window(), 300, 100, 309, 109, kMarker);
  ASSERT_NO_FATAL_FAILURE(ScrollTo(10, 0));
  EXPECT_EQ(Pixel(292, 102), kMarker) << "moved with the view";
  ASSERT_NO_FATAL_FAILURE(ScrollTo(10 + kWindowWidth * 3 / 4, 0));
  EXPECT_NE(Pixel(52, 102), kMarker) << "redrawn";
  EXPECT_EQ(Pixel(52, 102), test::kLayerBackground);
}

// Placing the objects for the same origin with no layer offset moves
// nothing and calls their first-chosen display routines only.
TEST_F(ScrollTest, ASameOriginPlacementCallsTheFirstChosenRoutinesOnly) {
  SetItems({{1, 10, 20}});
  ASSERT_NO_FATAL_FAILURE(Start());
  ObjectHeader* object = CountingObject(0, 50, 60);
  CountingObject(1, 70, 60, kObjectBackground);
  g_displayed = g_firstDisplayed = 0;
  PlaceObjectsAfterScroll(Run(), Run().displayOriginX, Run().displayOriginY);
  EXPECT_EQ(g_displayed, 0);
  EXPECT_EQ(g_firstDisplayed, 1) << "background objects are left out";
  EXPECT_EQ(object->x, 50);
  EXPECT_EQ(Run().state->replacingObjects, 0);
}

// A scroll moves objects that keep their window place with the view; the
// others stay where they are in the frame (coefficient 1) or follow their
// layer's coefficient.
TEST_F(ScrollTest, ObjectsArePlacedForTheirLayer) {
  FrameSpec().layers[1].flags = kLayerShown | kLayerCoefficientX;
  FrameSpec().layers[1].coefficientX = 0.5f;
  SetItems({{1, 10, 20}});
  ASSERT_NO_FATAL_FAILURE(Start());
  ObjectHeader* plain = CountingObject(0, 50, 60);
  ObjectHeader* fixed = CountingObject(1, 50, 60, 0x0800);
  ObjectHeader* slow = CountingObject(2, 50, 60, 0, 1);
  g_displayed = g_firstDisplayed = 0;
  ASSERT_NO_FATAL_FAILURE(ScrollTo(10, 0));
  EXPECT_EQ(plain->x, 50);
  EXPECT_EQ(fixed->x, 60) << "it keeps its window place";
  EXPECT_EQ(slow->x, 55) << "half the scroll on a layer of coefficient 0.5";
  EXPECT_GE(g_displayed, 3);
}

// The activation area follows the view, but never starts before the
// destruction area where the view is near the frame's left edge.
TEST_F(ScrollTest, TheActivationAreaStopsAtTheDestructionArea) {
  SetItems({{1, 10, 20}});
  ASSERT_NO_FATAL_FAILURE(Start());
  const RECT destruction = Run().state->destructionRect;
  PlaceObjectsAfterScroll(Run(), 20, 16);
  EXPECT_EQ(Run().state->activityRect.left, destruction.left);
  EXPECT_EQ(Run().state->activityRect.top, 0);
  PlaceObjectsAfterScroll(Run(), 100, 30);
  EXPECT_EQ(Run().state->activityRect.left, 36);
  EXPECT_EQ(Run().state->activityRect.right, 100 + kWindowWidth + 64);
}

}  // namespace
}  // namespace qvx::player
