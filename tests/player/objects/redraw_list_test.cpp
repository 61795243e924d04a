// The redraw list: objects the runtime draws itself, in the order they were
// listed, with the background under them saved, restored or filled, and
// destroyed ones freed by the next display pass.
#include <gtest/gtest.h>

#include <vector>

#include "objects/display_flags.h"
#include "objects/object_sprites.h"
#include "player/objects/object_sprite_fixture.h"

namespace qvx::test {
namespace {

using player::kObjectInRedrawList;
using player::kObjectSavesBackground;

// The list is chained through slot numbers: redrawLists[0] holds the head, redrawLists[1] the
// tail, and each object's redrawLink the next slot. Negative links are marks: -3 ends the list, -1
// means not listed, and -2 means skipped by the last drawing.
class RedrawListTest : public ObjectSpriteFixture {
 protected:
  // Makes an object that may enter the list but does not add it; the tests do that through display
  // or AddToRedrawList.
  ObjectHeader* Listed(std::int32_t slot, std::uint32_t flags = 0) {
    ObjectHeader* object = MakeObject(slot, kObjectInRedrawList | flags);
    player::CreateObjectSprite(object, nullptr);
    return object;
  }
  std::vector<std::int32_t> Order() {
    std::vector<std::int32_t> order;
    // The cast to 16 bits makes the empty mark negative, so an empty list ends the loop at once.
    // Slots 4, 1 and 7 are read as 4, 1, 7, and then the link -3 stops the walk.
    for (std::int16_t n = static_cast<std::int16_t>(State(*header).redrawLists[0]); n >= 0;
         n = header->objects[n].object->redrawLink)
      order.push_back(n);
    return order;
  }
  std::int16_t Tail() { return static_cast<std::int16_t>(State(*header).redrawLists[1]); }
};

TEST_F(RedrawListTest, ObjectsAreListedOnceInTheOrderTheyAsk) {
  ObjectHeader* a = Listed(4);
  ObjectHeader* b = Listed(1);
  ObjectHeader* c = Listed(7);
  // The first object asks twice; the second request must neither move it to the end nor list it
  // again.
  for (ObjectHeader* object : {a, b, c, a}) object->display(object);
  EXPECT_EQ(Order(), (std::vector<std::int32_t>{4, 1, 7}));
  EXPECT_EQ(Tail(), 7);
  EXPECT_EQ(c->redrawLink, -3);
}

TEST_F(RedrawListTest, RemovingAnObjectMendsTheLinksAndTheTail) {
  struct Case {
    std::int32_t removed;
    std::vector<std::int32_t> order;
    std::int16_t tail;
  };
  // Removes the head, the middle and the tail of 4, 1, 7 in turn. Without 1, the link of 4 must
  // lead to 7; without 7, object 1 becomes the tail and takes the end mark.
  const Case cases[] = {{4, {1, 7}, 7}, {1, {4, 7}, 7}, {7, {4, 1}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    ObjectHeader* objects[] = {Listed(4), Listed(1), Listed(7)};
    for (ObjectHeader* object : objects) player::AddToRedrawList(object);
    ObjectHeader* removed = header->objects[c.removed].object;
    player::RemoveFromRedrawList(removed);
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(Tail(), c.tail);
    EXPECT_EQ(header->objects[c.tail].object->redrawLink, -3);
    EXPECT_EQ(removed->redrawLink, -1);
    player::RemoveFromRedrawList(removed);  // no longer listed: nothing
    EXPECT_EQ(Order(), c.order);
    // The next case makes its objects in the same slots, so these must be free again.
    FreeObjects();
  }
}

TEST_F(RedrawListTest, DrawingEmptiesTheListAndSkipsHiddenAndInactiveObjects) {
  ObjectHeader* shown = Listed(0);
  ObjectHeader* hidden = Listed(1);
  ObjectHeader* inactive = Listed(2);
  SpriteOf(hidden)->visibility |= kVisibleHidden;
  SpriteOf(inactive)->visibility |= kVisibleInactive;
  for (ObjectHeader* object : {shown, hidden, inactive}) player::AddToRedrawList(object);
  player::DrawRedrawList(*header);
  // A drawn object gets -1 and can be listed again for the next pass, unlike the two skipped ones.
  EXPECT_EQ(shown->redrawLink, -1);
  EXPECT_EQ(hidden->redrawLink, -2);
  EXPECT_EQ(inactive->redrawLink, -2);
  EXPECT_EQ(State(*header).redrawLists[0], player::kEmptyRedrawList);
  EXPECT_EQ(State(*header).redrawLists[1], player::kEmptyRedrawList);
  // Skipped objects are not listed again until they are shown.
  player::AddToRedrawList(hidden);
  EXPECT_TRUE(Order().empty());
}

TEST_F(RedrawListTest, TheRestorePassFreesDestroyedObjects) {
  struct Case {
    std::vector<std::int32_t> dead;
    std::vector<std::int32_t> order;
    std::int16_t tail;
  };
  // The destroyed objects are the head, the tail, the middle one, all three and none. A tail of -1
  // stands for an empty list.
  const Case cases[] = {
      {{3}, {5, 6}, 6}, {{6}, {3, 5}, 5}, {{5}, {3, 6}, 6}, {{3, 5, 6}, {}, -1}, {{}, {3, 5, 6}, 6}};
  for (const Case& c : cases) {
    ObjectHeader* objects[] = {Listed(3), Listed(5), Listed(6)};
    for (ObjectHeader* object : objects) player::AddToRedrawList(object);
    // A creation number of 0 marks an object as destroyed while it still occupies its slot and its
    // place in the list. The restore pass has to unlink it before freeing it, or the walk would
    // lose the objects behind it.
    for (std::int32_t number : c.dead) header->objects[number].object->creationNumber = 0;
    player::RestoreRedrawListBackgrounds(*header);
    EXPECT_EQ(Order(), c.order);
    // Folds whatever negative value the empty mark has into the -1 used by the cases.
    EXPECT_EQ(Tail() < 0 ? -1 : Tail(), c.tail);
    if (c.tail >= 0) {
      EXPECT_EQ(header->objects[c.tail].object->redrawLink, -3);
    }
    for (std::int32_t number : c.dead) EXPECT_EQ(header->objects[number].object, nullptr) << number;
    EXPECT_EQ(header->liveObjects, 3 - static_cast<std::int32_t>(c.dead.size()));
    FreeObjects();
  }
}

TEST_F(RedrawListTest, TheBackgroundUnderAnObjectIsSavedAndRestored) {
  surface.FillRect(0, 0, kWidth, kHeight, RGB(10, 20, 30));
  ObjectHeader* object = Listed(0, kObjectSavesBackground);
  // One pixel of another colour at the object's corner shows that real pixels come back, not just
  // a plain fill.
  surface.FillRect(40, 30, 1, 1, RGB(200, 0, 0));
  player::AddToRedrawList(object);
  // Saving must come before the drawing. It also records the display rectangle, whose right edge
  // is exclusive: 40 + 16 = 56.
  player::SaveRedrawListBackgrounds(*header);
  EXPECT_EQ(object->displayLeft, 40);
  EXPECT_EQ(object->displayRight, 56);
  surface.FillRect(40, 30, 16, 8, RGB(0, 255, 0));  // what drawing it leaves
  player::RestoreRedrawListBackgrounds(*header);
  EXPECT_EQ(Pixel(40, 30), RGB(200, 0, 0));
  // The last pixel of the 16 x 8 area: 40 + 15 across and 30 + 7 down.
  EXPECT_EQ(Pixel(55, 37), RGB(10, 20, 30));
  // The saved pixels remain after the restore, so the test releases them itself.
  FreeSavedBackground(reinterpret_cast<SavedBackground*>(object->savedBackground));
}

TEST_F(RedrawListTest, AnObjectWithAFillColourIsErasedWithIt) {
  surface.FillRect(0, 0, kWidth, kHeight, RGB(10, 20, 30));
  // Made without kObjectSavesBackground, so the restore pass has to use the fill colour.
  ObjectHeader* object = Listed(0);
  SpriteOf(object)->spriteFlags = kSpriteFillErase;
  SpriteOf(object)->backgroundColour = RGB(0, 0, 255);
  player::AddToRedrawList(object);
  player::SaveRedrawListBackgrounds(*header);  // measures it
  player::RestoreRedrawListBackgrounds(*header);
  EXPECT_EQ(Pixel(40, 30), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(55, 37), RGB(0, 0, 255));
  // One pixel left of the object keeps the old background, so the fill does not spill over that
  // edge.
  EXPECT_EQ(Pixel(39, 30), RGB(10, 20, 30));
}

}  // namespace
}  // namespace qvx::test
