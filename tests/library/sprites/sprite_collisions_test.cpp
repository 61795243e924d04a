/*
 * Places sprites with known pixel masks in a window and checks which of them the point, rectangle,
 * moving-sprite and playfield tests report. The fixture builds a mask, wraps its address in a
 * Shapes entry and stores that entry's address as the user data of an owner-drawn sprite; during a
 * search the library gets the mask back through AnswerMask. Masks and shapes must therefore stay
 * at their addresses as long as the sprites exist. Changes of angle or scale made through the
 * library are followed by Settle before the next search. Most expectations are worked out by hand,
 * while two tests compare random masks with separate per-pixel references.
 */
#include "qvx/sprite_collisions.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "library/collision/mask_reference.h"
#include "library/sprites/sprite_fixture.h"
#include "qvx/images.h"
#include "qvx/playfield_planes.h"

namespace qvx::test {
namespace {

// The masks an owner-drawn test sprite answers with: its full mask, and its
// platform mask when the platform bit is asked for.
struct Shapes {
  // Neither pointer is owned. A null platform means the sprite has no separate platform mask.
  const TestMask* full;
  const TestMask* platform;
};

Word WINAPI AnswerMask(Sprite* s, std::int32_t code, Word maskFlags) {
  // Zero means "no mask". It answers every other request, and sprites added without masks.
  if (code != kOwnerMask || !s->userData) return 0;
  const auto* shapes = reinterpret_cast<const Shapes*>(s->userData);
  // The low bit asks for the platform mask. A sprite that has none answers with its full mask.
  const TestMask* mask = (maskFlags & 1) && shapes->platform ? shapes->platform : shapes->full;
  // The address itself is handed over as an integer, so the mask must outlive every search that
  // may ask for it.
  return mask ? reinterpret_cast<Word>(&mask->header()) : 0;
}

class SpriteCollisionTest : public SpriteTest {
 protected:
  // Pixel-exact testing is the starting state here; tests that want boxes switch it off with
  // SetFineCollision.
  SpriteCollisionTest() { pw->planeArea.fineCollision = 1; }

  // The reference stays valid while further masks are added, because a deque does not move its
  // elements when it grows at the end.
  TestMask& Mask(std::int32_t width, std::int32_t height, bool solid = true) {
    TestMask& mask = masks_.emplace_back(width, height);
    if (solid) mask.Fill(0, 0, width, height);
    return mask;
  }
  // A shown owner-drawn sprite whose top-left is at (x, y), as big as its
  // mask (or 10 x 10 without one), collidable unless flags say otherwise.
  Sprite* Add(std::int32_t x, std::int32_t y, const TestMask* mask, std::uint32_t flags = kSpriteCollidable,
              std::int32_t layer = 1, const TestMask* platform = nullptr) {
    // The sprite keeps the address of this entry, so it must not move when later sprites are
    // added.
    const Shapes& shapes = shapes_.emplace_back(Shapes{mask, platform});
    const std::int32_t w = mask ? mask->width() : 10;
    const std::int32_t h = mask ? mask->height() : 10;
    // Without either mask the user data is 0, which makes AnswerMask report no mask and leaves the
    // sprite to its rectangle.
    Sprite* s = AddOwnerDrawSprite(pw, x, y, x + w, y + h, layer, 0, 0, flags,
                                   mask || platform ? reinterpret_cast<Word>(&shapes) : 0, AnswerMask);
    Settle();
    return s;
  }
  // Asks what m would meet at (x, y) without moving it there. One scale serves both axes; tests
  // that need two call the library directly.
  Sprite* Find(Sprite* m, std::int32_t x, std::int32_t y, std::uint32_t flags = 0, float angle = 0,
               float scale = 1, std::int32_t bottomRows = 0) {
    return FindSpriteCollision(pw, m, 0, x, y, angle, scale, scale, bottomRows, flags);
  }

