// How objects are seen: the sprite flags, the three display routes, the
// per-frame sprite step (flashing, areas, the end of an appear transition),
// hiding and showing, and the owner-draw callback's freeing of destroyed
// objects.
#include <gtest/gtest.h>

#include <vector>

#include "objects/display_flags.h"
#include "objects/layer_flags.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/sprite_callback.h"
#include "player/objects/object_sprite_fixture.h"
#include "qvx/object_create_params.h"
#include "qvx/object_definition.h"
#include "runner/data/unaligned.h"

namespace qvx::test {
namespace {

using player::kObjectAlwaysActive;
using player::kObjectInRedrawList;
using player::kObjectKeptOutside;
using player::kObjectOwnBackground;
using player::kObjectSavesBackground;

// Both checks run against the real sprite library, set up by the fixture on a 64-sprite pool and a
// memory surface, so the tests can look at the library's own list and not just at what the objects
// record.
class ObjectSpriteTest : public ObjectSpriteFixture {
 protected:
  // Whether a comes before b in the display list, so is drawn behind it.
  bool DrawnBehind(const Sprite* a, const Sprite* b) {
    // The list runs from back to front, so whichever of the two is met first is drawn first and
    // lies behind.
    for (const Sprite* s = GetFirstSprite(Window(), -1, 0); s; s = s->next) {
      if (s == b) return false;
      if (s == a) return true;
    }
    // Reached when neither sprite is listed. An expected true therefore also proves that a is
    // still in the list, but it does not prove the same of b.
    return false;
  }
};

// ---- Sprite flags --------------------------------------------------------

struct FlagsCase {
  // The fields down to kind are what goes in, and those from spriteFlags on are what
  // InitObjectSprite must leave behind. The name feeds SCOPED_TRACE, so a failure tells which row
  // it came from.
  const char* what;
  std::uint32_t objectFlags;
  std::uint16_t infoFlags;
  std::uint16_t secondFlags;  // of the property block
  std::uint16_t creationFlags;
  std::int32_t movementType;
  std::int16_t kind;
  std::uint32_t spriteFlags;
  std::uint16_t visibility;
  // Written without kObjectHasSprite, which MakeObject adds to whatever flags it is given; the
  // comparison puts it back.
  std::uint32_t objectFlagsAfter;
  std::uint16_t state;
};

// Runs InitObjectSprite on a fresh object per row. The rows vary one input at a time from the
// plain moving object, whose result is 0x0200, so the difference from 0x0200 shows what that input
// adds or removes.
TEST_F(ObjectSpriteTest, SpriteFlagsFollowTheObjectItsDefinitionAndItsCreation) {
  // The rows combine. A fill erase adds 0x0400 to 0x0200, giving 0x0600, but an object that saves
  // its background drops both and ends at 0. When the definition forbids saving, the object loses
  // kObjectSavesBackground itself and comes out like the plain one. Movement type 0 counts as
  // static and adds 0x08, while -1 (no movement set up) does not.
  const FlagsCase cases[] = {
      {"plain moving object", 0, 0, 0, 0, 2, kKindActive, 0x0200, 0x20, 0, 0},
      {"sprite collisions", 0, 0x100, 0, 0, 2, kKindActive, 0x0201, 0x20, 0, 0},
      {"saves its background", kObjectSavesBackground, 0, 0, 0, 2, kKindActive, 0, 0x20, kObjectSavesBackground, 0},
      {"definition forbids saving", kObjectSavesBackground, 0, 0x01, 0, 2, kKindActive, 0x0200, 0x20, 0, 0},
      {"fill erase", 0, 0, 0x02, 0, 2, kKindActive, 0x0600, 0x20, 0, 0},
      {"fill erase needs no saving", kObjectSavesBackground, 0, 0x02, 0, 2, kKindActive, 0, 0x20,
       kObjectSavesBackground, 0},
      {"own background", kObjectOwnBackground, 0, 0, 0, 2, kKindActive, 0x4200, 0x20, kObjectOwnBackground, 0},
      {"rectangle collision", 0, 0, 0x04, 0, 2, kKindActive, 0x0300, 0x20, 0, 0},
      {"created hidden", 0, 0, 0, 0x2, 2, kKindActive, 0x0280, 0x01, 0, 0},
      {"text created hidden", 0, 0, 0, 0x2, 2, kKindText, 0x0280, 0x01, 0, kStateCreatedHidden},
      {"static", 0, 0, 0, 0, 0, kKindActive, 0x0208, 0x22, 0, 0},
      {"no movement set up", 0, 0, 0, 0, -1, kKindActive, 0x0200, 0x20, 0, 0},
  };
  // One zeroed block serves all rows: just the word at kPropertySecondFlags is rewritten. The
  // object merely points at it, and FreeObjects frees the object's record, not this block.
  std::uint8_t properties[64] = {};
  ObjectDefinition definition{};
  // These two reach the sprite part as ink and inkParameter unchanged, in contrast to the bank
  // effect in the next test.
  definition.stored.inkEffect = 0x10000001;
  definition.stored.unread12 = 77;
  for (const FlagsCase& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectHeader* object = MakeObject(0, c.objectFlags);
    // The kind matters for the two hidden rows: both get sprite flag 0x80 and visibility 0x01, but
    // the text object is also given kStateCreatedHidden.
    object->kind = c.kind;
    object->infoFlags = c.infoFlags;
    player::Store(properties + kPropertySecondFlags, c.secondFlags);
    object->properties = reinterpret_cast<ObjectProperties*>(properties);
    MotionOf(object)->movementType = c.movementType;
    ObjectCreateParams params{};
    params.creationFlags = c.creationFlags;
    params.layer = 3;
    params.zOrder = 9;
    params.definition = &definition;

    EXPECT_EQ(player::InitObjectSprite(object, params), 1);
    const ObjectSprite& part = *SpriteOf(object);
    EXPECT_EQ(part.spriteFlags, c.spriteFlags);
    // savedFlags starts as a copy of spriteFlags. Later steps rely on it: hiding sets the inactive
    // bit in both, and the end of an appear transition builds the normal sprite from the saved
    // ones.
    EXPECT_EQ(part.savedFlags, c.spriteFlags);
    EXPECT_EQ(part.visibility, c.visibility);
    EXPECT_EQ(object->flags, c.objectFlagsAfter | kObjectHasSprite);
    EXPECT_EQ(object->state, c.state);
    EXPECT_EQ(part.layer, 3);
    EXPECT_EQ(part.zOrder, 9);
    EXPECT_EQ(part.ink, 0x10000001u);
    EXPECT_EQ(part.inkParameter, 77u);
    // Slot 0 is used again by the next row, and MakeObject overwrites the slot's pointer without
    // freeing what it held.
    FreeObjects();
  }
}

// The parameter 5 from the definition must not reach the sprite part with effect 13, though the
// effect number itself does. With ink 0x10000001 in the test above, the parameter is passed on.
TEST_F(ObjectSpriteTest, AnEffectOfTheBankHasNoParameterUntilItsEffectObjectIsMade) {
  ObjectHeader* object = MakeObject(0, 0);
  ObjectDefinition definition{};
  definition.stored.inkEffect = 13;
  definition.stored.unread12 = 5;
  ObjectCreateParams params{};
  params.definition = &definition;
  player::InitObjectSprite(object, params);
  EXPECT_EQ(SpriteOf(object)->ink, 13u);
  EXPECT_EQ(SpriteOf(object)->inkParameter, 0u);
}

// ---- The three display routes --------------------------------------------

TEST_F(ObjectSpriteTest, AnObjectWithAnimationsGetsAnImageSpriteThatFollowsIt) {
  // The origin is taken off the object's position to get the sprite's place: 40 - 10 = 30 across
  // and 30 - 5 = 25 down.
  header->displayOriginX = 10;
  header->displayOriginY = 5;
  ObjectHeader* object = MakeObject(0, kObjectHasAnimations, 40, 30);
  SpriteOf(object)->spriteFlags = kSpriteNoSave;
  SpriteOf(object)->ink = kSpriteInkTransparent | 1;
  SpriteOf(object)->inkParameter = 64;

  Sprite* sprite = player::CreateObjectSprite(object, nullptr);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(MotionOf(object)->sprite, sprite);
  EXPECT_EQ(object->state & kStateSpriteExists, kStateSpriteExists);
  EXPECT_EQ(object->display, player::UpdateImageSprite);
  EXPECT_EQ(object->firstDisplay, player::UpdateImageSprite);
  // The sprite leads back to its object through the user data, as the object leads to the sprite
  // through its motion part.
  EXPECT_EQ(GetSpriteUserData(Window(), sprite), reinterpret_cast<Word>(object));
  EXPECT_FALSE(GetSpriteFlags(Window(), sprite) & kSpriteOwnerDrawn);
  EXPECT_EQ(sprite->ink, kSpriteInkTransparent | 1);
  EXPECT_EQ(sprite->inkParameter, 64u);
  EXPECT_EQ(sprite->current.x, 30);
  EXPECT_EQ(sprite->current.y, 25);

  // No library pass follows, so the results are read from the sprite's pending state: x becomes
  // 100 - 10 = 90. Scale and angle come from the motion part, and the resample bit from the
  // visibility flags.
  object->x = 100;
  MotionOf(object)->scaleX = 2.0f;
  MotionOf(object)->angle = 90.0f;
  SpriteOf(object)->visibility |= kVisibleResample;
  object->display(object);
  EXPECT_EQ(sprite->pending.x, 90);
  EXPECT_EQ(sprite->pending.scaleX, 2.0f);
  EXPECT_EQ(sprite->pending.angle, 90.0f);
  EXPECT_TRUE(GetSpriteFlags(Window(), sprite) & kSpriteResample);
  EXPECT_FALSE(GetSpriteFlags(Window(), sprite) & kSpriteAntialias);
}

TEST_F(ObjectSpriteTest, OtherObjectsGetAnOwnerDrawSpriteOverTheirDisplayRectangle) {
  header->displayOriginX = 10;
  ObjectHeader* object = MakeObject(0, 0, 40, 30);
  // The hot spot is taken off as well as the origin, so the rectangle starts at x = 40 - 10 - 4 =
  // 26 and y = 30 - 2 = 28 and ends at 42 and 36, from the object's 16 x 8 size.
  object->hotSpotX = 4;
  object->hotSpotY = 2;
  for (const bool rectangle : {false, true}) {
    SCOPED_TRACE(rectangle ? "rectangle collision" : "mask collision");
    ObjectSprite* part = SpriteOf(object);
    part->spriteFlags = rectangle ? kSpriteRectCollision : 0;
    Sprite* sprite = player::CreateObjectSprite(object, nullptr);
    ASSERT_NE(sprite, nullptr);
    const std::uint32_t added = kSpriteOwnerDrawn | kSpriteRetained;
    // Both forms gain the owner-drawn and retained bits. An object without rectangle collision
    // gains kSpriteOwnerDrawExtra too.
    EXPECT_EQ(part->spriteFlags, (rectangle ? kSpriteRectCollision | added : added | player::kSpriteOwnerDrawExtra));
    EXPECT_TRUE(part->visibility & kVisibleStatic);
    EXPECT_EQ(object->state & kStateOwnerDraw, kStateOwnerDraw);
    EXPECT_EQ(object->display, player::UpdateOwnerDrawSprite);
    // Unlike the image route, the two display pointers differ here: the first display just marks
    // the sprite as changed, since the sprite was created with the right rectangle.
    EXPECT_EQ(object->firstDisplay, player::MarkOwnerDrawSpriteChanged);
    // An owner-draw sprite has no image, so the field carries the address of the callback that the
    // library calls.
    EXPECT_EQ(sprite->image, reinterpret_cast<Word>(player::ObjectSpriteCallback));
    const RECT& rect = sprite->current.rect;
    EXPECT_EQ(rect.left, 40 - 10 - 4);
    EXPECT_EQ(rect.top, 30 - 2);
    EXPECT_EQ(rect.right, rect.left + 16);
    EXPECT_EQ(rect.bottom, rect.top + 8);
    DeleteSprite(Window(), sprite);
    // The same object goes round the loop again, so it must not keep a pointer to the sprite just
    // deleted.
    MotionOf(object)->sprite = nullptr;
  }
}

TEST_F(ObjectSpriteTest, AnObjectWhoseSpriteCannotBeMadeIsShownByNothing) {
  // Replaces the fixture's pool of 64 with an empty one, so that creation fails on both the image
  // route and the owner-draw route.
  ControlPlayWindow(Window(), kControlNewSpritePool, 0, 0);  // no room for a sprite
  for (const std::uint32_t flags : {0u, kObjectHasAnimations}) {
    SCOPED_TRACE(flags);
    ObjectHeader* object = MakeObject(0, flags);
    EXPECT_EQ(player::CreateObjectSprite(object, nullptr), nullptr);
    EXPECT_EQ(MotionOf(object)->sprite, nullptr);
    EXPECT_FALSE(object->state & (kStateSpriteExists | kStateOwnerDraw));
    // Destruction frees a record without an owner-draw sprite at once.
    EXPECT_FALSE(SpriteOf(object)->spriteFlags & kSpriteOwnerDrawn);
    // Both pointers must still be set and must cope with a null sprite, because callers go through
    // them without asking whether a sprite was made.
    object->display(object);
    object->firstDisplay(object);
    FreeObjects();
  }
}

TEST_F(ObjectSpriteTest, AReplacementSpriteStandsBehindTheOneItReplaces) {
  ObjectHeader* first = MakeObject(0, 0);
  ObjectHeader* second = MakeObject(1, 0);
  // The second object asks for z-order 10, yet must come out behind: the sprite passed as the
  // second argument decides the place, and the z-orders are adjusted to agree with it.
  SpriteOf(second)->zOrder = 10;
  Sprite* front = player::CreateObjectSprite(first, nullptr);
  Sprite* behind = player::CreateObjectSprite(second, front);
  ASSERT_TRUE(front && behind);
  EXPECT_TRUE(DrawnBehind(behind, front));
  EXPECT_TRUE(IsSpriteBehind(Window(), behind, front)) << "z-orders follow the places";
}

TEST_F(ObjectSpriteTest, RedrawListObjectsGetNoLibrarySprite) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    ObjectHeader* object = MakeObject(0, kObjectInRedrawList);
    // The inactive bit decides the starting link: -1 for an object that is shown but not yet
    // listed, -2 for a hidden one.
    SpriteOf(object)->spriteFlags = hidden ? kSpriteInactive : 0;
    // The value 1 just says that creation succeeded. It is no sprite and must not be dereferenced
    // or stored, which is why the motion part's pointer stays null.
    EXPECT_EQ(player::CreateObjectSprite(object, nullptr), reinterpret_cast<Sprite*>(1));
    EXPECT_EQ(MotionOf(object)->sprite, nullptr);
    EXPECT_EQ(object->display, player::AddToRedrawList);
    EXPECT_EQ(object->firstDisplay, player::AddToRedrawList);
    EXPECT_EQ(object->redrawLink, hidden ? -2 : -1);
    EXPECT_EQ(GetFirstSprite(Window(), -1, 0), nullptr);
    FreeObjects();
  }
}

