#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "appdata/bank_chunks.h"
#include "objects/display/backdrop_paste.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/deferred_calls.h"
#include "objects/display/layer_backdrops.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_redraw.h"
#include "player/objects/display/layer_frame_fixture.h"
#include "qvx/memory.h"
#include "qvx/object_parts.h"
#include "qvx/surface_library.h"
#include "runner/banks/bank_items.h"
#include "runner/cycle/physics_link.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using test::kRed;
using test::kGreen;
constexpr std::uint32_t kTransparentInk = 0x10000000;

class RunTimeBackdropsTest : public test::LayerFrameFixture {
 protected:
  RunTimeBackdropsTest() {
    // A green 16 x 16 image whose left half is transparent (black), and a
    // red one, which the frame's banks load for items far out of view; an
    // obstacle on layer 0, so that the frame has planes.
    tools::ImageItemSpec half = tools::SolidImage(16, 16, kGreen);
    tools::PaintPixels(half.pixels, 16, 16, RECT{0, 0, 8, 16}, RGB(0, 0, 0));
    spec.banks.images = {half, tools::SolidImage(16, 16, kRed)};
    spec.definitions = {test::ShapeDefinition(1, test::SolidRectangle(kRed), test::Head(4, 4, kObstacle)),
                        test::ImageDefinition(2, 0, test::Head(16, 16)), test::ImageDefinition(3, 1, test::Head(16, 16))};
    SetItems({{1, 0, 0}, {2, 5000, 5000, 1}, {3, 5000, 5000, 1}});
  }
  std::uint16_t Image(int index) {
    const std::uint16_t handle = BankItemHandle(*application, kImageBank, static_cast<std::uint16_t>(index));
    EXPECT_NE(handle, 0);
    return handle;
  }

  BackdropRecord Record(std::int32_t x, std::int32_t y, std::uint16_t layer, std::uint16_t image,
                        std::uint32_t ink = 0, std::uint16_t obstacle = kObstacleNone, std::uint16_t mask = 1) {
    BackdropRecord record{};
    record.x = x;
    record.y = y;
    record.layer = layer;
    record.image = image;
    record.inkEffect = ink;
    record.obstacleType = obstacle;
    record.maskCollision = mask;
    return record;
  }

  FrameLayer& Layer(int index) { return Frame().layers[index]; }

  // One display pass of the frame.
  void Display() { ASSERT_EQ(StepApplication(*application, false), 1); }

};

// The same image added twice at one place keeps one record, brought to the
// top; a new ink on the second changes the first's sprites.
TEST_F(RunTimeBackdropsTest, AnEqualBackdropIsMergedAndBroughtToTheTop) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AddLayerBackdrop(Run(), Record(10, 10, 1, Image(1)));
  AddLayerBackdrop(Run(), Record(50, 10, 1, Image(1)));
  ASSERT_EQ(Layer(1).backdropCount, 2);
  Sprite* first = Layer(1).backdrops[0].sprites[0];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->zOrder, kRunTimeBackdropZOrder);
  EXPECT_EQ(Layer(1).backdrops[1].sprites[0]->zOrder, kRunTimeBackdropZOrder + 4);
  AddLayerBackdrop(Run(), Record(10, 10, 1, Image(1), kTransparentInk, kObstacle, 0));
  ASSERT_EQ(Layer(1).backdropCount, 2);
  const BackdropRecord& merged = Layer(1).backdrops[1];
  EXPECT_EQ(merged.x, 10) << "moved to the top";
  EXPECT_EQ(merged.sprites[0], first);
  EXPECT_EQ(merged.obstacleType, kObstacle);
  EXPECT_EQ(merged.maskCollision, 0);
  EXPECT_EQ(first->ink, kTransparentInk);
}

// A backdrop drawn with an ink effect (a nonzero low half) is never merged.
TEST_F(RunTimeBackdropsTest, ABackdropWithAnInkEffectIsNeverMerged) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AddLayerBackdrop(Run(), Record(10, 10, 1, Image(1), 1));
  AddLayerBackdrop(Run(), Record(10, 10, 1, Image(1), 1));
  EXPECT_EQ(Layer(1).backdropCount, 2);
}