  // Only two sprites, the moving one far away and the candidate at 0, 0,
  // with random masks (masks_[0] and masks_[1]) at most this wide.
  std::pair<Sprite*, Sprite*> RandomPair(std::mt19937& random, std::int32_t maxWidth) {
    // The sprites go first, since they hold addresses into the two containers cleared next.
    // Clearing also puts the new masks at indexes 0 and 1, where the callers look for them.
    DeleteAllSprites(pw);
    masks_.clear();
    shapes_.clear();
    const TestMask& a = masks_.emplace_back(RandomMask(random, maxWidth, 24));
    const TestMask& b = masks_.emplace_back(RandomMask(random, maxWidth, 24));
    Sprite* m = Add(500, 500, &a);
    return {m, Add(0, 0, &b)};
  }

  std::deque<TestMask> masks_;
  std::deque<Shapes> shapes_;
};

TEST_F(SpriteCollisionTest, PointSearchTakesLeftAndTopEdgesButNotRightAndBottom) {
  Sprite* s = Add(10, 20, nullptr);
  // The sprite covers x 10 to 19 and y 20 to 29. So (19, 29) is its last pixel, while x 20 and y
  // 30 lie just outside.
  const struct {
    std::int32_t x, y;
    bool hit;
  } cases[] = {{10, 20, true}, {19, 29, true}, {20, 25, false}, {15, 30, false}, {9, 25, false}};
  for (const auto& c : cases)
    EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, c.x, c.y, 0), c.hit ? s : nullptr) << c.x << "," << c.y;
}

TEST_F(SpriteCollisionTest, PointSearchReadsTheMaskOnlyWhenFine) {
  TestMask& ring = Mask(8, 8);
  // One hole in a solid mask: a fine search at (3, 3) falls through it, while its neighbour (2, 3)
  // hits.
  ring.Set(3, 3, false);
  Sprite* s = Add(0, 0, &ring);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 3, 3, 0), nullptr);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 2, 3, 0), s);
  SetFineCollision(pw, 0);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 3, 3, 0), s);
  SetFineCollision(pw, 1);
  // The flag on the sprite wins over the window's setting: with fine collision on, the hole counts
  // as solid again.
  s->flags |= kSpriteRectCollision;
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 3, 3, 0), s);
}

TEST_F(SpriteCollisionTest, PointSearchSelectsSpritesByLayerHalfCollidabilityAndDeletion) {
  Sprite* front1 = Add(0, 0, nullptr);
  Sprite* back1 = Add(0, 0, nullptr, kSpriteCollidable | kSpriteBackground);
  Sprite* quiet = Add(0, 0, nullptr, 0, 2);
  Sprite* front2 = Add(0, 0, nullptr, kSpriteCollidable, 2);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 5, 5, 0), front1);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 5, 5, kSearchBackground), back1);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 2, 5, 5, 0), front2);
  // Dropping the need to be collidable makes the earlier sprite of layer 2 the first match.
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 2, 5, 5, kSearchAnySprite), quiet);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, -1, 5, 5, 0), front1);
  // Layer -1 searches all layers. Passing a sprite goes on behind it, so repeated calls walk
  // through the hits until null; the sprite that is not collidable is skipped on the way.
  EXPECT_EQ(FindSpriteAtPoint(pw, front1, -1, 5, 5, 0), front2);
  EXPECT_EQ(FindSpriteAtPoint(pw, front2, -1, 5, 5, 0), nullptr);
  // A sprite marked for deletion is still in the window but is no longer found.
  front1->flags |= kSpriteDeleting;
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 5, 5, 0), nullptr);
  EXPECT_EQ(FindSpriteAtPoint(nullptr, nullptr, 1, 5, 5, 0), nullptr);
}

TEST_F(SpriteCollisionTest, RectSearchCountsTheSpritesRightAndBottomEdgesAsInside) {
  Sprite* s = Add(10, 10, nullptr);  // covers 10..19
  // The sprite ends at x 19, yet a rectangle starting at 20 still counts as touching; 21 does not.
  // The other side is not so generous: a rectangle of width 5 at x 5 ends at 9 and misses.
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 20, 12, 5, 5, 0), s);
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 21, 12, 5, 5, 0), nullptr);
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 5, 12, 5, 5, 0), nullptr);
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 12, 20, 5, 5, 0), s);
}