TEST_F(ObjectSpriteTest, WithoutATransitionAnObjectAppearsAtOnce) {
  std::uint8_t properties[64] = {};
  player::Store<std::uint32_t>(properties + kPropertyFadeIn, 40);  // its transition cannot start
  // The second round uses slot 1 because the first object is still alive in slot 0.
  for (const bool withTransition : {false, true}) {
    SCOPED_TRACE(withTransition ? "transition that cannot start" : "no transition");
    ObjectHeader* object = MakeObject(withTransition ? 1 : 0, 0);
    if (withTransition) object->properties = reinterpret_cast<ObjectProperties*>(properties);
    // A transition that fails to start is not an error for the caller: the result is 0 as without
    // one, and the object gets its normal sprite with no transition bit or state left over.
    EXPECT_EQ(player::CreateObjectDisplay(object), 0);
    ASSERT_NE(MotionOf(object)->sprite, nullptr);
    EXPECT_FALSE(object->state & (kStateAppearing | kStateDisappearing));
    EXPECT_FALSE(MotionOf(object)->sprite->flags & player::kSpriteTransition);
  }
}

// ---- Flashing -------------------------------------------------------------

TEST_F(ObjectSpriteTest, FlashingEveryHundredMillisecondsAtThirtyTogglesEveryFourthCycle) {
  ObjectHeader* object = MakeObject(0, 0);
  // The step also checks the areas. A wide activity area keeps the object from being deactivated,
  // which would take its sprite away in the middle of the count.
  header->state->activityRect = {-1000, -1000, 1000, 1000};
  ASSERT_NE(player::CreateObjectSprite(object, nullptr), nullptr);
  ObjectSprite* part = SpriteOf(object);
  part->flashInterval = 100;
  part->flashCountdown = 100;
  // Replaces the fixture's 20 ms, so that the interval is not a multiple of the cycle.
  State(*header).lastCycleDuration = 30;
  std::vector<bool> hidden;
  for (int cycle = 1; cycle <= 9; ++cycle) {
    // After a toggle the countdown starts again from the full 100 and the overshoot is dropped.
    // The toggles fall on cycles 4 and 8; carrying the -20 over would start from 80 and bring the
    // second one forward to cycle 7.
    player::StepSpriteObject(object);
    hidden.push_back(part->visibility & kVisibleHidden);
  }
  // 70, 40, 10, -20: the countdown must fall below 0, reaching it is not enough.
  EXPECT_EQ(hidden, (std::vector<bool>{false, false, false, true, true, true, true, false, false}));
  EXPECT_FALSE(GetSpriteFlags(Window(), MotionOf(object)->sprite) & kSpriteInactive);
}