// A layer keeps as many backdrops as the frame has objects, 300 at least.
TEST_F(RunTimeBackdropsTest, ALayerIsFullAtItsLimit) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(LayerBackdropLimit(Frame()), 300);
  for (std::int32_t i = 0; i < 305; ++i) AddLayerBackdrop(Run(), Record(1000 + i, 1000, 1, Image(1)));
  EXPECT_EQ(Layer(1).backdropCount, 300);
}

// Clearing a layer the frame lacks does nothing; a real layer loses its
// backdrops and asks for a redraw.
TEST_F(RunTimeBackdropsTest, ClearingTakesEveryBackdropOfALayer) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AddLayerBackdrop(Run(), Record(10, 10, 1, Image(1)));
  ClearLayerBackdrops(Run(), -1);
  ClearLayerBackdrops(Run(), 2);
  EXPECT_EQ(Layer(1).backdropCount, 1);
  Run().state->redrawFlags = 0;
  ClearLayerBackdrops(Run(), 1);
  EXPECT_EQ(Layer(1).backdropCount, 0);
  EXPECT_EQ(Layer(1).backdrops, nullptr);
  EXPECT_TRUE(Layer(1).stored.flags & kLayerRedrawRequest);
  EXPECT_EQ(Run().state->redrawFlags, kRedrawMarkedLayers);
  ASSERT_NO_FATAL_FAILURE(Display());
  EXPECT_EQ(Pixel(15, 15), test::kLayerBackground) << "its sprite went";
}

// Removal at a point: anywhere in the backdrop's rectangle, or with `fine`
// only where its mask is set.
TEST_F(RunTimeBackdropsTest, FineRemovalLooksAtTheMask) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AddLayerBackdrop(Run(), Record(100, 100, 1, Image(0), kTransparentInk));
  RemoveBackdropsAtPoint(Run(), 103, 103, 1, true);
  EXPECT_EQ(Layer(1).backdropCount, 1) << "a transparent pixel";
  RemoveBackdropsAtPoint(Run(), 116, 103, 1, false);
  EXPECT_EQ(Layer(1).backdropCount, 1) << "the right edge is outside";
  RemoveBackdropsAtPoint(Run(), 112, 103, 1, true);
  EXPECT_EQ(Layer(1).backdropCount, 0);
  AddLayerBackdrop(Run(), Record(100, 100, 1, Image(0), kTransparentInk));
  AddLayerBackdrop(Run(), Record(104, 100, 1, Image(1), kTransparentInk));
  RemoveBackdropsAtPoint(Run(), 103, 103, 1, false);
  ASSERT_EQ(Layer(1).backdropCount, 1);
  EXPECT_EQ(Layer(1).backdrops[0].x, 104) << "the later record moved down";
}

// Pasted into layer 0 without keeping, in software display, the image is
// drawn into the background and stamped at the next display pass, but no
// record remembers it: a full redraw loses it.
TEST_F(RunTimeBackdropsTest, APasteIntoLayerZeroIsLostOnARedraw) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ObjectHeader* object = AddObject(5, 60, 40, kObjectHasSprite, 0, Image(1));
  PasteObjectIntoBackground(*object, kObstacle, false);
  EXPECT_EQ(Layer(0).backdropCount, 0);
  EXPECT_NE(Run().state->deferredCalls, nullptr);
  ASSERT_NO_FATAL_FAILURE(Display());
  EXPECT_EQ(Pixel(65, 45), kRed);
  EXPECT_TRUE(Obstacle(65, 45));
  RedrawLayers(Run(), kRedrawAll);
  EXPECT_EQ(Pixel(65, 45), test::kLayerBackground);
  EXPECT_FALSE(Obstacle(65, 45));

  // Kept, it is redrawn with the layer.
  PasteObjectIntoBackground(*object, kObstacle, true);
  EXPECT_EQ(Layer(0).backdropCount, 1);
  ASSERT_NO_FATAL_FAILURE(Display());
  RedrawLayers(Run(), kRedrawAll);
  EXPECT_EQ(Pixel(65, 45), kRed);
  EXPECT_TRUE(Obstacle(65, 45));
}

