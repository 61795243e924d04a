// Objects appearing and disappearing through the logging cross-fade
// (bin/transitions/qvxfade_log.dll, three 100 ms steps for 300 ms).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "appdata/bank_chunks.h"
#include "appdata/frame_chunks.h"
#include "objects/display_flags.h"
#include "objects/extension_slots.h"
#include "objects/object_sprites.h"
#include "objects/object_transitions.h"
#include "player/objects/object_sprite_fixture.h"
#include "player/objects/probe_log.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "runner/data/unaligned.h"
#include "runner/transitions/transition_calls.h"
#include "runner/transitions/transition_instances.h"
#include "runner/transitions/transition_libraries.h"
#include "shell/program_options.h"

namespace qvx::test {
namespace {

using Lines = std::vector<std::string>;

constexpr std::int16_t kExtensionKind = 32;
constexpr COLORREF kImage = RGB(0xC0, 0x20, 0x20);
constexpr COLORREF kFadeColour = RGB(0x20, 0xC0, 0x20);
constexpr std::size_t kRecordAt = 64;

cSurfaceHandle* g_image = nullptr;
cSurfaceHandle* QVX_STDCALL ImageOf(ObjectHeader*) { return g_image; }

bool Between(COLORREF value, COLORREF a, COLORREF b) {
  auto inside = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
  return value != a && value != b && inside(GetRValue(value), GetRValue(a), GetRValue(b)) &&
         inside(GetGValue(value), GetGValue(a), GetGValue(b)) && inside(GetBValue(value), GetBValue(a), GetBValue(b));
}

// The running transition brought to its end, as the library would after
// its duration.
void SetTransitionDone(ObjectHeader* object) {
  ObjectMotion* motion = MotionOf(object);
  void* running = (object->state & kStateDisappearing) ? motion->disappearTransition : motion->appearTransition;
  ASSERT_NE(running, nullptr);
  player::SetTransitionProgress(static_cast<player::TransitionInstance*>(running)->object, 300);
}

class ObjectTransitionTest : public ObjectSpriteFixture {
 protected:
  void SetUp() override {
    ObjectSpriteFixture::SetUp();
    player::Options().extensionFolder = player::ProgramFolder() + L"\\transitions";
    slot.module = GetModuleHandleW(nullptr);
    routines.getRunObjectSurface = ImageOf;
    application.extensionCount = 1;
    application.extensions = &slot;
    application.extensionRoutines = &routines;
    cSurfaceHandle* prototype = nullptr;
    ASSERT_TRUE(GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn));
    g_image = player::NewSurface(16, 8, prototype);
    ASSERT_NE(g_image, nullptr);
    g_image->Fill(kImage);
    Surface().Fill(0);
  }
  void TearDown() override {
    FreeObjects();
    ObjectSpriteFixture::TearDown();
    application.extensionCount = 0;
    application.extensions = nullptr;
    application.extensionRoutines = nullptr;
    player::DeleteSurface(g_image);
    FreeBlock(properties);
    player::FreeTransitionLibraries();
  }
  cSurfaceHandle& Surface() { return surface; }

  // An extension object whose definition appears and disappears through
  // the cross-fade, from nothing or from a colour.
  ObjectHeader* MakeFadingObject(std::optional<COLORREF> colour = std::nullopt) {
    tools::TransitionSpec spec;
    spec.identifier = 0;
    spec.duration = 300;
    spec.library = L"qvxfade_log";
    spec.colour = colour;
    const std::vector<std::uint8_t> record = tools::EncodeTransition(tools::StringWidth::Narrow, spec);
    FreeBlock(properties);
    EXPECT_TRUE(AllocateBlock(kRecordAt + record.size(), properties));
    std::copy(record.begin(), record.end(), properties + kRecordAt);
    player::Store<std::uint32_t>(properties + kPropertyFadeIn, kRecordAt);
    player::Store<std::uint32_t>(properties + kPropertyFadeOut, kRecordAt);
    ObjectHeader* object = MakeObject(0, 0);
    object->kind = kExtensionKind;
    object->properties = reinterpret_cast<ObjectProperties*>(properties);
    header->state->activityRect = {-1000, -1000, 1000, 1000};
    return object;
  }

