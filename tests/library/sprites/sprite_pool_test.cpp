// The pool: fixed room, reuse of freed blocks, boundary tags and the
// address-ordered free list under any order of adds and deletes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "library/sprites/sprite_fixture.h"

namespace qvx::test {
namespace {

class SmallPoolTest : public SpriteTest {
 protected:
  SmallPoolTest() : SpriteTest(3) {}
};

TEST_F(SmallPoolTest, RefusesTheFourthAndReusesAFreedBlock) {
  Sprite* a = AddBox(0, 0);
  Sprite* b = AddBox(20, 0);
  Sprite* c = AddBox(40, 0);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(AddBox(60, 0), nullptr);
  EXPECT_EQ(List(), (std::vector<Sprite*>{a, b, c})) << "a refused add changes nothing";
  DeleteSprite(pw, b);
  EXPECT_EQ(AddBox(60, 0), b) << "the freed block is used again";
  EXPECT_TRUE(PoolIsConsistent(pw->spritePool, 3 * lib::kSpriteBlockBytes));
}

TEST_F(SmallPoolTest, AnEmptyPoolAndANullWindowRefuse) {
  EXPECT_EQ(AddSprite(nullptr, 0, 0, 1, 1, 0, 0, 0, 0), nullptr);
  lib::FreeSpritePool(pw->spritePool);
  pw->spritePool = lib::NewSpritePool(0);
  EXPECT_EQ(AddBox(0, 0), nullptr);
}

// Random adds, deletes and moves against a plain model of which sprites
// live: the blocks, both lists and the overlap lists (kept through the
// pool's index of places) stay consistent with a walk of every pair.
TEST_F(SpriteTest, RandomAddsDeletesAndMovesKeepThePoolConsistent) {
  std::mt19937 random(15);
  std::vector<Sprite*> live;
  for (int step = 0; step < 3000; ++step) {
    const int action = static_cast<int>(random() % 10);
    if (action < 4 && live.size() < 64) {
      const auto x = static_cast<std::int32_t>(random() % 200);
      const auto y = static_cast<std::int32_t>(random() % 200);
      const auto layer = static_cast<std::int32_t>(random() % 3);
      const std::uint32_t flags = kSpriteRetained | (random() % 2 ? kSpriteBackground : 0);
      Sprite* s = AddBox(x, y, flags, layer, static_cast<std::int32_t>(random() % 4));
      ASSERT_NE(s, nullptr);
      ASSERT_EQ(std::count(live.begin(), live.end(), s), 0);
      live.push_back(s);
    } else if (action < 7 && !live.empty()) {
      const std::size_t index = random() % live.size();
      DeleteSprite(pw, live[index]);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (!live.empty()) {
      Sprite* s = live[random() % live.size()];
      const auto x = static_cast<std::int32_t>(random() % 200);
      const auto y = static_cast<std::int32_t>(random() % 200);
      // Now and then a wide one, filed apart from the small ones.
      const std::int32_t side = random() % 8 == 0 ? 150 : 10;
      SetOwnerDrawSpriteRect(pw, s, x, y, x + side, y + side);
      if (random() % 3 == 0) Settle();
    }
    if (step % 50 == 0) {
      ASSERT_TRUE(PoolIsConsistent(pw->spritePool, 64 * lib::kSpriteBlockBytes)) << "step " << step;
      ASSERT_TRUE(OverlapsAreSound(pw->spritePool)) << "step " << step;
      std::vector<Sprite*> listed = List();
      std::sort(listed.begin(), listed.end());
      std::vector<Sprite*> model = live;
      std::sort(model.begin(), model.end());
      ASSERT_EQ(listed, model) << "step " << step;
    }
  }
  DeleteAllSprites(pw);
  EXPECT_TRUE(List().empty());
  ASSERT_NE(pw->spritePool->firstFree, nullptr);
  EXPECT_EQ(pw->spritePool->firstFree->blockSize, 64 * lib::kSpriteBlockBytes) << "all merged into one block";
}

}  // namespace
}  // namespace qvx::test