// The deferred paste keeps its own copy of an effect object: the object
// that asked may go before the display pass.
TEST_F(RunTimeBackdropsTest, ADeferredPasteHoldsItsOwnEffect) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CEffectEx* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  const int before = test::BusyHeapBlocks();
  QueueDeferredPaste(Run(), Image(1), 60, 40, kObstacleNone, 13, reinterpret_cast<Word>(effect));
  ASSERT_NE(Run().state->deferredCalls, nullptr);
  EXPECT_NE(Run().state->deferredCalls->values[5], reinterpret_cast<Word>(effect));
  DeleteEffect(effect);
  DiscardDeferredCalls(Run());
  EXPECT_LE(test::BusyHeapBlocks(), before - 1) << "the copy went with the discarded call";
}

// A surface handed over by an extension becomes a bank image of its own,
// kept as a backdrop and drawn into layer 0 at the next display pass; a
// null or empty surface adds nothing.
TEST_F(RunTimeBackdropsTest, ASurfaceBecomesABackdrop) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AddBackdropFromSurface(nullptr, 0, 0, 0, nullptr, 0, 0);
  cSurfaceHandle empty;
  AddBackdropFromSurface(&empty, 0, 0, 0, nullptr, 0, 0);
  EXPECT_EQ(Layer(0).backdropCount, 0);

  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn);
  cSurfaceHandle surface;
  ASSERT_NE(surface.Create(12, 10, prototype), nullptr);
  surface.Fill(kGreen);
  AddBackdropFromSurface(&surface, 150, 60, 0, nullptr, kObstacle, 0);
  ASSERT_EQ(Layer(0).backdropCount, 1);
  const BackdropRecord& record = Layer(0).backdrops[0];
  EXPECT_EQ(record.maskCollision, 0) << "not transparent: its rectangle";
  ASSERT_LT(record.image, application->backdropImageCount);
  EXPECT_EQ(application->backdropImages[record.image], 1);
  ASSERT_NO_FATAL_FAILURE(Display());
  EXPECT_EQ(Pixel(155, 65), kGreen);
  EXPECT_TRUE(Obstacle(155, 65));
  EXPECT_FALSE(Obstacle(162, 65));
}

// The physics engine hears of colliding backdrops through the routine its
// run data keeps, only when the record reaches it and is the engine's.
std::vector<std::int32_t> g_physics;
std::int32_t QVX_CDECL RegisterBody(ObjectHeader*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t type) {
  g_physics.insert(g_physics.end(), {x, y, type});
  return 77;
}

TEST_F(RunTimeBackdropsTest, CollidingBackdropsAreBodiesOfThePhysicsEngine) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The register routine at 0x174; the record ends before the removal
  // routine's word, so that no removal is called.
  constexpr std::size_t kRegisterAt = 0x174;
  std::vector<std::uint8_t> block(kRegisterAt + sizeof(void*), 0);
  auto* engine = reinterpret_cast<ObjectHeader*>(block.data());
  engine->recordSize = static_cast<std::int32_t>(block.size());
  engine->identifier = kPhysicsEngineIdentifier;
  engine->creationNumber = 1;
  const auto registerBody = RegisterBody;
  std::memcpy(block.data() + kRegisterAt, &registerBody, sizeof registerBody);
  Run().state->physicsEngine = engine;
  g_physics.clear();
  AddLayerBackdrop(Run(), Record(10, 20, 1, Image(1), 0, kObstacleNone));
  AddLayerBackdrop(Run(), Record(30, 40, 1, Image(1), 0, kObstaclePlatform));
  EXPECT_EQ(g_physics, (std::vector<std::int32_t>{30, 40, kObstaclePlatform}));
  EXPECT_EQ(Layer(1).backdrops[1].physicsBody, 77);
  EXPECT_EQ(Layer(1).backdrops[0].physicsBody, 0);

  engine->recordSize = static_cast<std::int32_t>(kRegisterAt);
  AddLayerBackdrop(Run(), Record(50, 60, 1, Image(1), 0, kObstacle));
  EXPECT_EQ(g_physics.size(), 3u) << "a record too short for the routine";
  engine->recordSize = static_cast<std::int32_t>(block.size());
  engine->identifier = 0x12345678;
  AddLayerBackdrop(Run(), Record(70, 80, 1, Image(1), 0, kObstacle));
  EXPECT_EQ(g_physics.size(), 3u) << "not the engine";
  engine->identifier = kPhysicsEngineIdentifier;
  ClearLayerBackdrops(Run(), 1);
  Run().state->physicsEngine = nullptr;
}

}  // namespace
}  // namespace qvx::player