// ---- The per-frame routine ------------------------------------------------

int g_displays = 0;
// Takes the place of the object's display routine, so the test can count redisplays without a
// sprite having been made.
std::int32_t QVX_STDCALL CountDisplay(ObjectHeader*) {
  ++g_displays;
  return 0;
}
// Its presence is what matters: a non-null handler gives the object the frame routine that deals
// with changes before the handler runs.
std::int32_t QVX_STDCALL HandleNothing(ObjectHeader*) { return 0; }

// The sprite step alone is the last per-frame routine: a changed flag it
// finds is left to the display pass after the events. The step before a
// handler takes it as a request to redisplay at once.
TEST_F(ObjectSpriteTest, TheSpriteStepAloneLeavesTheChangedFlagToTheDisplayPass) {
  for (const bool handler : {false, true}) {
    SCOPED_TRACE(handler ? "sprite step and handler" : "sprite step alone");
    ObjectHeader* object = MakeObject(0, 0);
    ASSERT_NE(object, nullptr);
    object->display = CountDisplay;
    object->handler = handler ? HandleNothing : nullptr;
    // Comes after the handler is set, because the routine stored in the slot depends on whether
    // there is one.
    player::SetObjectFrameRoutine(object);
    ASSERT_NE(header->objects[0].frameRoutine, nullptr);
    g_displays = 0;
    // Set by hand after the setup. With a handler the flag must be used up by exactly one display
    // call; without one it must survive untouched, or the later display pass would miss the
    // change.
    MotionOf(object)->changed = 1;
    header->objects[0].frameRoutine(object);
    EXPECT_EQ(MotionOf(object)->changed, handler ? 0 : 1);
    EXPECT_EQ(g_displays, handler ? 1 : 0);
    FreeObjects();
  }
}