TEST_F(SpriteCollisionTest, RectSearchMissesAMaskWithNoSolidPixelInTheRect) {
  TestMask& corner = Mask(10, 10, false);
  // The solid pixels cover 10 to 12 in the window. A rectangle from 14 to 17 lies inside the
  // sprite's box but misses them, and one from 12 to 15 shares the pixel (12, 12).
  corner.Fill(0, 0, 3, 3);
  Sprite* s = Add(10, 10, &corner);
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 14, 14, 4, 4, 0), nullptr);
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 12, 12, 4, 4, 0), s);
  SetFineCollision(pw, 0);
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 14, 14, 4, 4, 0), s);
}

TEST_F(SpriteCollisionTest, MovingSpriteFindsOnlyOthersOfItsOwnLayerKey) {
  // The key joins the layer with the foreground or background half. Each search below puts the
  // mover over exactly one other sprite, so a null answer shows that this sprite was left out by
  // its key.
  Sprite* m = Add(0, 0, &Mask(10, 10));
  Sprite* back = Add(40, 0, &Mask(10, 10), kSpriteCollidable | kSpriteBackground);
  Add(60, 0, &Mask(10, 10), kSpriteCollidable, 2);
  Sprite* same = Add(80, 0, &Mask(10, 10));
  EXPECT_EQ(Find(m, 0, 0), nullptr) << "never itself";
  EXPECT_EQ(Find(m, 45, 0), nullptr) << "other half";
  EXPECT_EQ(Find(m, 65, 0), nullptr) << "other layer";
  EXPECT_EQ(Find(m, 85, 0), same);
  EXPECT_EQ(Find(m, 45, 0, kSearchBackground), back);
}

TEST_F(SpriteCollisionTest, NonCollidableMovingSpriteSearchesOnlyTheBackground) {
  // Without the collidable flag the mover meets nothing in the foreground, even right on top of a
  // collidable sprite. Collecting follows the same rule and answers 0.
  Sprite* m = Add(0, 0, &Mask(10, 10), 0);
  Sprite* back = Add(30, 0, &Mask(10, 10), kSpriteCollidable | kSpriteBackground);
  Add(50, 0, &Mask(10, 10));
  EXPECT_EQ(Find(m, 50, 0), nullptr);
  EXPECT_EQ(Find(m, 30, 0, kSearchBackground), back);
  EXPECT_EQ(CollectSpriteCollisions(pw, m, nullptr, 0, 50, 0, 0, 1, 1, 0), 0);
}

TEST_F(SpriteCollisionTest, WithoutFineCollisionsTheBoxMeetsTheCandidatesMask) {
  SetFineCollision(pw, 0);
  TestMask& corner = Mask(10, 10, false);
  // Solid only at 20 and 21 in the window. The mover's box at 22 starts just past them, while at
  // 12 it spans 12 to 21 and covers them.
  corner.Fill(0, 0, 2, 2);
  Sprite* m = Add(0, 0, &Mask(10, 10));
  Sprite* c = Add(20, 20, &corner);
  EXPECT_EQ(Find(m, 22, 22), nullptr) << "box over the candidate's empty part";
  EXPECT_EQ(Find(m, 12, 12), c);
  c->flags |= kSpriteRectCollision;
  EXPECT_EQ(Find(m, 22, 22), c) << "rectangle only";
}

TEST_F(SpriteCollisionTest, PlatformsAreSkippedOrTestedByTheirPlatformMask) {
  // Only the top row is solid in the platform mask. The mover is 4 high: at y 17 it reaches row 20
  // and lands on it, at y 24 it is inside the full mask but clear of the platform mask.
  TestMask& top = Mask(10, 10, false);
  top.Fill(0, 0, 10, 1);
  Sprite* m = Add(0, 0, &Mask(4, 4), kSpriteCollidable | kSpriteBackground);
  Sprite* p = Add(20, 20, &Mask(10, 10), kSpriteCollidable | kSpriteBackground | kSpritePlatform, 1, &top);
  EXPECT_EQ(Find(m, 22, 17, kSearchBackground), p) << "touches the top row";
  EXPECT_EQ(Find(m, 22, 24, kSearchBackground), nullptr) << "inside, below the platform's top";
  EXPECT_EQ(Find(m, 22, 17, kSearchBackground | kSearchSkipPlatforms), nullptr);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 22, 20, kSearchBackground), p);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 22, 24, kSearchBackground), nullptr);
  EXPECT_EQ(FindSpriteAtPoint(pw, nullptr, 1, 22, 20, kSearchBackground | kSearchSkipPlatforms), nullptr);
}

