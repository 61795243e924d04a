/*
 * Checks what happens to an active object definition when a colour is replaced in its images or a
 * file is loaded into one of its animation frames. A test puts images into the bank, builds the
 * definition from their numbers, starts the run and only then creates instances and sets the
 * images they show. After the replacement it reads the definition's frames back and compares them
 * with the instances, the bank's references, the record of replaced images and the definition's
 * reload flag. The refused and failing cases check that these all stay as they were.
 */
#include <gtest/gtest.h>

#include "appdata/definition_chunks.h"
#include "objects/animations/animation_block.h"
#include "objects/images/image_replacement.h"
#include "player/objects/images/image_fixture.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"

namespace qvx::player {
namespace {

constexpr COLORREF kRed = RGB(0xE0, 0x10, 0x10);
constexpr COLORREF kBlue = RGB(0x10, 0x10, 0xE0);
// No bank image is made with green, so a green pixel can only come from a replacement or a loaded
// file.
constexpr COLORREF kGreen = RGB(0x10, 0xE0, 0x10);

// Images of one active object definition (handle 1, animations only) and
// its instances.
class DefinitionImagesTest : public test::ImageFixture {
 protected:
  // The nesting is animations, then directions, then frames: {{{a, b}}} is one animation with one
  // direction that shows a and then b.
  ObjectDefinition& Active(const std::vector<std::vector<std::vector<std::uint16_t>>>& animations) {
    return ActiveWithBlock(tools::EncodeAnimations(animations));
  }
  // Takes a block that is already encoded, for tests that need gaps the plain nested list is not
  // used for, such as an absent animation. The handle 1 set here is the one Instance creates from.
  ObjectDefinition& ActiveWithBlock(std::vector<std::uint8_t> animations) {
    test::DefinitionSpec spec;
    spec.handle = 1;
    spec.kind = kKindActive;
    spec.objectFlags = kObjectHasAnimations;
    spec.animations = std::move(animations);
    return AddDefinition(spec);
  }
  // Needs a started run. The first instance made is object 0, which the tests rely on when they
  // pass Object(0). EXPECT is used because ASSERT returns without a value and cannot stand in a
  // function that returns a reference.
  ObjectMotion& Instance() {
    const std::int32_t number = Create(1);
    EXPECT_GE(number, 0);
    return *MotionOf(Object(number));
  }
  // The image of a frame as the definition names it; -1 when it has none.
  static std::int32_t FrameImage(const ObjectDefinition& definition, std::int32_t animation, std::int32_t direction,
                                 std::int32_t frame) {
    // Each step is taken only if the one before it found something, since an offset of 0 means
    // absent. A direction entry of 0 or below counts as having no images.
    const AnimationBlock block(definition.properties);
    const std::int32_t at = block.AnimationAt(animation);
    const std::int16_t entry = at ? block.DirectionEntry(at, direction) : 0;
    const std::int32_t record = entry > 0 ? block.RecordAt(at, entry) : 0;
    // The cast keeps image numbers in 0 to 65535, so a high number cannot turn negative and be
    // taken for the -1 that means no image. The frame is checked only against the upper end, so
    // callers must not pass a negative one.
    return record && frame < block.FramesIn(record) ? static_cast<std::uint16_t>(block.Image(record, frame)) : -1;
  }
};

TEST_F(DefinitionImagesTest, EveryImageOfTheDefinitionAndItsInstancesGetsTheColourReplaced) {
  // The image is 4 by 3 and red, with the second colour at pixel (1, 0) and the hot spot at (2,
  // 1). Image b has the two colours the other way round.
  const std::uint16_t a = BankImage(4, 3, kRed, kBlue, {2, 1});
  const std::uint16_t b = BankImage(5, 2, kBlue, kRed);
  ObjectDefinition& definition = Active({{{a, b}}});
  StartRun();
  ObjectMotion& first = Instance();
  ObjectMotion& second = Instance();
  first.image = a;
  first.previousImage = a;
  // The second instance holds two different images, so its current and previous numbers have to be
  // translated separately: b to the new b and a to the new a.
  second.image = b;
  second.previousImage = a;

  // Object 0 only leads to the definition; the second instance is not named, yet must change as
  // well.
  ReplaceDefinitionColor(*Object(0), kRed, kGreen);

  const std::int32_t newA = FrameImage(definition, 0, 0, 0);
  const std::int32_t newB = FrameImage(definition, 0, 0, 1);
  // Rules out the -1 of a missing frame before the numbers are cast to 16 bits and used to look up
  // pixels.
  ASSERT_GT(newA, 0);
  ASSERT_GT(newB, 0);
  EXPECT_NE(newA, a);
  EXPECT_NE(newB, b);
  EXPECT_NE(newA, newB);
  // In the new a, red at (0, 0) has become green while the blue at (1, 0) stays. In the new b it
  // is the reverse: blue stays at (0, 0) and (1, 0) is now green.
  EXPECT_EQ(Pixel(newA, 0, 0), kGreen);
  EXPECT_EQ(Pixel(newA, 1, 0), kBlue);
  EXPECT_EQ(Pixel(newA, 3, 2), kGreen);
  EXPECT_EQ(Pixel(newB, 0, 0), kBlue);
  EXPECT_EQ(Pixel(newB, 1, 0), kGreen);
  EXPECT_EQ(Info(newA).width, 4);
  EXPECT_EQ(Info(newA).height, 3);
  // The copy has to take over the hot spot too, or instances would jump when their image changes.
  EXPECT_EQ(Info(newA).hotSpotX, 2);
  EXPECT_EQ(Info(newA).hotSpotY, 1);
  EXPECT_EQ(Info(newB).width, 5);
  // The definition held the only references of the old images.
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_EQ(first.image, newA);
  EXPECT_EQ(first.previousImage, newA);
  EXPECT_EQ(second.image, newB);
  EXPECT_EQ(second.previousImage, newA);
  EXPECT_TRUE(Recorded(static_cast<std::uint16_t>(newA)));
  EXPECT_TRUE(Recorded(static_cast<std::uint16_t>(newB)));
  EXPECT_TRUE(definition.runFlags & kDefinitionReload);
}

TEST_F(DefinitionImagesTest, AColourThatDoesNotOccurStillSwitchesToNewImages) {
  const std::uint16_t a = BankImage(4, 4, kRed, kBlue);
  ObjectDefinition& definition = Active({{{a}}});
  StartRun();
  ObjectMotion& instance = Instance();
  instance.image = a;

  // The image has no pixel of this colour, so the copy looks the same but still gets a new number,
  // and the old image is released.
  ReplaceDefinitionColor(*Object(0), RGB(1, 2, 3), kGreen);

  const std::int32_t now = FrameImage(definition, 0, 0, 0);
  ASSERT_GT(now, 0);
  EXPECT_NE(now, a);
  EXPECT_FALSE(Exists(a));
  EXPECT_EQ(Pixel(now, 0, 0), kRed);
  EXPECT_EQ(Pixel(now, 1, 0), kBlue);
  EXPECT_EQ(instance.image, now);
  EXPECT_TRUE(Recorded(static_cast<std::uint16_t>(now)));
}

TEST_F(DefinitionImagesTest, AnImageThatCannotBeCopiedKeepsItsNumberWhileTheOthersChange) {
  const std::uint16_t a = BankImage(4, 4, kRed);
  // The definition names an image the bank does not hold, so copying it must fail without stopping
  // the work on the frame before it.
  constexpr std::uint16_t kNoSuchImage = 77;
  ASSERT_FALSE(Exists(kNoSuchImage));
  ObjectDefinition& definition = Active({{{a, kNoSuchImage}}});
  StartRun();
  ObjectMotion& instance = Instance();
  instance.image = a;
  // The definition has no frame with this number, so there is nothing to translate it to and it
  // has to survive unchanged.
  instance.previousImage = 999;

  ReplaceDefinitionColor(*Object(0), kRed, kGreen);

  EXPECT_NE(FrameImage(definition, 0, 0, 0), a);
  EXPECT_EQ(FrameImage(definition, 0, 0, 1), kNoSuchImage);
  EXPECT_EQ(instance.image, FrameImage(definition, 0, 0, 0));
  EXPECT_EQ(instance.previousImage, 999);
  // Only images that were really made are noted; the number that was kept is not.
  EXPECT_FALSE(Recorded(kNoSuchImage));
}

TEST_F(DefinitionImagesTest, ADefinitionWithoutItsResourcesIsLeftAlone) {
  const std::uint16_t a = BankImage(4, 4, kRed);
  ObjectDefinition& definition = Active({{{a}}});
  StartRun();
  Instance().image = a;
  // With this flag cleared, the replacement must return before touching anything: no copy, no note
  // and no reload.
  definition.runFlags &= ~kDefinitionConverted;

  ReplaceDefinitionColor(*Object(0), kRed, kGreen);

  EXPECT_EQ(FrameImage(definition, 0, 0, 0), a);
  // Still the single reference held by the definition, so none was taken or given back on the way.
  EXPECT_EQ(References(a), 1u);
  EXPECT_EQ(Pixel(a, 0, 0), kRed);
  EXPECT_EQ(application.replacedImageCount, 0u);
  EXPECT_FALSE(definition.runFlags & kDefinitionReload);
}

// The images of a first replacement are the definition's own, noted as
// replaced: a second one releases them and takes back their notes.
TEST_F(DefinitionImagesTest, ImagesReplacedTwiceLeaveOnlyTheLastOnesNoted) {
  const std::uint16_t a = BankImage(4, 4, kRed);
  ObjectDefinition& definition = Active({{{a}}});
  StartRun();
  Instance().image = a;

  ReplaceDefinitionColor(*Object(0), kRed, kGreen);
  const auto once = static_cast<std::uint16_t>(FrameImage(definition, 0, 0, 0));
  // Green exists only in the result of the first call, so this finds something to replace only if
  // it works on the definition's current images, not on the original red one.
  ReplaceDefinitionColor(*Object(0), kGreen, kBlue);
  const auto twice = static_cast<std::uint16_t>(FrameImage(definition, 0, 0, 0));

  EXPECT_NE(twice, once);
  // The definition held the only reference to the first copy, so switching to the second one frees
  // it.
  EXPECT_FALSE(Exists(once));
  EXPECT_FALSE(Recorded(once));
  EXPECT_TRUE(Recorded(twice));
  EXPECT_EQ(Pixel(twice, 2, 2), kBlue);
  EXPECT_EQ(MotionOf(Object(0))->image, twice);
}

TEST_F(DefinitionImagesTest, AFileLoadedIntoAnAnimationFrameReplacesItsImageForTheInstancesShowingIt) {
  const std::uint16_t a = BankImage(4, 4, kRed);
  const std::uint16_t b = BankImage(4, 4, kBlue);
  ObjectDefinition& definition = Active({{{a, b}}});
  StartRun();
  ObjectMotion& showing = Instance();
  ObjectMotion& other = Instance();
  showing.image = b;
  showing.previousImage = b;
  other.image = a;
  other.previousImage = a;
  const std::wstring file = WriteFile(L"frame.qvt", ImageFile(31, 9, kGreen));

  // The three numbers are animation, direction and frame, here the second frame, which shows b.
  // Then come the hot spot's x and y and the action point's x and y, given as places within the
  // image, which can be worked out only once the file's size is known.
  const AnimationImageReplacement replacement{file.c_str(), 0, 0, 1, kImageCentre, kImageFarEdge, kImageFarEdge,
                                              kImageCentre, kCornerColour};
  ReplaceAnimationImage(*Object(0), replacement);

  const std::int32_t now = FrameImage(definition, 0, 0, 1);
  ASSERT_GT(now, 0);
  EXPECT_NE(now, b);
  EXPECT_EQ(FrameImage(definition, 0, 0, 0), a);
  EXPECT_EQ(Info(now).width, 31);
  // For the 31 by 9 picture the centre is 31 / 2 = 15 across and 9 / 2 = 4 down, and the far edges
  // are 30 and 8, one less than the size. That gives the hot spot (15, 8) and the action point
  // (30, 4).
  EXPECT_EQ(Info(now).hotSpotX, 15);
  EXPECT_EQ(Info(now).hotSpotY, 8);
  EXPECT_EQ(Info(now).actionPointX, 30);
  EXPECT_EQ(Info(now).actionPointY, 4);
  EXPECT_EQ(Pixel(now, 30, 8), kGreen);
  EXPECT_FALSE(Exists(b));
  // The frame that was not replaced keeps its image with just the one reference, unlike a colour
  // replacement, which renews every frame it can.
  EXPECT_EQ(References(a), 1u);
  EXPECT_EQ(showing.image, now);
  EXPECT_EQ(showing.previousImage, now);
  EXPECT_EQ(other.image, a);
  EXPECT_EQ(other.previousImage, a);
  EXPECT_TRUE(Recorded(static_cast<std::uint16_t>(now)));
  EXPECT_TRUE(definition.runFlags & kDefinitionReload);
}

TEST_F(DefinitionImagesTest, AFrameThatIsNotThereIsRefusedBeforeTheFileIsOpened) {
  const std::uint16_t a = BankImage(4, 4, kRed);
  const std::uint16_t b = BankImage(4, 4, kBlue);
  // Animation 0 has direction 0 only, animation 1 is absent.
  ObjectDefinition& definition = ActiveWithBlock(tools::EncodeAnimationBlock({{{{a, b}}}, {}, {{{b}}}}));
  StartRun();
  ObjectMotion& instance = Instance();
  instance.image = a;
  const std::wstring file = WriteFile(L"frame.qvt", ImageFile(4, 4, kGreen));

  // Besides the numbers below 0, the cases take the first value past each end: direction 32, frame
  // 2 of 2 and animation 3 of 3. The last two are in range but lead to no images.
  struct Case {
    const char* name;
    std::int32_t animation, direction, frame;
  } cases[] = {
      {"direction 32", 0, 32, 0},  {"direction -1", 0, -1, 0}, {"frame -1", 0, 0, -1},
      {"frame 2 of 2", 0, 0, 2},   {"animation -1", -1, 0, 0}, {"animation 3 of 3", 3, 0, 0},
      {"absent animation", 1, 0, 0}, {"direction without images", 0, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AnimationImageReplacement replacement{file.c_str(), c.animation, c.direction, c.frame, 0, 0, 0, 0,
                                                kCornerColour};
    ReplaceAnimationImage(*Object(0), replacement);
    // The host was never asked for the file, so the frame is checked first. As nothing may change,
    // the cases share one definition with no reset between them.
    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(FrameImage(definition, 0, 0, 0), a);
    EXPECT_EQ(FrameImage(definition, 0, 0, 1), b);
    EXPECT_EQ(FrameImage(definition, 2, 0, 0), b);
    EXPECT_EQ(instance.image, a);
    EXPECT_FALSE(definition.runFlags & kDefinitionReload);
  }
  // The cast gives the list one element type; a bare nullptr beside a string literal would not
  // compile. Frame 0 does exist, so only the name can be the reason for refusing.
  for (const wchar_t* name : {static_cast<const wchar_t*>(nullptr), L""}) {
    ReplaceAnimationImage(*Object(0), AnimationImageReplacement{name, 0, 0, 0, 0, 0, 0, 0, kCornerColour});
  }
  EXPECT_TRUE(host.asked.empty());
  EXPECT_EQ(application.replacedImageCount, 0u);
}

TEST_F(DefinitionImagesTest, AFileThatCannotBeReadLeavesTheFrameAndTheDefinitionAlone) {
  const std::uint16_t a = BankImage(4, 4, kRed);
  ObjectDefinition& definition = Active({{{a}}});
  StartRun();
  Instance().image = a;
  // A path in the test's folder to which nothing was written.
  const std::wstring missing = folder.File(L"missing.qvt");

  ReplaceAnimationImage(*Object(0), AnimationImageReplacement{missing.c_str(), 0, 0, 0, 0, 0, 0, 0, kCornerColour});

  // Here the frame is valid, so the file is asked for once, and the failure comes only after that.
  // The old image must therefore not be released before the new one has been read.
  EXPECT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(FrameImage(definition, 0, 0, 0), a);
  EXPECT_EQ(References(a), 1u);
  EXPECT_EQ(MotionOf(Object(0))->image, a);
  EXPECT_FALSE(definition.runFlags & kDefinitionReload);
}

}  // namespace
}  // namespace qvx::player

namespace qvx::player {
namespace {

// An instance shown by a library sprite is moved where it stands on the
// window (its place less the display origin) with its new image.
TEST_F(DefinitionImagesTest, AnInstancesSpriteShowsTheNewImageWhereTheInstanceStands) {
  MakeFramePlayWindow(320, 240);
  // The pool has to be set up on the play window before a sprite can be added to it.
  ControlPlayWindow(application.framePlayWindow, kControlNewSpritePool, 0, 16);
  const std::uint16_t a = BankImage(4, 4, kRed);
  ObjectDefinition& definition = Active({{{a}}});
  RunHeader& header = StartRun();
  ObjectMotion& instance = Instance();
  ObjectHeader& object = *Object(0);
  // The expected place on the window is 50 - 10 = 40 across and 40 - 5 = 35 down. Neither number
  // is handed to AddSprite, so both must come from the replacement.
  object.x = 50;
  object.y = 40;
  header.displayOriginX = 10;
  header.displayOriginY = 5;
  instance.image = a;
  instance.sprite = AddSprite(application.framePlayWindow, 0, 0, a, 1, 0, 0, 0, 0);
  ASSERT_NE(instance.sprite, nullptr);

  ReplaceDefinitionColor(object, kRed, kGreen);

  const std::int32_t now = FrameImage(definition, 0, 0, 0);
  EXPECT_NE(now, a);
  // The new image and place are checked in the sprite's pending values, as the test does not draw
  // the window.
  EXPECT_EQ(instance.sprite->pendingImage, now);
  EXPECT_EQ(instance.sprite->pending.x, 40);
  EXPECT_EQ(instance.sprite->pending.y, 35);
  DeleteSprite(application.framePlayWindow, instance.sprite);
  // The sprite is gone, so the instance must not keep pointing at it when the fixture is taken
  // down.
  instance.sprite = nullptr;
}

}  // namespace
}  // namespace qvx::player