// ---- Hiding and showing ----------------------------------------------------

std::uint32_t g_layerOneFlags = player::kLayerVisible;
// Varies layer 1 alone, the layer MakeObject puts its objects on, and reports the others as
// visible.
std::uint32_t LayerOne(const RunHeader&, std::int32_t layer) {
  return layer == 1 ? g_layerOneFlags : player::kLayerVisible;
}

TEST_F(ObjectSpriteTest, AnObjectOnAHiddenLayerStaysHiddenUntilTheLayerIsShown) {
  // The reader is shared by the whole program, so the test puts back nullptr at its end, or later
  // tests would get their layer flags from here.
  player::SetLayerFlagsReader(LayerOne);
  ObjectHeader* object = MakeObject(0, 0);
  Sprite* sprite = player::CreateObjectSprite(object, nullptr);
  ASSERT_NE(sprite, nullptr);
  ObjectSprite* part = SpriteOf(object);

  // Hiding is recorded in three places: the visibility bit, the current sprite flags and the saved
  // ones. The saved copy matters because a sprite made later from savedFlags would otherwise come
  // up visible.
  player::HideObject(object);
  EXPECT_TRUE(part->visibility & kVisibleHidden);
  EXPECT_TRUE(part->spriteFlags & kSpriteInactive);
  EXPECT_TRUE(part->savedFlags & kSpriteInactive);
  EXPECT_EQ(MotionOf(object)->changed, 1);
  LibraryPass();
  EXPECT_TRUE(GetSpriteFlags(Window(), sprite) & kSpriteInactive);

  // A layer counts as hidden in two ways: its visible bit is missing, or it is set together with
  // kLayerHiddenAtRun. ShowObject must leave the object hidden in both cases.
  for (const std::uint32_t hiddenLayer : {0u, player::kLayerVisible | player::kLayerHiddenAtRun}) {
    g_layerOneFlags = hiddenLayer;
    player::ShowObject(object);
    EXPECT_TRUE(part->visibility & kVisibleHidden);
    LibraryPass();
    EXPECT_TRUE(GetSpriteFlags(Window(), sprite) & kSpriteInactive);
  }
  g_layerOneFlags = player::kLayerVisible;
  // Set by hand to check that a show that succeeds also clears the created-hidden state, along
  // with the inactive bit in both sets of sprite flags.
  object->state |= kStateCreatedHidden;
  player::ShowObject(object);
  EXPECT_FALSE(part->visibility & kVisibleHidden);
  EXPECT_FALSE(part->spriteFlags & kSpriteInactive);
  EXPECT_FALSE(part->savedFlags & kSpriteInactive);
  EXPECT_FALSE(object->state & kStateCreatedHidden);
  LibraryPass();
  EXPECT_FALSE(GetSpriteFlags(Window(), sprite) & kSpriteInactive);
  player::SetLayerFlagsReader(nullptr);
}

