#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "appdata/bank_chunks.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/background_collision.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_tile_index.h"
#include "player/objects/display/layer_frame_fixture.h"
#include "runner/banks/bank_items.h"

namespace qvx::player {
namespace {

using test::FrameItem;

constexpr COLORREF kSolid = RGB(0xF0, 0x10, 0x10);
constexpr COLORREF kHole = RGB(0, 0, 0);  // the images' transparent colour

class BackgroundCollisionTest : public test::LayerFrameFixture {
 protected:
  // Definitions: 1 an obstacle rectangle of 40 x 30 by its rectangle; 2 an
  // obstacle image of 16 x 16 whose left half is transparent, by its mask;
  // 3 a platform rectangle of 40 x 10; 4 an image of 16 x 32 for sprites.
  BackgroundCollisionTest() {
    tools::ImageItemSpec half = tools::SolidImage(16, 16, kSolid);
    tools::PaintPixels(half.pixels, 16, 16, RECT{0, 0, 8, 16}, kHole);
    spec.banks.images = {half, tools::SolidImage(16, 32, kSolid)};
    spec.definitions = {
        test::ShapeDefinition(1, test::SolidRectangle(kSolid), test::Head(40, 30, kObstacle)),
        test::ImageDefinition(2, 0, test::Head(16, 16, kObstacle, 0)),
        test::ShapeDefinition(3, test::SolidRectangle(kSolid), test::Head(40, 10, kObstaclePlatform)),
        test::ImageDefinition(4, 1, test::Head(16, 32)),
    };
  }

