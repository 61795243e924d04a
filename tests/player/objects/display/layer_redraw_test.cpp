#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "appdata/bank_chunks.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/deferred_calls.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_pass.h"
#include "objects/display/layer_redraw.h"
#include "objects/display/layer_zones.h"
#include "objects/display/background_collision.h"
#include "objects/object_instances.h"
#include "player/objects/display/layer_frame_fixture.h"
#include "player/objects/written_definitions.h"
#include "qvx/sprites.h"

namespace qvx::player {
namespace {

using test::FrameItem;

using test::kRed;
using test::kBlue;
using test::kGreen;

class LayerRedrawTest : public test::LayerFrameFixture {
 protected:
  // Definitions 1 (a red rectangle with a blue border, 40 x 30, an
  // obstacle; its box flag is clear, but shapes collide by their
  // rectangle), 2 (a green image of 16 x 16, a platform by its mask) and 3
  // (a zone of 20 x 10).
  void UseDefinitions() {
    spec.definitions = {
        test::ShapeDefinition(1, test::SolidRectangle(kRed, 2, kBlue), test::Head(40, 30, kObstacle, 0)),
        test::ImageDefinition(2, 0, test::Head(16, 16, kObstaclePlatform, 0)),
        test::ShapeDefinition(3, test::SolidRectangle(kRed), test::Head(20, 10, kObstacleZone)),
    };
    spec.banks.images = {tools::SolidImage(16, 16, kGreen)};
  }