TEST_F(ObjectSpriteTest, HidingARedrawListObjectListsItOnceSoThatItIsClearedAway) {
  ObjectHeader* object = MakeObject(0, kObjectInRedrawList);
  player::CreateObjectSprite(object, nullptr);
  // The link goes from -1 to -3, the value an object has while it is the sole entry in the list. A
  // hidden object must pass through the list once more so that its old picture is cleared.
  player::HideObject(object);
  EXPECT_EQ(object->redrawLink, -3);
  player::HideObject(object);  // already hidden: nothing more
  player::DrawRedrawList(*header);
  // Drawing the list empties it, and the object falls back to -2, hidden and unlisted. Showing it
  // then lists it again, with slot 0 as the head of list 0.
  EXPECT_EQ(object->redrawLink, -2);
  player::ShowObject(object);
  EXPECT_EQ(object->redrawLink, -3);
  EXPECT_EQ(State(*header).redrawLists[0], 0);
}

// ---- Areas -----------------------------------------------------------------

class ObjectAreaTest : public ObjectSpriteTest {
 protected:
  // The base setup makes the run header, so it must come first. The activity area lies 100 pixels
  // inside the destruction area on each side, which leaves a band where an object sleeps but is
  // not destroyed.
  void SetUp() override {
    ObjectSpriteTest::SetUp();
    State(*header).activityRect = {0, 0, 400, 300};
    State(*header).destructionRect = {-100, -100, 500, 400};
  }
};

