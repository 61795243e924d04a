// Overlap lists and the marking of retained sprites that a change meets.
#include <gtest/gtest.h>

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
