#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/display/deferred_calls.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_redraw.h"
#include "objects/layer_flags.h"
#include "player/objects/object_sprite_fixture.h"

namespace qvx::player {
namespace {

std::vector<std::string> g_calls;
RunHeader* g_header = nullptr;

void First(DeferredCall* call) {
  g_calls.push_back("first " + std::to_string(call->values[0]) + " " + std::to_string(call->values[5]));
  // Queued while the list runs: it waits for the next run.
  const Word values[kDeferredValues] = {3};
  AddDeferredCall(*g_header, First, values);
}
void Second(DeferredCall* call) { g_calls.push_back("second " + std::to_string(call->values[0])); }

class LayerObjectsTest : public test::ObjectSpriteFixture {
 protected:
  void SetUp() override {
    ObjectSpriteFixture::SetUp();
    frame.layerCount = 2;
    frame.layers = layers;
    layers[0].stored.flags = layers[1].stored.flags = kLayerShown;
    g_header = header;
    g_calls.clear();
  }
  void TearDown() override {
    DiscardDeferredCalls(*header);
    frame.layers = nullptr;
    frame.layerCount = 0;
    ObjectSpriteFixture::TearDown();
  }
  FrameLayer layers[2]{};
};

// Deferred calls run in the order they were added, each with its values,
// and the list is empty afterwards; a discarded list calls nothing.
TEST_F(LayerObjectsTest, DeferredCallsRunInOrderOnce) {
  const Word one[kDeferredValues] = {1, 0, 0, 0, 0, 66};
  const Word two[kDeferredValues] = {2};
  AddDeferredCall(*header, First, one);
  AddDeferredCall(*header, Second, two);
  RunDeferredCalls(*header);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first 1 66", "second 2"}));
  g_calls.clear();
  RunDeferredCalls(*header);
  EXPECT_EQ(g_calls, std::vector<std::string>{"first 3 0"}) << "the call queued while the list ran";
  g_calls.clear();
  DiscardDeferredCalls(*header);
  RunDeferredCalls(*header);
  EXPECT_TRUE(g_calls.empty());
}

// A layer's objects are hidden, and shown again only when in their visible
// flash phase, whatever the layer's own flags say meanwhile; flashing stops.
TEST_F(LayerObjectsTest, ShowingALayersObjectsMindsTheirFlashPhase) {
  ObjectHeader* shown = MakeObject(0, 0, 10, 10);
  ObjectHeader* flashedOff = MakeObject(1, 0, 30, 10);
  ObjectHeader* elsewhere = MakeObject(2, 0, 50, 10);
  elsewhere->layer = 0;
  SpriteOf(shown)->flashInterval = 100;
  ShowLayerObjects(*header, 1, false);
  EXPECT_TRUE(SpriteOf(shown)->visibility & kVisibleHidden);
  EXPECT_TRUE(SpriteOf(flashedOff)->visibility & kVisibleHidden);
  EXPECT_FALSE(SpriteOf(elsewhere)->visibility & kVisibleHidden) << "another layer";
  EXPECT_EQ(SpriteOf(shown)->flashInterval, 0);

  SpriteOf(flashedOff)->visibility &= ~kVisibleFlashPhase;
  layers[1].stored.flags = kLayerHideRequest;  // hidden while the request waits
  ShowLayerObjects(*header, 1, true);
  EXPECT_FALSE(SpriteOf(shown)->visibility & kVisibleHidden) << "shown despite the layer's flags";
  EXPECT_TRUE(SpriteOf(flashedOff)->visibility & kVisibleHidden) << "in its invisible phase";
  EXPECT_EQ(layers[1].stored.flags, kLayerHideRequest) << "the layer's flags come back";

  ShowLayerObjects(*header, -1, false);
  EXPECT_TRUE(SpriteOf(elsewhere)->visibility & kVisibleHidden) << "every layer";
}

// The z-order of objects made on a layer counts up from 1 per layer.
TEST_F(LayerObjectsTest, EachLayerCountsItsObjects) {
  EXPECT_EQ(NextLayerZOrder(frame, 1), 1);
  EXPECT_EQ(NextLayerZOrder(frame, 1), 2);
  EXPECT_EQ(NextLayerZOrder(frame, 0), 1);
  EXPECT_EQ(NextLayerZOrder(frame, 2), 0) << "a layer the frame lacks";
  EXPECT_EQ(NextLayerZOrder(frame, -1), 0);
}

// Display offsets: the scroll position scaled by the coefficients the
// layer's flags select, plus the layer's offset, wrapped into the frame
// (keeping the sign) for a layer that wraps.
TEST_F(LayerObjectsTest, DisplayOffsetsFollowCoefficientsAndWrap) {
  frame.width = 640;
  frame.height = 480;
  frame.scrollX = 1001;
  frame.scrollY = -301;
  FrameLayer& layer = layers[1];
  layer.stored.coefficientX = 0.5f;
  layer.stored.coefficientY = 2.0f;
  struct Case {
    std::uint32_t flags;
    std::int32_t offsetX, offsetY;
    LONG x, y;
  };
  const Case cases[] = {
      {0, 0, 0, 1001, -301},
      {kLayerCoefficientX, 0, 0, 500, -301},
      {kLayerCoefficientX | kLayerCoefficientY, 10, -5, 510, -607},
      {kLayerWrapsX | kLayerWrapsY, 0, 0, 361, -301},
      {kLayerCoefficientY | kLayerWrapsY, 0, 0, 1001, -122},
  };
  for (const Case& c : cases) {
    layer.stored.flags = c.flags;
    layer.offsetX = c.offsetX;
    layer.offsetY = c.offsetY;
    const POINT offset = DisplayOffsetOf(frame, layer);
    EXPECT_EQ(offset.x, c.x) << c.flags;
    EXPECT_EQ(offset.y, c.y) << c.flags;
  }
}

}  // namespace
}  // namespace qvx::player