TEST_F(SpriteCollisionTest, ZeroScalesNeverCollide) {
  Sprite* m = Add(0, 0, &Mask(10, 10));
  Sprite* c = Add(30, 0, &Mask(10, 10));
  EXPECT_EQ(Find(m, 30, 0, 0, 0, 0), nullptr) << "moving sprite scaled to 0";
  c->current.scaleY = 0;  // its rectangle stays, as it was drawn
  EXPECT_EQ(Find(m, 30, 0), nullptr);
  // Putting the scale back makes the same search hit, so the miss before came from the zero scale
  // and not from the place.
  c->current.scaleY = 1;
  EXPECT_EQ(Find(m, 30, 0), c);
}

// A thin horizontal bar turned by 90 degrees about its left end points up.
TEST_F(SpriteCollisionTest, TurnedMovingSpriteIsComparedTurned) {
  // Unturned at (50, 50) the bar reaches right over (60, 50). Turned by 90 degrees it reaches up
  // over (50, 40). Each search should thus find just one of the two single pixels.
  Sprite* m = Add(0, 0, &Mask(20, 1));
  Sprite* above = Add(50, 40, &Mask(1, 1));
  Sprite* beside = Add(60, 50, &Mask(1, 1));
  EXPECT_EQ(Find(m, 50, 50), beside);
  EXPECT_EQ(Find(m, 50, 50, 0, 90), above);
  // With rectangles only, the result now depends on the turned bounding box of the mover, which
  // has to be upright as well.
  for (Sprite* c : {above, beside}) c->flags |= kSpriteRectCollision;
  EXPECT_EQ(Find(m, 50, 50, 0, 90), above) << "by the turned rectangles";
  EXPECT_EQ(Find(m, 50, 50), beside);
}

TEST_F(SpriteCollisionTest, TurnedCandidateIsComparedInItsOwnFrame) {
  Sprite* m = Add(0, 0, &Mask(1, 1));
  Sprite* c = Add(50, 50, &Mask(20, 1));
  SetSpriteAngle(pw, c, 90, 0);
  Settle();
  // The turned bar stands above its hot spot, so (50, 40) is on it. (60, 50) would be hit only if
  // the search used the unturned mask.
  EXPECT_EQ(Find(m, 50, 40), c);
  EXPECT_EQ(Find(m, 60, 50), nullptr);
}

// A bar 1 x 10 (hot spot on its top pixel) turned by 90 degrees lies along
// +x; scaled (1, 3) it is three times as long, scaled (3, 1) three times as
// thick. Rectangles that reach it only along the stretched axis find it.
TEST_F(SpriteCollisionTest, RectSearchMapsTheRectangleIntoATurnedStretchedMask) {
  TestMask& bar = Mask(1, 10);
  Sprite* s = Add(100, 100, &bar);
  SetSpriteAngle(pw, s, 90, 0);
  SetSpriteScale(pw, s, 1, 3, 0);
  Settle();
  // The stretched bar is 30 long from x 100 and one pixel thick at y 100. Column 115 is 15 along,
  // and 15 / 3 gives mask row 5. A height of 7 from y 94 just reaches 100; a height of 6 stops at
  // 99.
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 115, 94, 1, 7, 0), s) << "down onto its pixel (0, 5)";
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 115, 94, 1, 6, 0), nullptr);
  SetSpriteScale(pw, s, 3, 1, 0);
  Settle();
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 105, 98, 1, 1, 0), s);
  // Three times as thick, the bar fills y 98 to 100. This rectangle ends at 97, one pixel short.
  EXPECT_EQ(FindSpriteInRect(pw, nullptr, 1, 105, 88, 1, 10, 0), nullptr) << "above its thickness";
}