TEST_F(ObjectAreaTest, AnObjectTouchingTheActivityAreaStaysActive) {
  // 16 x 8 objects placed with their far edge on the area's edges.
  const POINT touching[] = {{-16, 50}, {400, 50}, {50, -8}, {50, 300}};
  // The edges count as inside. At x = -16 the right edge is -16 + 16 = 0, exactly on the area's
  // left edge, and at y = -8 the bottom edge is 0. One pixel further out would deactivate the
  // object.
  for (const POINT& at : touching) {
    ObjectHeader* object = MakeObject(0, 0, at.x, at.y);
    ASSERT_NE(player::CreateObjectSprite(object, nullptr), nullptr);
    player::StepSpriteObject(object);
    EXPECT_FALSE(SpriteOf(object)->visibility & kVisibleInactive) << at.x << "," << at.y;
    EXPECT_NE(MotionOf(object)->sprite, nullptr);
    FreeObjects();
  }
}

TEST_F(ObjectAreaTest, LeavingTheActivityAreaTakesTheSpriteAwayUntilTheObjectComesBack) {
  ObjectHeader* object = MakeObject(0, kObjectHasAnimations, 50, 50);
  Sprite* sprite = player::CreateObjectSprite(object, nullptr);
  ASSERT_NE(sprite, nullptr);
  const std::int32_t zOrder = sprite->zOrder;
  // Past the activity area's right edge at 400 but short of the destruction area's at 500, so the
  // object loses its sprite and is not marked.
  object->x = 450;
  player::StepSpriteObject(object);
  ObjectSprite* part = SpriteOf(object);
  EXPECT_TRUE(part->visibility & kVisibleInactive);
  EXPECT_EQ(MotionOf(object)->sprite, nullptr);
  EXPECT_EQ(GetFirstSprite(Window(), -1, 0), nullptr) << "deleted at once";
  // The sprite's z-order is kept in the sprite part before the sprite goes, so that the new one
  // can be given the same place.
  EXPECT_EQ(part->zOrder, zOrder);
  EXPECT_FALSE(Marked(0));

  player::StepSpriteObject(object);  // still outside: nothing happens
  EXPECT_EQ(MotionOf(object)->sprite, nullptr);

  // The object now spans 390 to 406 and overlaps the edge at 400, which is enough to wake it.
  object->x = 390;
  player::StepSpriteObject(object);
  EXPECT_FALSE(part->visibility & kVisibleInactive);
  ASSERT_NE(MotionOf(object)->sprite, nullptr);
  EXPECT_EQ(MotionOf(object)->sprite->zOrder, zOrder);
  EXPECT_EQ(object->state & kStateSpriteExists, kStateSpriteExists);
  EXPECT_FALSE(Marked(0));
}