  ExtensionSlot slot{};
  ExtensionRunRoutines routines{};
  std::uint8_t* properties = nullptr;
  ProbeLog log;
};

// Appearing from nothing: each display pass draws one step from the
// background to the image; when the library reports the end the object
// gets its own sprite and the transition is deleted.
TEST_F(ObjectTransitionTest, AnObjectAppearsStepByStepThenGetsItsOwnSprite) {
  ObjectHeader* object = MakeFadingObject();
  ASSERT_EQ(player::CreateObjectDisplay(object), 0);
  EXPECT_TRUE(object->state & kStateAppearing);
  Sprite* transition = MotionOf(object)->sprite;
  ASSERT_NE(transition, nullptr);
  EXPECT_TRUE(GetSpriteFlags(Window(), transition) & player::kSpriteTransition);
  EXPECT_EQ(log.Take(), (Lines{"fade create 0", "fade 8 300"}));

  LibraryPass();
  // Appear (1) from the background (8).
  EXPECT_EQ(Matching(log.Take(), "fade 9"), Lines{"fade 9 9"});
  const COLORREF first = Pixel(45, 33);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, kImage) << "a third of the way";
  player::StepSpriteObject(object);
  EXPECT_TRUE(object->state & kStateAppearing) << "the library has not ended it";

  for (int pass = 0; pass < 2; ++pass) {
    ChangeSpriteState(Window(), MotionOf(object)->sprite, kStateRedraw);
    LibraryPass();
  }
  EXPECT_EQ(Pixel(45, 33), kImage);
  player::StepSpriteObject(object);
  EXPECT_FALSE(object->state & kStateAppearing);
  EXPECT_EQ(MotionOf(object)->appearTransition, nullptr);
  EXPECT_NE(MotionOf(object)->sprite, transition);
  EXPECT_EQ(Matching(log.Take(), "fade 0"), Lines{"fade 0"});
}

// With a colour, the appear starts from the object's shape in it; the
// disappear ends the object once the library is done.
TEST_F(ObjectTransitionTest, AnObjectDisappearsAndIsMarkedForDestruction) {
  ObjectHeader* object = MakeFadingObject(kFadeColour);
  ASSERT_EQ(player::CreateObjectDisplay(object), 0);
  LibraryPass();
  EXPECT_EQ(Matching(log.Take(), "fade 9"), Lines{"fade 9 1"});
  EXPECT_TRUE(Between(Pixel(45, 33), kFadeColour, kImage)) << std::hex << Pixel(45, 33);
  ASSERT_NO_FATAL_FAILURE(SetTransitionDone(object));
  player::StepSpriteObject(object);
  ASSERT_FALSE(object->state & kStateAppearing);

  ASSERT_NE(player::CreateTransitionSprite(object, player::kDisappearTransition), nullptr);
  EXPECT_TRUE(object->state & kStateDisappearing);
  LibraryPass();
  EXPECT_EQ(Matching(log.Take(), "fade 9"), Lines{"fade 9 2"});
  player::StepSpriteObject(object);
  EXPECT_FALSE(Marked(0));
  ASSERT_NO_FATAL_FAILURE(SetTransitionDone(object));
  player::StepSpriteObject(object);
  EXPECT_TRUE(Marked(0));
  EXPECT_EQ(MotionOf(object)->disappearTransition, nullptr);
}

// An object that goes in the middle of its transition frees it with its
// sprite.
TEST_F(ObjectTransitionTest, ASpriteDeletedMidTransitionFreesIt) {
  ObjectHeader* object = MakeFadingObject();
  ASSERT_EQ(player::CreateObjectDisplay(object), 0);
  LibraryPass();
  log.Take();
  ASSERT_NE(MotionOf(object)->appearTransition, nullptr);
  DeleteAllSprites(Window());
  EXPECT_EQ(MotionOf(object)->appearTransition, nullptr);
  EXPECT_EQ(Matching(log.Take(), "fade 0"), Lines{"fade 0"});
}

// Transitions that cannot start leave the object to appear at once: a
// record lying past its block, a name outside the folder, no surface.
TEST_F(ObjectTransitionTest, TransitionsThatCannotStartShowTheObjectAtOnce) {
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    ObjectHeader* object = MakeFadingObject();
    if (variant == 0) player::Store<std::uint32_t>(properties + kPropertyFadeIn, 0x7FFFFFF0);
    if (variant == 1) player::Store<std::uint32_t>(properties + kRecordAt + 20, 0x1000);
    cSurfaceHandle* image = g_image;
    if (variant == 2) g_image = nullptr;
    EXPECT_EQ(player::CreateObjectDisplay(object), 0);
    g_image = image;
    EXPECT_FALSE(object->state & kStateAppearing);
    EXPECT_EQ(MotionOf(object)->appearTransition, nullptr);
    FreeObjects();
  }
  EXPECT_TRUE(platform.messageBoxes.empty());
}