  FrameInstance& Instance(std::int32_t index) { return Frame().instances[index]; }
};

// Layer 0 in software display is painted into the window and stamped into
// the planes: obstacles in both, platforms their top rows in the platform
// plane.
TEST_F(LayerRedrawTest, TheFirstLayerIsPaintedAndStamped) {
  UseDefinitions();
  SetItems({{1, 10, 20}, {2, 100, 50}});
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Pixel(10, 20), kBlue);
  EXPECT_EQ(Pixel(30, 35), kRed);
  EXPECT_EQ(Pixel(108, 58), kGreen);
  EXPECT_EQ(Pixel(60, 60), test::kLayerBackground);
  EXPECT_TRUE(Obstacle(10, 20));
  EXPECT_TRUE(Obstacle(49, 49));
  EXPECT_FALSE(Obstacle(50, 20)) << "the rectangle's right edge is outside";
  EXPECT_TRUE(Platform(10, 20)) << "obstacles are stamped in both planes";
  EXPECT_FALSE(Obstacle(100, 50));
  EXPECT_TRUE(Platform(100, 50));
  EXPECT_TRUE(Platform(115, 55));
  EXPECT_FALSE(Platform(100, 56)) << "six rows of the top";
  EXPECT_EQ(Instance(0).sprites[0], nullptr) << "no sprites on the first layer in software display";
}

// Other layers show their items as background sprites: flags by obstacle
// type, z-order by copy and place in the layer.
TEST_F(LayerRedrawTest, OtherLayersShowTheirItemsAsSprites) {
  UseDefinitions();
  SetItems({{1, 10, 20, 1}, {2, 100, 50, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  Sprite* shape = Instance(0).sprites[0];
  Sprite* image = Instance(1).sprites[0];
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(shape->flags & 0x7FFFFF & ~kSpriteChanged & ~kSpriteMarked,
            kObstacleSprite | kSpriteRectCollision | kSpriteOwnerDrawn);
  EXPECT_EQ(image->flags & (kPlatformSprite | kSpriteRectCollision), kPlatformSprite) << "collides by its mask";
  EXPECT_EQ(shape->zOrder, 0);
  EXPECT_EQ(image->zOrder, 4) << "slot 0, second item of its layer";
  EXPECT_EQ(GetSpriteLayer(Window(), image), 1);
  // The display pass of the first cycle drew them.
  EXPECT_EQ(Pixel(30, 35), kRed);
  EXPECT_EQ(Pixel(108, 58), kGreen);
}

// An item across the right edge of a layer that wraps across gets a copy
// one frame width to the left; moved back inside, the copy goes.
TEST_F(LayerRedrawTest, AWrapCopyAppearsAndGoes) {
  UseDefinitions();
  FrameSpec().width = kWindowWidth;
  FrameSpec().virtualRect = RECT{0, 0, kWindowWidth, 480};
  FrameSpec().layers[1].flags = kLayerShown | kLayerWrapsX;
  SetItems({{1, 300, 20, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_NE(Instance(0).sprites[0], nullptr);
  ASSERT_NE(Instance(0).sprites[1], nullptr);
  EXPECT_EQ(Instance(0).sprites[2], nullptr);
  EXPECT_EQ(Instance(0).sprites[1]->zOrder, 1);
  EXPECT_EQ(Instance(0).sprites[1]->pending.rect.left, -20);
  EXPECT_EQ(Pixel(10, 35), kRed) << "the copy shows at the window's left edge";

  Instance(0).x = 200;
  RedrawLayers(Run(), kRedrawAll);
  EXPECT_EQ(Instance(0).sprites[1], nullptr);
  EXPECT_EQ(Pixel(10, 35), test::kLayerBackground);
}

bool g_deferredRan = false;
void NoteDeferredCall(DeferredCall*) { g_deferredRan = true; }

// With only the layers asking for a redraw to redraw, and none asking,
// nothing is drawn again, but the display pass's tail still runs.
TEST_F(LayerRedrawTest, MarkedLayersOnlyWithNoneMarkedRunsOnlyTheTail) {
  UseDefinitions();
  SetItems({{1, 10, 20}});
  ASSERT_NO_FATAL_FAILURE(Start());
  FillWindowRect(Window(), 0, 0, 100, 100, kGreen);
  g_deferredRan = false;
  const Word values[kDeferredValues] = {};
  AddDeferredCall(Run(), NoteDeferredCall, values);
  RedrawLayers(Run(), kRedrawMarked);
  EXPECT_EQ(Pixel(30, 35), kGreen) << "not drawn again";
  EXPECT_TRUE(g_deferredRan) << "the tail ran the deferred calls";

  Frame().layers[0].stored.flags |= kLayerRedrawRequest;
  RedrawLayers(Run(), kRedrawMarked);
  EXPECT_EQ(Pixel(30, 35), kRed);
  EXPECT_FALSE(Frame().layers[0].stored.flags & kLayerRedrawRequest) << "the request is taken";
}

// Zones of type 3 come back with every redraw, for items that start near
// enough to the window: W + 94 is, W + 95 is not; H + 14 and H + 15.
TEST_F(LayerRedrawTest, ZonesComeFromItemsNearTheWindow) {
  UseDefinitions();
  constexpr std::int32_t W = kWindowWidth;
  constexpr std::int32_t H = kWindowHeight;
  SetItems({{3, 30, 40}, {3, W + 94, 0}, {3, W + 95, 30}, {3, 0, H + 14}, {3, 40, H + 15}});
  ASSERT_NO_FATAL_FAILURE(Start());
  const FrameLayer& layer = Frame().layers[0];
  std::vector<POINT> corners;
  for (std::int32_t i = 0; i < layer.zoneCount; ++i) corners.push_back({layer.zones[i].left, layer.zones[i].top});
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_EQ(corners[0].x, 30);
  EXPECT_EQ(corners[1].x, W + 94);
  EXPECT_EQ(corners[2].y, H + 14);
  RedrawLayers(Run(), kRedrawAll);
  EXPECT_EQ(Frame().layers[0].zoneCount, 3) << "emptied and made again";
  EXPECT_NE(FindLayerZone(Frame(), 0, 30, 40), nullptr);
  EXPECT_EQ(FindLayerZone(Frame(), 0, 50, 40), nullptr);
}

// Layer 0's items are stamped only when they reach near the window from
// the left and above (right >= -96, bottom >= -16), unless the planes
// cover the whole frame.
TEST_F(LayerRedrawTest, StampsStopShortOfItemsFarLeftAndAbove) {
  UseDefinitions();
  SetItems({{1, 10, 20}});
  ASSERT_NO_FATAL_FAILURE(Start());
  bool clean = false;
  LayerPass pass{Run(), *application, Frame(), Window(), Surface(), 0, kWindowWidth - 1, kWindowHeight - 1, false,
                 false, true, clean};
  struct Case {
    RECT rect;
    bool stamped;
  };
  const Case cases[] = {
      {{-136, 0, -96, 10}, true},  {{-137, 0, -97, 10}, false}, {{0, -26, 10, -16}, true},
      {{0, -27, 10, -17}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pass.NearForStamp(c.rect), c.stamped) << c.rect.left << ", " << c.rect.top;
  }
  pass.wholeFramePlanes = true;
  EXPECT_TRUE(pass.NearForStamp(cases[1].rect));
  EXPECT_TRUE(pass.Stamps(kObstacleNone));
  EXPECT_FALSE(pass.Stamps(kObstacleIgnored));
}

// With whole-frame planes the items are stamped at frame coordinates and
// the planes follow layer 0's scroll.
TEST_F(LayerRedrawTest, WholeFramePlanesHoldTheItemsWhereverTheViewIs) {
  UseDefinitions();
  FrameSpec().flags = kFrameWholeFramePlanes;
  SetItems({{1, 500, 300}});
  ASSERT_NO_FATAL_FAILURE(Start());
  Run().state->scrollRequest = {400, 250};
  Run().state->redrawFlags = kRedrawLayers | kRedrawEverything;
  ASSERT_EQ(StepApplication(*application, false), 1);
  EXPECT_EQ(Frame().scrollX, 400);
  EXPECT_TRUE(Obstacle(100, 50)) << "frame (500, 300) in the window";
  EXPECT_TRUE(Obstacle(139, 79));
  EXPECT_FALSE(Obstacle(140, 50));
  EXPECT_EQ(Pixel(100, 50), kBlue);
}

// A layer asked to hide loses its items' sprites and its visible flag; asked
// to show again, they come back.
TEST_F(LayerRedrawTest, HideAndShowRequestsOfALayer) {
  UseDefinitions();
  SetItems({{1, 10, 20, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  FrameLayer& layer = Frame().layers[1];
  layer.stored.flags |= kLayerHideRequest;
  RedrawLayers(Run(), kRedrawAll);
  EXPECT_EQ(Instance(0).sprites[0], nullptr);
  EXPECT_FALSE(layer.stored.flags & (kLayerShown | kLayerHideRequest));
  EXPECT_EQ(Pixel(30, 35), test::kLayerBackground);
  layer.stored.flags |= kLayerShowRequest;
  RedrawLayers(Run(), kRedrawAll);
  EXPECT_NE(Instance(0).sprites[0], nullptr);
  EXPECT_EQ(layer.stored.flags & (kLayerShown | kLayerShowRequest), kLayerShown);
  EXPECT_EQ(Pixel(30, 35), kRed);
}

// An object that behaves as a backdrop takes part in its layer: an
// owner-draw background sprite of its rectangle, and a collision shape at
// its place less its hot spot (by rectangle, as its flags ask).
TEST_F(LayerRedrawTest, AnObjectCanBehaveAsABackdrop) {
  UseDefinitions();
  tools::DefinitionSpec active = test::ShownActive(4);
  tools::PropertyBlockSpec block;
  block.animations = tools::EncodeAnimations({{{0}}});
  block.objectFlags = 0x0320;
  block.secondFlags = 0x08;
  block.backdrop = true;
  block.obstacleType = kObstacle;
  block.rectangleCollision = true;
  active.properties = tools::EncodePropertyBlock(block);
  spec.definitions.push_back(active);
  FrameSpec().flags = kFrameWholeFramePlanes;
  SetItems({{2, 5000, 0, 1}, {4, 200, 100, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  ObjectHeader* object = FindObjectByFrameInstance(Run(), 2);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->flags & 0x2);
  object->width = 20;
  object->height = 10;
  object->hotSpotX = 5;
  RedrawLayers(Run(), kRedrawAll);
  Sprite* sprite = Instance(1).sprites[0];
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->flags & kSpriteOwnerDrawn);
  EXPECT_EQ(sprite->flags & kObstacleSprite, kObstacleSprite);
  EXPECT_EQ(sprite->pending.rect.left, 195);
  EXPECT_TRUE(TestPointAgainstBackground(Run(), 195, 100, 1, false));
  EXPECT_TRUE(TestPointAgainstBackground(Run(), 214, 109, 1, false));
  EXPECT_FALSE(TestPointAgainstBackground(Run(), 215, 105, 1, false));
}

}  // namespace
}  // namespace qvx::player