TEST_F(ObjectAreaTest, LeavingTheDestructionAreaMarksTheObjectUnlessItIsKept) {
  struct Case {
    const char* what;
    std::uint32_t flags;
    std::uint32_t extendedFlags;
    std::int32_t player;
    bool marked;
  };
  // Being always active protects an object unless the application's 0x04000000 flag is set. Being
  // kept outside protects it even then, as the last row shows. At x = 600 the object is beyond the
  // destruction area's edge at 500.
  const Case cases[] = {
      {"ordinary object", 0, 0, 0, true},
      {"kept outside", kObjectKeptOutside, 0, 0, false},
      {"controlled by a player", 0, 0, 1, false},
      {"never deactivated", kObjectAlwaysActive, 0, 0, false},
      {"never deactivated, application destroys", kObjectAlwaysActive, 0x04000000, 0, true},
      {"never deactivated and kept", kObjectAlwaysActive | kObjectKeptOutside, 0x04000000, 0, false},
  };
  std::uint32_t extended = 0;
  application.extendedHeader = &extended;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    extended = c.extendedFlags;
    // Word 0 holds the bit of slot 3, and a mark left by the row before would pass for one made by
    // this row.
    State(*header).destroyLater[0] = 0;
    ObjectHeader* object = MakeObject(3, c.flags, 600, 50);
    MotionOf(object)->player = c.player;
    ASSERT_NE(player::CreateObjectSprite(object, nullptr), nullptr);
    player::StepSpriteObject(object);
    EXPECT_EQ(Marked(3), c.marked);
    // Deactivation is not the fallback for an unmarked object: even the protected ones keep their
    // sprites here, although 600 is also outside the activity area.
    EXPECT_FALSE(SpriteOf(object)->visibility & kVisibleInactive);
    FreeObjects();
  }
  // The header pointer refers to a local variable, so it is cleared before that goes out of scope.
  application.extendedHeader = nullptr;
}

// ---- Freeing through the kill callback --------------------------------------

TEST_F(ObjectSpriteTest, ADestroyedOwnerDrawObjectIsFreedWhenTheLibraryDeletesItsSprite) {
  ObjectHeader* object = MakeObject(2, 0);
  ASSERT_NE(player::CreateObjectSprite(object, nullptr), nullptr);
  // A creation number of 0 is how the callback recognises a destroyed object, so it must be
  // cleared before the sprite is deleted.
  object->creationNumber = 0;
  player::DeleteObjectSprite(object, 0);
  EXPECT_EQ(MotionOf(object)->sprite, nullptr);
  EXPECT_EQ(header->objects[2].object, object) << "the record waits for the erase pass";
  // The erase pass deletes the sprite and its callback frees the record. From here on object is a
  // dangling pointer, so the checks look at the slot and the count instead.
  LibraryPass();
  EXPECT_EQ(header->objects[2].object, nullptr);
  EXPECT_EQ(header->liveObjects, 0);
}

TEST_F(ObjectSpriteTest, ALiveObjectOutlivesItsDeletedSprite) {
  ObjectHeader* object = MakeObject(2, 0);
  ASSERT_NE(player::CreateObjectSprite(object, nullptr), nullptr);
  // The creation number is still 2 + 1 = 3, so the object counts as alive and its record and the
  // live count stay as they were.
  player::DeleteObjectSprite(object, 1);
  EXPECT_EQ(header->objects[2].object, object);
  EXPECT_EQ(header->liveObjects, 1);
}