// An active object whose 16 x 8 image (hot spot at its centre) comes from
// the image bank, shown rotated or scaled by its sprite when it starts to
// disappear: the transition must draw the image as the sprite shows it, not
// as it is stored. Object at (40, 30): stored, the image covers x 32..47,
// y 26..33.
TEST_F(ObjectTransitionTest, ADisappearingActiveObjectFadesAsItsSpriteShowsIt) {
  MediaApp* app = player::Globals().mediaApp;
  SetMediaAppDisplayMode(app, kMode32Bit);
  header->mediaApp = app;
  // White as the transparent colour: a surface left unfilled and blended
  // with the black background would not pass for the image's blend.
  const std::vector<std::uint8_t> pixels = tools::SolidPixels(16, 8, kImage);
  const std::int32_t image =
      AddImage(app, 16, 8, 8, 4, 0, 0, RGB(0xFF, 0xFF, 0xFF), kMode24Bit, pixels.data(), nullptr);
  ASSERT_GT(image, 0);

  struct Point {
    std::int32_t x, y;
  };
  struct Case {
    const char* name;
    float angle, scaleX;
    std::vector<Point> inside;   // covered as the sprite shows it
    std::vector<Point> outside;  // covered stored, or by the stored image at the shown corner
  } cases[] = {
      // 8 x 16 about the hot spot: x 36..43, y 22..37.
      {"rotated 90", 90.0f, 1.0f, {{40, 23}, {40, 36}, {37, 30}, {42, 30}}, {{33, 30}, {46, 30}, {47, 26}, {45, 23}}},
      // 32 x 8, hot spot at 16: x 24..55, y 26..33.
      {"scaled x2", 0.0f, 2.0f, {{25, 30}, {54, 30}, {40, 27}, {50, 33}}, {{40, 24}, {40, 35}, {57, 30}, {22, 30}}},
      // 32 x 8 turned: 8 x 32, x 36..43, y 14..45.
      {"scaled x2 and rotated 90",
       90.0f,
       2.0f,
       {{40, 15}, {40, 44}, {37, 20}, {42, 40}},
       {{33, 30}, {46, 30}, {44, 15}, {35, 44}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface().Fill(0);
    tools::TransitionSpec spec;
    spec.identifier = 0;
    spec.duration = 300;
    spec.library = L"qvxfade_log";
    const std::vector<std::uint8_t> record = tools::EncodeTransition(tools::StringWidth::Narrow, spec);
    FreeBlock(properties);
    ASSERT_TRUE(AllocateBlock(kRecordAt + record.size(), properties));
    std::copy(record.begin(), record.end(), properties + kRecordAt);
    player::Store<std::uint32_t>(properties + kPropertyFadeIn, 0);
    player::Store<std::uint32_t>(properties + kPropertyFadeOut, kRecordAt);
    ObjectHeader* object = MakeObject(0, kObjectHasAnimations);
    object->properties = reinterpret_cast<ObjectProperties*>(properties);
    header->state->activityRect = {-1000, -1000, 1000, 1000};
    MotionOf(object)->image = image;

    ASSERT_EQ(player::CreateObjectDisplay(object), 0);
    ASSERT_FALSE(object->state & kStateAppearing) << "no fade-in: the object shows at once";
    MotionOf(object)->angle = c.angle;
    MotionOf(object)->scaleX = c.scaleX;
    object->display(object);
    LibraryPass();
    // The sprite as shown before the transition.
    for (const Point& p : c.inside) EXPECT_EQ(Pixel(p.x, p.y), kImage) << p.x << "," << p.y;
    for (const Point& p : c.outside) EXPECT_EQ(Pixel(p.x, p.y), 0u) << p.x << "," << p.y;
    log.Take();

    ASSERT_NE(player::CreateTransitionSprite(object, player::kDisappearTransition), nullptr);
    ASSERT_TRUE(object->state & kStateDisappearing);
    LibraryPass();
    // Disappear (2) to the background (8).
    EXPECT_EQ(Matching(log.Take(), "fade 9"), Lines{"fade 9 10"});
    const COLORREF blend = Pixel(c.inside[0].x, c.inside[0].y);
    EXPECT_TRUE(Between(blend, kImage, 0)) << std::hex << blend;
    for (const Point& p : c.inside) EXPECT_EQ(Pixel(p.x, p.y), blend) << p.x << "," << p.y;
    for (const Point& p : c.outside) EXPECT_EQ(Pixel(p.x, p.y), 0u) << p.x << "," << p.y;
    FreeObjects();
    log.Take();
  }
  DeleteImage(app, image);
  header->mediaApp = nullptr;
}

}  // namespace
}  // namespace qvx::test
