// Adding, ordering, changing and querying sprites.
#include <gtest/gtest.h>

#include <vector>

#include "library/sprites/sprite_fixture.h"
#include "qvx/images.h"
#include "qvx/media_app.h"

namespace qvx::test {
namespace {

using Sprites = std::vector<Sprite*>;

// The list sorts on layerKey first, and the key holds both the layer and the background flag: in
// layer 2 a background sprite gets 4 and any other 5. That is why background2 comes before layer2
// although its z-order of 100 is far higher than 0. Sprites with equal key and z-order, such as
// first and second, stay in the order they were added.
TEST_F(SpriteTest, TheListSortsByLayerKeyThenZOrderThenInsertion) {
  Sprite* layer2 = AddBox(0, 0, 0, 2, 0);
  Sprite* first = AddBox(0, 0, 0, 1, 5);
  Sprite* second = AddBox(0, 0, 0, 1, 5);
  Sprite* front = AddBox(0, 0, 0, 1, 9);
  Sprite* back = AddBox(0, 0, 0, 1, -3);
  Sprite* background2 = AddBox(0, 0, kSpriteBackground, 2, 100);
  EXPECT_EQ(List(), (Sprites{back, first, second, front, background2, layer2}));
  EXPECT_EQ(background2->layerKey, 4);
  EXPECT_EQ(layer2->layerKey, 5);
  EXPECT_EQ(IsSpriteBehind(pw, first, second), 0) << "equal key and z-order";
  EXPECT_EQ(IsSpriteInFront(pw, first, second), 0);
  EXPECT_EQ(IsSpriteBehind(pw, back, first), 1);
  EXPECT_EQ(IsSpriteInFront(pw, layer2, background2), 1);

  // Layer -1 gives the first sprite of the list, whatever its layer. With a real layer the last
  // argument chooses between the two keys of that layer, so (2, 1) finds the sprite with key 4. A
  // layer without sprites gives null.
  EXPECT_EQ(GetFirstSprite(pw, -1, 0), back);
  EXPECT_EQ(GetFirstSprite(pw, 2, 1), background2);
  EXPECT_EQ(GetLastSprite(pw, 1, 0), front);
  EXPECT_EQ(GetFirstSprite(pw, 3, 0), nullptr);
  EXPECT_EQ(GetLastSprite(pw, 0, 0), nullptr);
  EXPECT_EQ(GetNextSprite(pw, front, 0), layer2) << "skips the background sprite";
  EXPECT_EQ(GetNextSprite(pw, front, kWalkBackground), background2);
  EXPECT_EQ(GetNextSprite(pw, front, kWalkNeighbourOnly), nullptr) << "the next one is another key";
  EXPECT_EQ(GetPreviousSprite(pw, front, kWalkNeighbourOnly), second);
  // The sprite before layer2 is background2, which kWalkBackground would accept, but its key is 4
  // and not 5, so kWalkNeighbourOnly ends the walk there.
  EXPECT_EQ(GetPreviousSprite(pw, layer2, kWalkBackground | kWalkNeighbourOnly), nullptr);
}

// With every bit passed in, the result shows what each way of adding filters out: AddSprite drops
// 0x00207022, the owner-drawn way only 0x00201022. The flags ORed into the expected values are set
// whatever the caller passes.
TEST_F(SpriteTest, AddMasksKeepTheBitsTheCallerMayNotSet) {
  EXPECT_EQ(AddSprite(pw, 0, 0, 0, 1, 0, 0, 0xFFFFFFFF, 0)->flags, 0xFFDF8FDDu | kSpriteChanged);
  EXPECT_EQ(AddBox(0, 0, 0xFFFFFFFF)->flags, 0xFFDFEFDDu | kSpriteChanged | kSpriteOwnerDrawn);
}

TEST_F(SpriteTest, ImagesGiveSizeAndHotSpotAndAMissingImageIsOnePixel) {
  const std::int32_t image = AddImage(app, 8, 6, 3, 2, 0, 0, 0, kMode24Bit, nullptr, nullptr);
  ASSERT_GT(image, 0);
  Sprite* s = AddSprite(pw, 50, 40, image, 1, 0, 0, 0, 77);
  // The hot spot (3, 2) is what lands on (50, 40): left is 50 - 3 = 47, top is 40 - 2 = 38, and
  // the 8 x 6 size gives 55 and 44.
  EXPECT_EQ(s->current.rect.left, 47);
  EXPECT_EQ(s->current.rect.top, 38);
  EXPECT_EQ(s->current.rect.right, 55);
  EXPECT_EQ(s->current.rect.bottom, 44);
  EXPECT_EQ(GetSpriteUserData(pw, s), 77);
  EXPECT_EQ(s->ink, kSpriteInkTransparent);
  Sprite* plain = AddSprite(pw, 50, 40, image, 1, 0, 0, kSpriteNoImageHotSpot, 0);
  EXPECT_EQ(plain->current.rect.left, 50);
  Sprite* missing = AddSprite(pw, 5, 5, image + 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(missing->current.rect.right - missing->current.rect.left, 1);
  EXPECT_EQ(missing->current.rect.bottom - missing->current.rect.top, 1);

  // A new image takes its own size and hot spot; the position stays pending.
  MoveSprite(pw, missing, 20, 20, image);
  // The pending left edge is 20 - 3 = 17 and the right 17 + 8 = 25, while the current rectangle
  // stays at 5 until the change is applied.
  RECT pending{};
  GetSpritePendingRect(pw, missing, &pending);
  EXPECT_EQ(pending.left, 17);
  EXPECT_EQ(pending.right, 25);
  RECT current{};
  GetSpriteRect(pw, missing, &current);
  EXPECT_EQ(current.left, 5);
}

TEST_F(SpriteTest, AnglesAreKeptInZeroTo360AndPositionOnlyChangesDoNotRebuild) {
  const std::int32_t image = AddImage(app, 8, 4, 0, 0, 0, 0, 0, kMode24Bit, nullptr, nullptr);
  Sprite* s = AddSprite(pw, 0, 0, image, 1, 0, 0, 0, 0);
  TransformSprite(pw, s, 0, 0, image, 1.0f, 1.0f, 0, -90.0f, 0);
  // Angles are brought into range by whole turns: -90 + 360 = 270, and 720 becomes 0.
  EXPECT_EQ(GetSpritePendingAngle(pw, s, nullptr), 270.0f);
  EXPECT_TRUE(s->flags & kSpriteRebuildImage);
  TransformSprite(pw, s, 0, 0, image, 1.0f, 1.0f, 0, 720.0f, 0);
  EXPECT_EQ(GetSpritePendingAngle(pw, s, nullptr), 0.0f);

  TransformSprite(pw, s, 0, 0, image, 2.0f, 1.0f, 1, 90.0f, 1);
  // The flag is cleared by hand so that only the next call could set it again. That call passes
  // 450 degrees, which equals the pending 90 once reduced, so the comparison has to use the
  // reduced angle or a pure move would rebuild the image.
  s->flags &= ~kSpriteRebuildImage;
  TransformSprite(pw, s, 30, 40, image, 2.0f, 1.0f, 1, 450.0f, 1);
  EXPECT_FALSE(s->flags & kSpriteRebuildImage) << "only the position changed";
  RECT pending{};
  GetSpritePendingRect(pw, s, &pending);
  EXPECT_EQ(pending.right - pending.left, 4) << "turned by 90 degrees";
  EXPECT_EQ(pending.bottom - pending.top, 16) << "8 wide scaled by 2, turned";
  float scaleX = 0, scaleY = 0;
  Bool32 resample = 0, antialias = 0;
  GetSpritePendingScale(pw, s, &scaleX, &scaleY, &resample);
  EXPECT_EQ(scaleX, 2.0f);
  EXPECT_EQ(resample, 1);
  EXPECT_EQ(GetSpritePendingAngle(pw, s, &antialias), 90.0f);
  EXPECT_EQ(antialias, 1);
  GetSpriteScale(pw, s, &scaleX, &scaleY, nullptr);
  EXPECT_EQ(scaleX, 1.0f) << "the displayed scale waits for ApplySpriteChanges";

  // The pending angle of 90 degrees survives a change of scale, so the width of 8 x 0 shows up as
  // the height of the turned rectangle.
  SetSpriteScale(pw, s, -1.0f, 1.0f, 0);
  GetSpritePendingRect(pw, s, &pending);
  EXPECT_EQ(pending.bottom - pending.top, 0) << "a negative scale is 0: an empty rectangle";
  GetSpriteScale(pw, nullptr, &scaleX, &scaleY, nullptr);
  EXPECT_EQ(scaleY, 1.0f);
}

TEST_F(SpriteTest, StateChangesOnOneSpriteOrAll) {
  Sprite* a = AddBox(0, 0, kSpriteRetained);
  Sprite* b = AddBox(100, 0, kSpriteRetained | kSpriteBackground);
  Settle();
  ChangeSpriteState(pw, a, 5);
  EXPECT_EQ(a->flags & kSpriteRetained, kSpriteRetained) << "an unknown code does nothing to one sprite";
  // A null sprite addresses the whole list, and there a code without a meaning of its own is not
  // ignored as it is for one sprite: it takes kSpriteRetained away from both.
  ChangeSpriteState(pw, nullptr, 5);
  EXPECT_EQ((a->flags | b->flags) & kSpriteRetained, 0u) << "and clears retention on all";
  ChangeSpriteState(pw, nullptr, kStateRetainAndRedraw);
  EXPECT_EQ(a->flags & (kSpriteRetained | kSpriteChanged), kSpriteRetained | kSpriteChanged);
  // Retaining with redraw has just set kSpriteChanged, so it must be cleared before the next check
  // can tell which sprites the foreground redraw touches.
  Settle();
  ChangeSpriteState(pw, nullptr, kStateRedrawForeground);
  EXPECT_TRUE(a->flags & kSpriteChanged);
  EXPECT_FALSE(b->flags & kSpriteChanged) << "background sprites are left";
  ChangeSpriteState(pw, nullptr, kStateExclude);
  EXPECT_TRUE(b->flags & kSpriteExcluded);
  ChangeSpriteState(pw, b, kStateInclude);
  EXPECT_FALSE(b->flags & kSpriteExcluded);
  ChangeSpriteState(nullptr, nullptr, kStateExclude);  // no window: nothing

  // The return value is the state before the call: 0 for a box added without kSpriteCollidable,
  // then 1.
  EXPECT_EQ(EnableSpriteCollision(pw, a, 1), 0u);
  EXPECT_EQ(EnableSpriteCollision(pw, a, 0), 1u);
  const std::uint32_t old = a->flags;
  // Unlike the adding functions, this replaces the whole flag word without a mask and returns the
  // old one.
  EXPECT_EQ(SetSpriteFlags(pw, a, 0x12345678), old);
  EXPECT_EQ(GetSpriteFlags(pw, a), 0x12345678u);
  EXPECT_EQ(GetSpriteFlags(pw, nullptr), 0u);
}

TEST_F(SpriteTest, DeactivatingANeverDrawnSpriteIsImmediate) {
  Sprite* fresh = AddBox(0, 0);
  SetSpriteActive(pw, fresh, 0);
  EXPECT_EQ(fresh->flags & (kSpriteInactive | kSpriteDeactivating), kSpriteInactive);
  Sprite* drawn = AddBox(50, 0);
  // Filling saveRect by hand makes the sprite count as drawn. Such a sprite still has something to
  // erase, so it only becomes kSpriteDeactivating, whereas the fresh one goes straight to
  // kSpriteInactive.
  drawn->saveRect = drawn->current.rect;
  SetSpriteActive(pw, drawn, 0);
  EXPECT_EQ(drawn->flags & (kSpriteInactive | kSpriteDeactivating), kSpriteDeactivating) << "the erase pass finishes it";
  SetSpriteActive(pw, drawn, 1);
  EXPECT_EQ(drawn->flags & (kSpriteInactive | kSpriteDeactivating), 0u);

  DeleteSpriteLater(pw, drawn);
  EXPECT_EQ(drawn->flags & (kSpriteDeleting | kSpriteChanged | kSpriteRetained | kSpriteCollidable),
            kSpriteDeleting | kSpriteChanged);
}

TEST_F(SpriteTest, LayersAndMovesInsideALayerKeepTheListSorted) {
  Sprite* a = AddBox(0, 0, 0, 1, 1);
  Sprite* b = AddBox(0, 0, 0, 1, 2);
  Sprite* c = AddBox(0, 0, 0, 2, 7);
  Sprite* d = AddBox(0, 0, 0, 2, 8);
  SetSpriteLayer(pw, a, 1);
  EXPECT_EQ(a->zOrder, 1) << "the same layer changes nothing";
  // The sprite goes to the front of its new layer: d is last there with z-order 8, so a gets 9. An
  // empty layer starts at 1, as c shows below.
  SetSpriteLayer(pw, a, 2);
  EXPECT_EQ(List(), (Sprites{b, c, d, a}));
  EXPECT_EQ(a->zOrder, 9) << "one above the layer's last";
  EXPECT_EQ(GetSpriteLayer(pw, a), 2);
  SetSpriteLayer(nullptr, c, 0);
  EXPECT_EQ(List(), (Sprites{c, b, d, a})) << "without a window too";
  EXPECT_EQ(c->zOrder, 1);

  // Moving inside a layer swaps neighbours together with their z-orders: a and d held 9 and 8 and
  // now hold 8 and 9. The list thus stays sorted and no other sprite is renumbered.
  MoveSpriteToBack(pw, a);
  EXPECT_EQ(List(), (Sprites{c, b, a, d}));
  EXPECT_EQ(a->zOrder, 8) << "z-orders travel with the swaps";
  EXPECT_EQ(d->zOrder, 9);
  MoveSpriteToFront(pw, a);
  EXPECT_EQ(List(), (Sprites{c, b, d, a}));
  MoveSpriteBehind(pw, a, d);
  EXPECT_EQ(List(), (Sprites{c, b, a, d}));
  MoveSpriteBehind(pw, a, b);
  EXPECT_EQ(List(), (Sprites{c, b, a, d})) << "another key: nothing";
  MoveSpriteInFront(pw, a, d);
  EXPECT_EQ(List(), (Sprites{c, b, d, a}));
  // The two sprites come from layers 0 and 2 and simply trade places, so unlike the moves above
  // this is not confined to one key.
  SwapSprites(pw, c, a);
  EXPECT_EQ(List(), (Sprites{a, b, d, c})) << "swaps ignore layers";
}

TEST_F(SpriteTest, WindowLayersAreMadeWithTheirDefaults) {
  SetWindowLayerCount(pw, 3);
  WindowLayer* layer = GetWindowLayer(pw, 2);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->values[1], 1.0f);
  // Three layers have the indices 0 to 2, so the count itself is already out of range and gives
  // null, as a negative index does.
  EXPECT_EQ(GetWindowLayer(pw, 3), nullptr);
  EXPECT_EQ(GetWindowLayer(pw, -1), nullptr);
  SetWindowLayerValues(pw, 1, 1, 128, 1);
  EXPECT_EQ(GetWindowLayer(pw, 1)->ink, 1u);
  // A count of 0 removes the layers, so a pointer fetched earlier, such as layer, must not be used
  // after this call.
  SetWindowLayerCount(pw, 0);
  EXPECT_EQ(GetWindowLayer(pw, 0), nullptr);
}

}  // namespace
}  // namespace qvx::test