TEST_F(ObjectSpriteTest, TheEndedAppearTransitionsSpriteDoesNotFreeTheObject) {
  ObjectHeader* object = MakeObject(2, 0);
  Sprite* transition = player::CreateObjectSprite(object, nullptr);
  ASSERT_NE(transition, nullptr);
  // As an appear transition leaves it once it has run.
  SetSpriteFlags(Window(), transition, GetSpriteFlags(Window(), transition) | player::kSpriteTransition);
  // With this state set and no transition instance running, the step takes the transition as
  // finished.
  object->state |= kStateAppearing;
  // The normal sprite is to be made from these saved flags, not from those the transition's sprite
  // used.
  SpriteOf(object)->savedFlags = kSpriteCollidable;
  header->state->activityRect = {-1000, -1000, 1000, 1000};

  player::StepSpriteObject(object);
  Sprite* normal = MotionOf(object)->sprite;
  ASSERT_NE(normal, nullptr);
  EXPECT_NE(normal, transition);
  EXPECT_FALSE(object->state & kStateAppearing);
  // Both sprites carry the same object in their user data for a while. This bit keeps the old
  // sprite's deletion from freeing a record that the new one still needs.
  EXPECT_TRUE(GetSpriteFlags(Window(), transition) & player::kSpriteKeepObject);
  EXPECT_TRUE(DrawnBehind(normal, transition));
  // The mask leaves out kSpriteOwnerDrawExtra, which lies above the low 16 bits and is added here
  // because the saved flags have no rectangle collision.
  EXPECT_EQ(SpriteOf(object)->spriteFlags & 0xFFFF, kSpriteCollidable | kSpriteOwnerDrawn | kSpriteRetained);

  // Destroyed before the erase pass: both sprites go in it, and only the
  // normal one frees the record.
  object->creationNumber = 0;
  player::DeleteObjectSprite(object, 0);
  LibraryPass();
  EXPECT_EQ(GetFirstSprite(Window(), -1, 0), nullptr);
  EXPECT_EQ(header->objects[2].object, nullptr);
  // A record freed by both sprites would have taken the count down to -1.
  EXPECT_EQ(header->liveObjects, 0);
}

TEST_F(ObjectSpriteTest, TheCallbackAnswersNothingForBuiltInKinds) {
  ObjectHeader* object = MakeObject(0, 0);
  Sprite* sprite = player::CreateObjectSprite(object, nullptr);
  ASSERT_NE(sprite, nullptr);
  for (const std::int32_t code : {kOwnerDraw, kOwnerRestore, kOwnerSave, kOwnerMask})
    EXPECT_EQ(player::ObjectSpriteCallback(sprite, code, 0), 0u) << code;
  // The four drawing codes must not touch the object's record; freeing belongs to the sprite's
  // deletion.
  EXPECT_EQ(header->objects[0].object, object);
}

// ---- Release and re-creation ---------------------------------------------------

TEST_F(ObjectSpriteTest, ARebuiltWindowGivesBackTheSpritesObjectsHadInTheirPlaces) {
  ObjectHeader* image = MakeObject(0, kObjectHasAnimations);
  ObjectHeader* owner = MakeObject(1, 0);
  ObjectHeader* none = MakeObject(2, 0);
  SpriteOf(image)->zOrder = 3;
  SpriteOf(owner)->zOrder = 5;
  ASSERT_NE(player::CreateObjectSprite(image, nullptr), nullptr);
  ASSERT_NE(player::CreateObjectSprite(owner, nullptr), nullptr);
  // Changes the sprite's z-order in the library, away from the 5 the object asked for. The value
  // to be restored is therefore the one read afterwards.
  MoveSpriteToBack(Window(), MotionOf(owner)->sprite);
  const std::int32_t ownerZ = MotionOf(owner)->sprite->zOrder;

  for (ObjectHeader* object : {image, owner, none}) player::ReleaseObjectSprite(object, 0);
  // Release removes the sprites at once, without waiting for an erase pass.
  EXPECT_EQ(GetFirstSprite(Window(), -1, 0), nullptr);
  for (ObjectHeader* object : {image, owner, none}) player::RecreateObjectSprite(object, 0);

  ASSERT_NE(MotionOf(image)->sprite, nullptr);
  ASSERT_NE(MotionOf(owner)->sprite, nullptr);
  // An object that had no sprite before the release must not gain one from the re-creation.
  EXPECT_EQ(MotionOf(none)->sprite, nullptr);
  EXPECT_EQ(MotionOf(owner)->sprite->zOrder, ownerZ);
  EXPECT_TRUE(DrawnBehind(MotionOf(owner)->sprite, MotionOf(image)->sprite)) << "made again after, still behind";
}

}  // namespace
}  // namespace qvx::test
