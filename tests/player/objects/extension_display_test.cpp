// Extension objects as the sprite side reaches them: the owner-draw
// callback's codes, drawing through a surface the extension hands over,
// measuring through GetZoneInfo and the backgrounds of redraw-list objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/display_flags.h"
#include "objects/extension_slots.h"
#include "objects/object_sprites.h"
#include "objects/sprite_callback.h"
#include "player/objects/object_sprite_fixture.h"
#include "runner/data/unaligned.h"

namespace qvx::test {
namespace {

using player::kObjectInRedrawList;
using player::kObjectOwnBackground;
using player::kObjectSavesBackground;

// Objects of this kind are served by the single entry that SetUp puts into the extension tables.
constexpr std::int16_t kExtensionKind = 32;

// Names of the routines called, in order. It is global because the routines are plain functions
// that receive no fixture.
std::vector<std::string> g_calls;
// What Surface hands out; null means the extension has no surface to offer.
cSurfaceHandle* g_surface = nullptr;
// A made-up address that serves as a token to compare. Nothing may read through it.
CollisionMask* const kMask = reinterpret_cast<CollisionMask*>(0x1230);

Word QVX_STDCALL Display(ObjectHeader*) {
  g_calls.push_back("Display");
  return 0;
}
// Reports a fixed 30 x 12 zone by writing it into the object; the rectangle and height checks
// below derive from these numbers.
Word QVX_STDCALL ZoneInfo(ObjectHeader* object) {
  g_calls.push_back("GetZoneInfo");
  object->width = 30;
  object->height = 12;
  return 0;
}
Word QVX_STDCALL Continue(ObjectHeader*) {
  g_calls.push_back("Continue");
  return 0;
}
void QVX_STDCALL Save(ObjectHeader*) { g_calls.push_back("Save"); }
void QVX_STDCALL Restore(ObjectHeader*) { g_calls.push_back("Restore"); }
void QVX_STDCALL Kill(ObjectHeader*) { g_calls.push_back("Kill"); }
cSurfaceHandle* QVX_STDCALL Surface(ObjectHeader*) {
  g_calls.push_back("Surface");
  return g_surface;
}
CollisionMask* QVX_STDCALL Mask(ObjectHeader*, Word parameter) {
  g_calls.push_back("Mask " + std::to_string(parameter));
  return kMask;
}

// An application with one extension whose routines log their calls. getRunObjectSurface stays null
// unless a test sets it, so drawing normally reaches Display.
class ExtensionDisplayTest : public ObjectSpriteFixture {
 protected:
  void SetUp() override {
    ObjectSpriteFixture::SetUp();
    // The test program's own module gives a non-null handle without loading a library.
    // GetModuleHandleW adds no reference, so there is nothing to release.
    slot.module = GetModuleHandleW(nullptr);
    routines.displayRunObject = Display;
    routines.getZoneInfo = ZoneInfo;
    routines.continueRunObject = Continue;
    routines.saveBackground = Save;
    routines.restoreBackground = Restore;
    routines.killBackground = Kill;
    routines.getRunObjectCollisionMask = Mask;
    application.extensionCount = 1;
    application.extensions = &slot;
    application.extensionRoutines = &routines;
    g_calls.clear();
    g_surface = nullptr;
  }
  void TearDown() override {
    // The base is torn down while the extension tables are still in place; afterwards the
    // application drops its pointers to the fixture's members.
    ObjectSpriteFixture::TearDown();
    application.extensionCount = 0;
    application.extensions = nullptr;
    application.extensionRoutines = nullptr;
  }

  ObjectHeader* MakeExtensionObject(std::int32_t slotNumber, std::uint32_t flags = 0,
                                    std::uint16_t secondFlags = 0) {
    ObjectHeader* object = MakeObject(slotNumber, flags);
    object->kind = kExtensionKind;
    // The flags go into a raw byte buffer that the fixture's objects share, so making another
    // object overwrites the second flags of the one before.
    player::Store(properties_ + kPropertySecondFlags, secondFlags);
    object->properties = reinterpret_cast<ObjectProperties*>(properties_);
    return object;
  }
  // Returns the log and leaves it empty, so a check sees just the calls since the last one. Called
  // for its effect alone, it discards what the setup logged.
  std::vector<std::string> Calls() { return std::exchange(g_calls, {}); }