// Without fine collisions a moving image sprite is its box, which meets a
// turned, stretched candidate's mask as a rectangle.
TEST_F(SpriteCollisionTest, WithoutFineCollisionsTheBoxMeetsATurnedStretchedMask) {
  SetFineCollision(pw, 0);
  // A column 7 pixels high, with its hot spot at the top. Placed at y 94 it reaches 100, the bar's
  // only row; at 93 it ends at 99.
  const std::int32_t column = AddImage(app, 1, 7, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
  ASSERT_NE(column, 0);
  Sprite* m = AddSprite(pw, 0, 0, column, 1, 0, 0, kSpriteCollidable, 0);
  Sprite* c = Add(100, 100, &Mask(1, 10));
  SetSpriteAngle(pw, c, 90, 0);
  SetSpriteScale(pw, c, 1, 3, 0);
  Settle();
  auto find = [&](std::int32_t x, std::int32_t y) { return FindSpriteCollision(pw, m, column, x, y, 0, 1, 1, 0, 0); };
  EXPECT_EQ(find(115, 94), c) << "its lowest pixel on the bar";
  EXPECT_EQ(find(115, 93), nullptr);
  SetSpriteScale(pw, c, 3, 1, 0);
  Settle();
  // The bar now begins at y 98: from 92 the column just reaches it, from 91 it ends at 97.
  EXPECT_EQ(find(105, 92), c);
  EXPECT_EQ(find(105, 91), nullptr) << "a pixel above its thickness";
}

TEST_F(SpriteCollisionTest, CollectCountsWithoutAnArrayAndListsEveryHitEnded) {
  Sprite* m = Add(0, 0, &Mask(30, 10));
  Sprite* a = Add(100, 0, &Mask(5, 5));
  Add(200, 0, &Mask(5, 5));
  Sprite* b = Add(120, 5, &Mask(5, 5));
  // A null array asks for the count alone. At x 100 the mover spans 100 to 129, which takes in the
  // sprites at 100 and 120 but not the one at 200.
  EXPECT_EQ(CollectSpriteCollisions(pw, m, nullptr, 0, 100, 0, 0, 1, 1, 0), 2);
  // The list is closed by an entry with a null sprite, so the array needs one place more than the
  // number of hits.
  SpriteHit hits[3];
  hits[2] = {m, 7};
  ASSERT_EQ(CollectSpriteCollisions(pw, m, hits, 0, 100, 0, 0, 1, 1, 0), 2);
  EXPECT_EQ(hits[0].sprite, a);
  EXPECT_EQ(hits[0].userData, a->userData);
  EXPECT_EQ(hits[1].sprite, b);
  EXPECT_EQ(hits[2].sprite, nullptr);
  EXPECT_EQ(hits[2].userData, 7) << "the end entry's data is not written";
}

TEST_F(SpriteCollisionTest, RefineKeepsTheListedSpritesThatStillCollideInOrder) {
  Sprite* m = Add(0, 0, &Mask(30, 10));
  Sprite* a = Add(100, 0, &Mask(5, 5));
  Sprite* b = Add(110, 0, &Mask(5, 5));
  Sprite* c = Add(120, 0, &Mask(5, 5));
  // Lies under the moved sprite at 115 to 119 but is missing from the list. Refining only removes
  // entries and never adds one.
  Sprite* unlisted = Add(115, 0, &Mask(5, 5));
  // The list goes in with its null end entry and in an order unlike that of creation. Moved to
  // 106, the mover has passed the sprite at 100 to 104; the survivors close up in place and keep
  // their order.
  SpriteHit hits[] = {{c, 0}, {a, 0}, {b, 0}, {nullptr, 0}};
  // Moved so that a no longer meets it.
  ASSERT_EQ(CollectSpriteCollisions(pw, m, hits, 0, 106, 0, 0, 1, 1, kSearchRefine), 2);
  EXPECT_EQ(hits[0].sprite, c);
  EXPECT_EQ(hits[1].sprite, b);
  EXPECT_EQ(hits[2].sprite, nullptr);
  EXPECT_NE(unlisted, nullptr);
}

TEST_F(SpriteCollisionTest, CollectWithBottomRowsIgnoresWhatTouchesOnlyHigher) {
  Sprite* m = Add(0, 0, &Mask(10, 20));
  Sprite* high = Add(100, 100, &Mask(10, 5));   // meets rows 0-4 of the mover at y 100
  Sprite* low = Add(120, 117, &Mask(10, 5));    // meets rows 17-19 of the mover at y 100
  SpriteHit hits[3];
  ASSERT_EQ(CollectSpriteCollisions(pw, m, hits, 0, 100, 100, 0, 1, 1, 0), 1);
  EXPECT_EQ(hits[0].sprite, high);
  // Collecting takes no row count, unlike the single search; the flag alone limits the test to the
  // mover's lowest rows. The sprite that meets rows 17 to 19 is still found, the one at rows 0 to
  // 4 is not.
  ASSERT_EQ(CollectSpriteCollisions(pw, m, hits, 0, 120, 100, 0, 1, 1, kSearchBottomRows), 1);
  EXPECT_EQ(hits[0].sprite, low);
  EXPECT_EQ(CollectSpriteCollisions(pw, m, hits, 0, 100, 100, 0, 1, 1, kSearchBottomRows), 0);
}

// The library against plain per-pixel overlap of the two masks, over random
// masks and places, both unscaled and unturned.
TEST_F(SpriteCollisionTest, UnturnedSearchAgreesWithPerPixelOverlap) {
  // The fixed seed repeats the same rounds in every run, so the round number in a failure message
  // leads back to its case.
  std::mt19937 random(16);
  std::uniform_int_distribution<std::int32_t> place(-40, 40);
  for (int round = 0; round < 400; ++round) {
    const auto [m, c] = RandomPair(random, 40);
    const TestMask& a = masks_[0];
    const TestMask& b = masks_[1];
    // The moving sprite is placed by its mask's hot spot.
    const std::int32_t x = place(random);
    const std::int32_t y = place(random);
    // The candidate stands with its top-left at (0, 0), while the mover's position is that of its
    // hot spot, which is taken off to get its top-left corner.
    const bool expected = ReferenceOverlap(a, x - a.header().hotSpotX, y - a.header().hotSpotY, b, 0, 0);
    EXPECT_EQ(Find(m, x, y) == c, expected) << "round " << round;
  }
}

// The same with the moving sprite scaled or turned over an unturned
// candidate, or over a scaled one: masks are mapped pixel by pixel as the
// rule says.
TEST_F(SpriteCollisionTest, ScaledOrTurnedSearchAgreesWithPerPixelMapping) {
  std::mt19937 random(1016);
  std::uniform_int_distribution<std::int32_t> place(-30, 60);
  std::uniform_real_distribution<float> scales(0.3f, 2.5f);
  // Leaves out 0 degrees, since the unturned case has a test of its own.
  std::uniform_int_distribution<std::int32_t> degrees(1, 359);
  for (int round = 0; round < 900; ++round) {
    const auto [m, c] = RandomPair(random, 32);
    const TestMask& a = masks_[0];
    const TestMask& b = masks_[1];
    const std::int32_t x = place(random);
    const std::int32_t y = place(random);
    const std::int32_t hx = a.header().hotSpotX;
    const std::int32_t hy = a.header().hotSpotY;
    const float sx = scales(random);
    const float sy = scales(random);
    bool expected;
    Sprite* found;
    // The rounds share out evenly: 300 with the mover turned, 300 with it scaled, 300 with the
    // candidate scaled. RandomPair makes new sprites each round, so a scale set in one does not
    // carry over.
    switch (round % 3) {
      case 0: {
        const auto angle = static_cast<float>(degrees(random));
        found = Find(m, x, y, 0, angle);
        expected = ReferenceTurned(b, 0, 0, Turned{&a, false, x, y, hx, hy, a.width(), a.height(), 1, 1, angle, 0});
        break;
      }
      case 1:
        found = FindSpriteCollision(pw, m, 0, x, y, 0, sx, sy, 0, 0);
        // The hot spot's offset is scaled and then truncated before it is taken off: a hot spot at
        // 5 scaled by 0.5 gives 2, not 2.5. Rounding it here would shift the reference by a pixel.
        expected = ReferenceScaled(b, 0, 0, a, x - static_cast<std::int32_t>(hx * sx),
                                   y - static_cast<std::int32_t>(hy * sy), sx, sy);
        break;
      default:
        SetSpriteScale(pw, c, sx, sy, 0);
        Settle();
        found = Find(m, x, y);
        // The roles are swapped: the mover's mask is the plain one, and the candidate's is mapped
        // through the scale.
        expected = ReferenceScaled(a, x - hx, y - hy, b, 0, 0, sx, sy);
        break;
    }
    EXPECT_EQ(found == c, expected) << "round " << round;
  }
}

TEST_F(SpriteCollisionTest, ImageSpritesNeedTheirImage) {
  const std::int32_t image = AddImage(app, 8, 8, 2, 3, 0, 0, 0, 0, nullptr, nullptr);
  ASSERT_NE(image, 0);
  SetFineCollision(pw, 0);
  Sprite* m = AddSprite(pw, 0, 0, image, 1, 0, 0, kSpriteCollidable, 0);
  Sprite* c = AddSprite(pw, 100, 100, image, 1, 0, 0, kSpriteCollidable | kSpriteRectCollision, 0);
  Settle();
  // c covers x 98..105; m's box starts 2 left of its position.
  EXPECT_EQ(FindSpriteCollision(pw, m, image, 108, 104, 0, 1, 1, 0, 0), nullptr);
  // With hot spot x 2 the mover's box starts at 105, the last column of the other sprite. At 108
  // it starts at 106 and misses.
  EXPECT_EQ(FindSpriteCollision(pw, m, image, 107, 104, 0, 1, 1, 0, 0), c);
  // The search goes by the image number passed in, not by the image the sprite shows. An image
  // that does not exist gives no collision, even right on top of the candidate.
  EXPECT_EQ(FindSpriteCollision(pw, m, image + 1, 100, 100, 0, 1, 1, 0, 0), nullptr) << "missing image";
  EXPECT_EQ(CollectSpriteCollisions(pw, m, nullptr, image + 1, 100, 100, 0, 1, 1, 0), 0);
}

// An owner-drawn sprite whose callback gives no mask is tested by its
// rectangle against the planes even when the window tests finely.
TEST_F(SpriteCollisionTest, PlayfieldTestFallsBackToTheRectangleWithoutAMask) {
  pw->clientWidth = 64;
  pw->clientHeight = 64;
  ASSERT_TRUE(CreatePlayfieldMasks(pw, 0, 0, 3));
  // Makes the pixel (30, 30) solid. The 10 x 10 sprite at 25 covers 25 to 34 and meets it, while
  // at 15 it ends at 24.
  ASSERT_TRUE(FillPlayfieldMaskRect(pw, 30, 30, 31, 31, 1));
  Sprite* maskless = Add(0, 0, nullptr);
  EXPECT_TRUE(TestSpriteAgainstPlayfield(pw, maskless, 0, 25, 25, 0, 1, 1, 0, 0));
  EXPECT_FALSE(TestSpriteAgainstPlayfield(pw, maskless, 0, 15, 15, 0, 1, 1, 0, 0));
  // The lowest three rows are 32 to 34, below the solid pixel, so the limit on rows holds for the
  // rectangle too.
  EXPECT_FALSE(TestSpriteAgainstPlayfield(pw, maskless, 0, 25, 25, 0, 1, 1, 3, 0)) << "only its bottom rows";

  TestMask& corner = Mask(10, 10, false);
  // Only the bottom right pixel is solid. At 21 it falls on (30, 30) and hits; at 25 it falls on
  // (34, 34), so only the rectangle can hit there.
  corner.Set(9, 9);
  Sprite* dotted = Add(0, 0, &corner);
  EXPECT_TRUE(TestSpriteAgainstPlayfield(pw, dotted, 0, 21, 21, 0, 1, 1, 0, 0));
  EXPECT_FALSE(TestSpriteAgainstPlayfield(pw, dotted, 0, 25, 25, 0, 1, 1, 0, 0)) << "by its mask";
  SetFineCollision(pw, 0);
  EXPECT_TRUE(TestSpriteAgainstPlayfield(pw, dotted, 0, 25, 25, 0, 1, 1, 0, 0)) << "by its rectangle";
}

}  // namespace
}  // namespace qvx::test