  bool Point(std::int32_t x, std::int32_t y, std::int32_t layer = -1, bool platforms = false) {
    return TestPointAgainstBackground(Run(), x, y, layer, platforms);
  }
  std::uint16_t Image(int index) { return BankItemHandle(*application, kImageBank, static_cast<std::uint16_t>(index)); }
};

// A point on an item's left or top edge touches it, one on its right or
// bottom edge does not; platforms count only when asked for.
TEST_F(BackgroundCollisionTest, RightAndBottomEdgesAreOutside) {
  FrameSpec().flags = kFrameWholeFramePlanes;
  SetItems({{1, 100, 50, 1}, {3, 200, 50, 1}, {4, 5000, 0, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    std::int32_t x, y;
    bool platforms;
    bool touched;
  };
  const Case cases[] = {
      {100, 50, false, true},  {139, 79, false, true},  {140, 60, false, false}, {120, 80, false, false},
      {99, 60, false, false},  {200, 50, false, false}, {200, 50, true, true},   {239, 59, true, true},
      {240, 55, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Point(c.x, c.y, -1, c.platforms), c.touched) << c.x << ", " << c.y;
    EXPECT_EQ(Point(c.x, c.y, 1, c.platforms), c.touched);
    EXPECT_EQ(TestRectangleAgainstBackground(Run(), c.x, c.y, 1, 1, -1, c.platforms), c.touched);
  }
}

// With whole-frame planes and a wrapping layer 0 the planes cannot stand
// for layer 0 (an item across its edge shows twice): a test over all
// layers walks layer 0 alone.
TEST_F(BackgroundCollisionTest, AWrappingFirstLayerIsWalkedAlone) {
  FrameSpec().flags = kFrameWholeFramePlanes;
  FrameSpec().layers[0].flags = kLayerShown | kLayerWrapsX;
  SetItems({{1, 620, 50, 0}, {1, 300, 50, 1}, {4, 5000, 0, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(Point(630, 60));
  EXPECT_TRUE(Point(5, 60)) << "its copy one frame width back";
  EXPECT_FALSE(Point(25, 60));
  EXPECT_FALSE(Point(310, 60)) << "layer 1 is not asked";
  EXPECT_TRUE(Point(310, 60, 1));
  EXPECT_TRUE(Point(5, 60, 0));
}

// Over a large frame the items are found through the tile index, near the
// frame's left edge and beyond 1536 pixels alike.
TEST_F(BackgroundCollisionTest, ALargeFramesItemsAreFoundThroughItsTiles) {
  FrameSpec().width = 2000;
  FrameSpec().height = 600;
  FrameSpec().virtualRect = RECT{0, 0, 2000, 600};
  FrameSpec().flags = kFrameWholeFramePlanes;
  SetItems({{1, 5, 10, 1}, {1, 1500, 100, 1}, {2, 1700, 300, 1}, {4, 5000, 0, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(Point(10, 20, 1));
  EXPECT_TRUE(Point(1539, 129, 1)) << "across the boundary of 1536";
  EXPECT_TRUE(Point(1537, 101, 1));
  EXPECT_FALSE(Point(1540, 101, 1));
  EXPECT_TRUE(Point(1712, 305, 1)) << "by its mask";
  EXPECT_FALSE(Point(1703, 305, 1)) << "its transparent half";
  const LayerTileIndex* index = Frame().layers[1].obstacleTiles;
  ASSERT_NE(index, nullptr);
  const TileGrid grid = TileGridOf(Frame());
  EXPECT_EQ(grid.columns, 4 + 2);
  EXPECT_EQ(grid.rows, 2 + 2);
  // The item across 1536 is entered on both sides; the image item beyond.
  const PointerArray* before = TileItems(*index, grid.Cell(grid.Column(1535), grid.Row(100)));
  const PointerArray* beyond = TileItems(*index, grid.Cell(grid.Column(1536), grid.Row(100)));
  ASSERT_NE(before, nullptr);
  ASSERT_NE(beyond, nullptr);
  EXPECT_EQ(std::vector<Word>(before->items, before->items + before->count), std::vector<Word>{1});
  EXPECT_EQ(std::vector<Word>(beyond->items, beyond->items + beyond->count), (std::vector<Word>{1, 2}));
  EXPECT_EQ(TileItems(*index, grid.Cell(grid.Column(1000), grid.Row(100))), nullptr);
}

// Frames of at most 1023 x 1023, and huge ones, are walked whole.
TEST(TileGridTest, SmallAndHugeFramesHaveNoGrid) {
  FrameRecord frame{};
  struct Case {
    std::int32_t width, height, columns, rows;
  };
  const Case cases[] = {{1023, 1023, 0, 0}, {1024, 10, 2 + 2, 1 + 2}, {10, 2048, 1 + 2, 4 + 2},
                        {200000, 200000, 0, 0}};
  for (const Case& c : cases) {
    frame.width = c.width;
    frame.height = c.height;
    const TileGrid grid = TileGridOf(frame);
    EXPECT_EQ(grid.columns, c.columns) << c.width;
    EXPECT_EQ(grid.rows, c.rows) << c.height;
  }
  frame.width = 2000;
  frame.height = 600;
  const TileGrid grid = TileGridOf(frame);
  EXPECT_EQ(grid.Column(-1), 0);
  EXPECT_EQ(grid.Column(0), 1);
  EXPECT_EQ(grid.Column(511), 1);
  EXPECT_EQ(grid.Column(512), 2);
  EXPECT_EQ(grid.Column(99999), grid.columns - 1);
}

// A sprite's mask at a place: a scale of 0 never collides, and a limit of
// six bottom rows tests only those rows of a 32-pixel-high image.
TEST_F(BackgroundCollisionTest, ScaledAndRowLimitedMasks) {
  FrameSpec().flags = kFrameWholeFramePlanes;
  SetItems({{1, 100, 100, 1}, {4, 5000, 0, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  Sprite* sprite = AddSprite(Window(), 0, 0, Image(1), 1, 0, 0, kSpriteCollidable, 0);
  ASSERT_NE(sprite, nullptr);
  ApplySpriteChanges(Window());
  MaskProbe probe;
  probe.sprite = sprite;
  probe.image = Image(1);
  probe.x = 110;
  probe.y = 100 - 32 + 3;  // its lowest three rows in the item
  EXPECT_TRUE(TestMaskAgainstBackground(Run(), probe, false));
  probe.bottomRows = 6;
  EXPECT_TRUE(TestMaskAgainstBackground(Run(), probe, false));
  probe.y = 100 - 32 - 1;  // only its top rows would reach down that far
  probe.bottomRows = 0;
  EXPECT_FALSE(TestMaskAgainstBackground(Run(), probe, false));
  probe.y = 100 - 26;  // the top 6 rows outside, the next ones in
  EXPECT_TRUE(TestMaskAgainstBackground(Run(), probe, false));
  probe.bottomRows = 6;
  probe.y = 100 - 32 + 20;  // bottom 6 rows inside the item
  EXPECT_TRUE(TestMaskAgainstBackground(Run(), probe, false));
  probe.y = 100 + 30 - 20;  // the bottom rows below the item, the top inside
  EXPECT_FALSE(TestMaskAgainstBackground(Run(), probe, false)) << "only the bottom six rows count";
  probe.bottomRows = 0;
  EXPECT_TRUE(TestMaskAgainstBackground(Run(), probe, false));
  for (float scale : {0.0f}) {
    probe.y = 105;
    probe.scaleX = scale;
    EXPECT_FALSE(TestMaskAgainstBackground(Run(), probe, false));
    probe.scaleX = 1.0f;
    probe.scaleY = scale;
    EXPECT_FALSE(TestMaskAgainstBackground(Run(), probe, false));
    probe.scaleY = 1.0f;
  }
  probe.scaleX = probe.scaleY = 2.0f;
  probe.x = 80;  // 32 pixels wide from 80: reaches the item at 100
  EXPECT_TRUE(TestMaskAgainstBackground(Run(), probe, false));
  probe.angle = 90.0f;
  EXPECT_TRUE(TestMaskAgainstBackground(Run(), probe, false));
  DeleteSprite(Window(), sprite);
}

// Random scenes on a layer above the first, answered by the library's
// search of backdrop sprites and by the walk of the items, and on the
// first layer by the planes: every point of the window agrees with what
// the items cover.
TEST_F(BackgroundCollisionTest, EveryPathAgreesWithTheItemsPixelByPixel) {
  std::mt19937 random(1234);
  std::vector<FrameItem> items;
  for (int i = 0; i < 12; ++i) {
    const std::uint16_t definition = random() % 2 ? 1 : 2;
    const std::int32_t x = static_cast<std::int32_t>(random() % 300) - 20;
    const std::int32_t y = static_cast<std::int32_t>(random() % 220) - 20;
    items.push_back({definition, x, y, 1});
    items.push_back({definition, x, y, 0});
  }
  items.push_back({4, 5000, 0, 1});
  SetItems(items);
  ASSERT_NO_FATAL_FAILURE(Start());
  // What the items cover, pixel by pixel.
  std::vector<bool> covered(kWindowWidth * kWindowHeight, false);
  for (const FrameItem& item : items) {
    if (item.layer != 1 || item.definition > 2) continue;
    const std::int32_t width = item.definition == 1 ? 40 : 16;
    const std::int32_t height = item.definition == 1 ? 30 : 16;
    const std::int32_t solidFrom = item.definition == 1 ? 0 : 8;
    for (std::int32_t y = std::max(item.y, 0); y < std::min(item.y + height, kWindowHeight); ++y)
      for (std::int32_t x = std::max(item.x + solidFrom, 0); x < std::min(item.x + width, kWindowWidth); ++x)
        covered[y * kWindowWidth + x] = true;
  }
  int differences[3] = {};
  for (std::int32_t y = 0; y < kWindowHeight; ++y) {
    for (std::int32_t x = 0; x < kWindowWidth; ++x) {
      const bool expected = covered[y * kWindowWidth + x];
      differences[0] += TestPointAgainstBackground(Run(), x, y, 1, false) != expected;
      differences[1] += IsPointOnBackdropObstacle(Run(), x, y, 1, false) != expected;
      differences[2] += TestPointAgainstBackground(Run(), x, y, 0, false) != expected;
    }
  }
  EXPECT_EQ(differences[0], 0) << "the sprite search";
  EXPECT_EQ(differences[1], 0) << "the walk";
  EXPECT_EQ(differences[2], 0) << "the planes";
}

// The services of extensions take frame coordinates and answer whether
// the place is free.
TEST_F(BackgroundCollisionTest, TheServicesAnswerFreeInFrameCoordinates) {
  FrameSpec().flags = kFrameWholeFramePlanes;
  SetItems({{1, 100, 50, 0}, {4, 5000, 0, 1}});
  ASSERT_NO_FATAL_FAILURE(Start());
  Run().displayOriginX = 40;
  EXPECT_EQ(TestPointFree(nullptr, 150, 60, -1, 0), 0) << "window point (110, 60)";
  EXPECT_EQ(TestPointFree(nullptr, 110, 60, -1, 0), 1) << "window point (70, 60)";
  EXPECT_EQ(TestRectangleFree(nullptr, 145, 55, 10, 10, -1, 0), 0);
  EXPECT_EQ(TestRectangleFree(nullptr, 40, 55, 10, 10, -1, 0), 1);
}

}  // namespace
}  // namespace qvx::player
