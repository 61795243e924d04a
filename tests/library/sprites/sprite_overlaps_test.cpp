// Overlap lists and the marking of retained sprites that a change meets.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include "library/sprites/sprite_fixture.h"

namespace qvx::test {
namespace {

TEST_F(SpriteTest, OverlapListsFollowMovesBothWays) {
  Sprite* a = AddBox(0, 0);
  Sprite* b = AddBox(5, 5);
  Sprite* distant = AddBox(100, 100);
  EXPECT_EQ(PointerArray_IndexOf(&a->overlaps, reinterpret_cast<Word>(b)), 0);
  EXPECT_EQ(PointerArray_IndexOf(&b->overlaps, reinterpret_cast<Word>(a)), 0);
  EXPECT_EQ(distant->overlaps.count, 0);
  EXPECT_EQ(PointerArray_IndexOf(&a->overlaps, reinterpret_cast<Word>(distant)), -1);
  Settle();
  SetOwnerDrawSpriteRect(pw, b, 95, 95, 105, 105);
  EXPECT_EQ(a->overlaps.count, 1) << "the old place still counts until applied";
  EXPECT_EQ(distant->overlaps.count, 1);
  Settle();
  SetOwnerDrawSpriteRect(pw, b, 96, 96, 106, 106);
  EXPECT_EQ(a->overlaps.count, 0);
  EXPECT_EQ(b->overlaps.count, 1);
  EXPECT_TRUE(OverlapsAreSound(pw->spritePool));
  // Edges that only touch do not overlap.
  Sprite* touching = AddBox(10, 0);
  EXPECT_EQ(PointerArray_IndexOf(&touching->overlaps, reinterpret_cast<Word>(a)), -1);
  DeleteSprite(pw, b);
  EXPECT_EQ(distant->overlaps.count, 0) << "a freed sprite leaves every list";
}

// The index of places files a sprite under up to nine cells of 32 pixels
// and keeps larger ones apart; a search over many cells walks the display
// list. Sprites of every kind of size, at places on both sides of 0 and
// far apart (cells that share buckets), moved with and without their moves
// applied: every two that meet stay listed.
TEST_F(SpriteTest, OverlapListsHoldEveryMeetingPairForEverySizeAndPlace) {
  struct Size {
    std::int32_t side;
    const char* what;
  };
  static constexpr Size kSizes[] = {
      {1, "one pixel"},
      {10, "inside a cell or four"},
      {33, "two or three cells a side"},
      {65, "three cells a side at most: nine"},
      {66, "four cells a side at some places: kept apart"},
      {300, "a search over more than 64 cells"},
  };
  static constexpr POINT kAreas[] = {{0, 0}, {-200, -150}, {40000, -70000}};
  std::mt19937 random(43);
  std::vector<Sprite*> live;
  for (int i = 0; i < 40; ++i) {
    Sprite* s = AddBox(0, 0, i % 4 == 0 ? 0 : kSpriteRetained);
    ASSERT_NE(s, nullptr);
    live.push_back(s);
  }
  for (int step = 0; step < 1500; ++step) {
    Sprite* s = live[random() % live.size()];
    const Size& size = kSizes[random() % std::size(kSizes)];
    const POINT area = kAreas[random() % std::size(kAreas)];
    const auto x = area.x + static_cast<std::int32_t>(random() % 240) - 20;
    const auto y = area.y + static_cast<std::int32_t>(random() % 240) - 20;
    SetOwnerDrawSpriteRect(pw, s, x, y, x + size.side, y + size.side);
    if (random() % 4 == 0) Settle();
    ASSERT_TRUE(OverlapsAreSound(pw->spritePool)) << "step " << step << ", " << size.what << " at " << x << ", " << y;
  }
}

TEST_F(SpriteTest, AChangeMarksTheRetainedSpritesItMeetsThroughChains) {
  Sprite* moving = AddBox(0, 0);
  Sprite* neighbour = AddBox(8, 0);
  Sprite* chained = AddBox(16, 0);
  Sprite* volatileOne = AddBox(24, 0, 0);
  Sprite* excluded = AddBox(4, 4, kSpriteRetained | kSpriteExcluded);
  Sprite* apart = AddBox(200, 0);
  Settle();
  MoveSprite(pw, moving, 1, 0, 0);
  EXPECT_TRUE(neighbour->flags & kSpriteMarked);
  EXPECT_TRUE(chained->flags & kSpriteMarked) << "through the chain";
  EXPECT_FALSE(volatileOne->flags & kSpriteMarked) << "not retained";
  EXPECT_FALSE(excluded->flags & kSpriteMarked);
  EXPECT_FALSE(apart->flags & kSpriteMarked);
  EXPECT_FALSE(moving->flags & kSpriteMarked) << "the changed sprite itself is not marked";

  Settle();
  RECT area{30, 12, 12, 2};  // given the wrong way round
  ChangeSpriteState(pw, reinterpret_cast<Sprite*>(&area), kStateMarkRect);
  EXPECT_TRUE(chained->flags & kSpriteMarked);
  EXPECT_TRUE(neighbour->flags & kSpriteMarked);
  EXPECT_TRUE(moving->flags & kSpriteMarked) << "reached from the marked ones";
}

// A chain as long as a large pool: marking walks it without recursion.
class LongChainTest : public SpriteTest {
 protected:
  static constexpr std::int32_t kLength = 60000;
  LongChainTest() : SpriteTest(kLength) {}
};

TEST_F(LongChainTest, MarkingAChainAsLongAsThePoolReachesItsEnd) {
  Sprite* first = nullptr;
  Sprite* last = nullptr;
  for (std::int32_t i = 0; i < kLength; ++i) {
    // Each box meets only its neighbours along a diagonal.
    last = AddBox(i * 6, i * 6);
    ASSERT_NE(last, nullptr);
    if (!first) first = last;
  }
  Settle();
  ChangeSpriteState(pw, first, kStateRedraw);
  EXPECT_TRUE(last->flags & kSpriteMarked);
}

}  // namespace
}  // namespace qvx::test