  ExtensionSlot slot{};
  ExtensionRunRoutines routines{};

 private:
  std::uint8_t properties_[64] = {};
};

// Each code in the table leads to one export. The mask code alone answers with something other
// than 0, the mask pointer as a Word, and the logged 7 shows that the parameter is passed through.
TEST_F(ExtensionDisplayTest, TheCallbackHandsEachCodeToItsExport) {
  ObjectHeader* object = MakeExtensionObject(0);
  Sprite* sprite = player::CreateObjectSprite(object, nullptr);
  ASSERT_NE(sprite, nullptr);
  Calls();
  struct Case {
    std::int32_t code;
    Word answer;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {kOwnerDraw, 0, {"Display"}},
      {kOwnerRestore, 0, {"Restore"}},
      {kOwnerSave, 0, {"Save"}},
      {kOwnerMask, reinterpret_cast<Word>(kMask), {"Mask 7"}},
      {kOwnerDeleted, 0, {"Kill"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player::ObjectSpriteCallback(sprite, c.code, 7), c.answer) << c.code;
    EXPECT_EQ(Calls(), c.calls) << c.code;
  }
  // The deleted code kills the background but leaves the record in place, because the object's
  // creation number was not cleared.
  EXPECT_EQ(header->objects[0].object, object) << "alive: not freed";
}

// A creation number of 0 marks the object as destroyed. The log is emptied after the delete
// request, so the Kill that is checked comes from the library pass, which also clears the object's
// entry.
TEST_F(ExtensionDisplayTest, ADestroyedObjectsBackgroundGoesBeforeItsRecord) {
  ObjectHeader* object = MakeExtensionObject(5);
  ASSERT_NE(player::CreateObjectSprite(object, nullptr), nullptr);
  object->creationNumber = 0;
  player::DeleteObjectSprite(object, 0);
  Calls();
  LibraryPass();
  EXPECT_EQ(Calls(), std::vector<std::string>{"Kill"});
  EXPECT_EQ(header->objects[5].object, nullptr);
}

TEST_F(ExtensionDisplayTest, ASurfaceIsCopiedIntoTheWindowElseTheObjectDrawsItself) {
  surface.FillRect(0, 0, kWidth, kHeight, RGB(0, 0, 0));
  cSurfaceHandle* prototype = nullptr;
  ASSERT_TRUE(GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn));
  cSurfaceHandle own;
  ASSERT_NE(own.Create(4, 3, prototype), nullptr);
  own.FillRect(0, 0, 4, 3, RGB(250, 0, 0));
  // Without this routine the draw code goes straight to Display, as in the callback test above.
  routines.getRunObjectSurface = Surface;

  ObjectHeader* object = MakeExtensionObject(0);
  Sprite* sprite = player::CreateObjectSprite(object, nullptr);
  ASSERT_NE(sprite, nullptr);
  Calls();
  g_surface = &own;
  player::ObjectSpriteCallback(sprite, kOwnerDraw, 0);
  EXPECT_EQ(Calls(), std::vector<std::string>{"Surface"});
  EXPECT_EQ(Pixel(40, 30), RGB(250, 0, 0));
  // The 4 x 3 surface lands at (40, 30), so its last pixel is (43, 32) and column 44 keeps the
  // black fill.
  EXPECT_EQ(Pixel(43, 32), RGB(250, 0, 0));
  EXPECT_EQ(Pixel(44, 30), RGB(0, 0, 0));

  // The extension is still asked for a surface, and the null answer makes the object draw itself.
  g_surface = nullptr;
  player::ObjectSpriteCallback(sprite, kOwnerDraw, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Surface", "Display"}));
}

// The sprite's rectangle comes from the object's position less the display origin, plus the
// reported size: left is 60 - 5 = 55 and right is 55 + 30 = 85.
TEST_F(ExtensionDisplayTest, AnOwnerDrawSpriteFollowsTheZoneTheObjectReports) {
  header->displayOriginX = 5;
  ObjectHeader* object = MakeExtensionObject(0);
  Sprite* sprite = player::CreateObjectSprite(object, nullptr);
  ASSERT_NE(sprite, nullptr);
  object->x = 60;
  object->display(object);
  // The log was not emptied after the sprite was made, so this covers creation and display
  // together: one measurement and no drawing.
  EXPECT_EQ(Calls(), std::vector<std::string>{"GetZoneInfo"});
  // The new rectangle is read from the sprite's current state, so the pending changes have to be
  // applied first.
  ApplySpriteChanges(Window());
  EXPECT_EQ(sprite->current.rect.left, 55);
  EXPECT_EQ(sprite->current.rect.right, 85);
  EXPECT_EQ(sprite->current.rect.bottom - sprite->current.rect.top, 12);
}

TEST_F(ExtensionDisplayTest, AnEndedAppearTransitionLetsTheObjectContinue) {
  ObjectHeader* object = MakeExtensionObject(0);
  ASSERT_NE(player::CreateObjectSprite(object, nullptr), nullptr);
  object->state |= kStateAppearing;
  // An area this wide keeps the object inside it, so its position cannot affect the step.
  State(*header).activityRect = {-1000, -1000, 1000, 1000};
  Calls();
  player::StepSpriteObject(object);
  EXPECT_EQ(Calls(), std::vector<std::string>{"Continue"});
}

// Restore is called when the extension owns the background and either saves it or has second flag
// 0x02 set. Save needs both object flags. With kObjectSavesBackground alone neither export is
// called, though the object is still measured.
TEST_F(ExtensionDisplayTest, RedrawListBackgroundsAreTheExtensionsWhenItKeepsThem) {
  struct Case {
    const char* what;
    std::uint32_t flags;
    std::uint16_t secondFlags;
    std::vector<std::string> restore;
    std::vector<std::string> save;
  };
  const Case cases[] = {
      {"saved by the extension", kObjectSavesBackground | kObjectOwnBackground, 0, {"Restore"}, {"GetZoneInfo", "Save"}},
      {"restored by the extension", kObjectOwnBackground, 0x02, {"Restore"}, {"GetZoneInfo"}},
      {"kept by the extension, not restored", kObjectOwnBackground, 0, {}, {"GetZoneInfo"}},
      {"saved by the library", kObjectSavesBackground, 0, {}, {"GetZoneInfo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectHeader* object = MakeExtensionObject(0, kObjectInRedrawList | c.flags, c.secondFlags);
    player::CreateObjectSprite(object, nullptr);
    player::AddToRedrawList(object);
    player::RestoreRedrawListBackgrounds(*header);
    EXPECT_EQ(Calls(), c.restore);
    // GetZoneInfo is logged before Save: the object's size has to be current before the area
    // beneath it is kept.
    player::SaveRedrawListBackgrounds(*header);
    EXPECT_EQ(Calls(), c.save);
    player::DrawRedrawList(*header);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Display"});
    // The background is dropped while the object still exists; then the slot is freed for the next
    // case, and the log is emptied of what the cleanup called.
    player::KillObjectBackground(object);
    FreeObjects();
    Calls();
  }
}

// No library pass runs here. The restore pass itself meets the creation number of 0, kills the
// background, frees the record and leaves the list empty.
TEST_F(ExtensionDisplayTest, ADestroyedRedrawListObjectIsFreedByTheNextPass) {
  ObjectHeader* object = MakeExtensionObject(9, kObjectInRedrawList | kObjectOwnBackground);
  player::CreateObjectSprite(object, nullptr);
  player::AddToRedrawList(object);
  object->creationNumber = 0;
  player::RestoreRedrawListBackgrounds(*header);
  EXPECT_EQ(Calls(), std::vector<std::string>{"Kill"});
  EXPECT_EQ(header->objects[9].object, nullptr);
  EXPECT_EQ(State(*header).redrawLists[0], player::kEmptyRedrawList);
}

}  // namespace
}  // namespace qvx::test
