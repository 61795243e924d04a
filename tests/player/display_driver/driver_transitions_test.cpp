// Transitions on a display driver: the frame fade and an object's
// transition surfaces are the driver's render targets, and the fade is
// drawn inside the frame's drawing bracket. Through the logging cross-fade
// (three 100 ms steps; it never draws directly).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "appdata/frame_chunks.h"
#include "objects/display_flags.h"
#include "objects/extension_slots.h"
#include "objects/object_transitions.h"
#include "player/display_driver/driver_frame_fixture.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"
#include "runner/data/unaligned.h"
#include "runner/cycle/frame_transitions.h"
#include "runner/transitions/transition_instances.h"
#include "runner/transitions/transition_libraries.h"
#include "shell/program_options.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

constexpr COLORREF kFadeColour = RGB(0x20, 0xC0, 0x40);

class DriverTransitionTest : public test::DriverFrameFixture {
 protected:
  void SetUp() override {
    test::DriverFrameFixture::SetUp();
    Options().extensionFolder = ProgramFolder() + L"\\..\\transitions";
  }
  void TearDown() override {
    DiscardFrameTransition(frame);
    FreeTransitionLibraries();
    test::DriverFrameFixture::TearDown();
  }

  std::vector<std::uint8_t> Record(std::optional<COLORREF> colour) {
    tools::TransitionSpec spec;
    spec.identifier = 0;
    spec.duration = 300;
    spec.library = L"qvxfade_log";
    spec.colour = colour;
    return tools::EncodeTransition(tools::StringWidth::Narrow, spec);
  }
};

COLORREF PixelOf(cSurfaceHandle& surface, std::int32_t x, std::int32_t y) {
  COLORREF32 colour = 0;
  surface.GetPixel(x, y, &colour);
  return colour & 0xFFFFFF;
}

// The two pictures of a frame fade are render targets of the driver; the
// picture on screen is drawn into one in a drawing pass of its own, the
// fade-out's colour filled into its end, and the start shown. Each step
// draws inside the frame's drawing bracket.
TEST_F(DriverTransitionTest, AFrameFadeOutDrawsThroughTheDriversRenderTargets) {
  std::vector<std::uint8_t> record = Record(kFadeColour);
  frame.fadeOut = record.data();
  ASSERT_TRUE(StartFrameTransition(application, true, nullptr));
  frame.fadeOut = nullptr;
  ASSERT_NE(frame.transitionSource, nullptr);
  ASSERT_NE(frame.transitionDestination, nullptr);
  EXPECT_EQ(frame.transitionSource->GetType(), kTypeDriverRender);
  EXPECT_EQ(frame.transitionDestination->GetType(), kTypeDriverRender);
  EXPECT_EQ(PixelOf(*frame.transitionDestination, 160, 120), kFadeColour);
  EXPECT_EQ(test::TakeDriverLog(),
            (Lines{
                "begin render 320x240 clear 1 colour 00000000",
                "blit screen 320x240 (0, 0, 320, 240) to render 320x240 at (0, 0) mode 0 ink 0 flags 0",
                "end render 320x240",
                "fill render 320x240 (0, 0, 320, 240) colour 40C020",
                "blit render 320x240 (0, 0, 320, 240) to screen 320x240 at (0, 0) mode 0 ink 0 flags 2",
            }));

  ASSERT_TRUE(StepFrameTransition(application));
  const Lines step = test::TakeDriverLog();
  ASSERT_EQ(step.size(), 4u);
  EXPECT_EQ(step[0].rfind("begin screen 320x240 ", 0), 0u) << step[0];
  // The cross-fade: its start opaque, its end blended over it.
  EXPECT_EQ(step[1], "blit render 320x240 (0, 0, 320, 240) to screen 320x240 at (0, 0) mode 0 ink 0 flags 0");
  EXPECT_EQ(step[2], "blit render 320x240 (0, 0, 320, 240) to screen 320x240 at (0, 0) mode 0 ink 1 flags 0");
  EXPECT_EQ(step[3], "end screen 320x240");
}

// A fade-in with a colour starts from it: the on-screen picture goes into
// its end in a drawing pass, and its start, filled, is shown.
TEST_F(DriverTransitionTest, AFrameFadeInStartsFromItsColourOnTheDriver) {
  std::vector<std::uint8_t> record = Record(kFadeColour);
  frame.fadeIn = record.data();
  ASSERT_TRUE(StartFrameTransition(application, false, nullptr));
  frame.fadeIn = nullptr;
  ASSERT_NE(frame.transitionSource, nullptr);
  EXPECT_EQ(frame.transitionSource->GetType(), kTypeDriverRender);
  EXPECT_EQ(frame.transitionDestination->GetType(), kTypeDriverRender);
  EXPECT_EQ(PixelOf(*frame.transitionSource, 160, 120), kFadeColour);
  EXPECT_EQ(test::TakeDriverLog(),
            (Lines{
                "begin render 320x240 clear 1 colour 00000000",
                "blit screen 320x240 (0, 0, 320, 240) to render 320x240 at (0, 0) mode 0 ink 0 flags 0",
                "end render 320x240",
                "fill render 320x240 (0, 0, 320, 240) colour 40C020",
                "blit render 320x240 (0, 0, 320, 240) to screen 320x240 at (0, 0) mode 0 ink 0 flags 2",
            }));
}

// An object's transition on the driver: its work, start and end surfaces
// are render targets of the image's size, with no background store; each
// is prepared in an empty drawing pass (the work surface cleared, the
// image copied after one), the state that is not the image cleared by an
// empty pass without a colour or filled with it.
TEST_F(DriverTransitionTest, AnObjectsTransitionSurfacesAreTheDriversRenderTargets) {
  cSurfaceHandle* prototype = nullptr;
  ASSERT_TRUE(GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn));
  cSurfaceHandle* image = NewSurface(16, 8, prototype);
  ASSERT_NE(image, nullptr);
  image->Fill(RGB(0xC0, 0x20, 0x20));
  const std::string pass = "begin render 16x8 clear 1 colour 00000000";
  const std::string passEnd = "end render 16x8";
  const std::string copy = "blit memory 16x8 (0, 0, 16, 8) to render 16x8 at (0, 0) mode 0 ink 0 flags 2";
  const std::string fill = "fill render 16x8 (0, 0, 16, 8) colour 40C020";
  struct Case {
    const char* name;
    std::uint16_t mode;
    bool colour;
    Lines log;
  } cases[] = {
      // The work surface cleared; the image into the end; the start cleared.
      {"appear", kTransitionAppears, false, {pass, passEnd, pass, passEnd, copy, pass, passEnd}},
      // The work surface cleared; the image into the start and the work
      // surface; the end cleared.
      {"disappear",
       kTransitionDisappears,
       false,
       {pass, passEnd, pass, passEnd, copy, pass, passEnd, copy, pass, passEnd}},
      {"appear from a colour", kTransitionAppears, true, {pass, passEnd, pass, passEnd, copy, fill}},
      {"disappear to a colour",
       kTransitionDisappears,
       true,
       {pass, passEnd, pass, passEnd, copy, pass, passEnd, copy, fill}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> record = c.colour ? Record(kFadeColour) : Record(std::nullopt);
    TransitionInstance* instance = CreateTransitionInstance(record.data(), *image, c.mode, false);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(test::TakeDriverLog(), c.log);
    EXPECT_FALSE(instance->drawsDirectly);
    EXPECT_EQ(instance->background, nullptr);
    for (cSurfaceHandle* made : {instance->work, instance->start, instance->end}) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->GetType(), kTypeDriverRender);
      EXPECT_EQ(made->GetWidth(), 16);
      EXPECT_EQ(made->GetHeight(), 8);
    }
    const bool appears = c.mode == kTransitionAppears;
    EXPECT_EQ(appears ? instance->startIsBackground : instance->endIsBackground, !c.colour);
    if (c.colour) {
      EXPECT_EQ(PixelOf(appears ? *instance->start : *instance->end, 3, 3), kFadeColour);
    }
    FreeTransitionInstance(instance);
  }
  DeleteSurface(image);
}

// Kept in static storage: a failed check leaves the application pointing
// at them until the fixture goes.
cSurfaceHandle* g_objectImage = nullptr;
ExtensionSlot g_slot{};
ExtensionRunRoutines g_routines{};
cSurfaceHandle* QVX_STDCALL ImageOf(ObjectHeader*) { return g_objectImage; }

// An extension object disappearing on the driver, stepped through its
// sprite codes: nothing of the window is saved, restored or copied into
// the background state; a step draws into the work surface inside its own
// drawing pass, which then goes onto the window at the object's place.
TEST_F(DriverTransitionTest, AnObjectsStepDrawsThroughTheWorkSurfaceAndNeverReadsTheWindow) {
  cSurfaceHandle* prototype = nullptr;
  ASSERT_TRUE(GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn));
  g_objectImage = NewSurface(16, 8, prototype);
  ASSERT_NE(g_objectImage, nullptr);
  g_objectImage->Fill(RGB(0xC0, 0x20, 0x20));
  g_slot.module = GetModuleHandleW(nullptr);
  g_routines.getRunObjectSurface = ImageOf;
  application.extensionCount = 1;
  application.extensions = &g_slot;
  application.extensionRoutines = &g_routines;

  constexpr std::size_t kRecordAt = 64;
  const std::vector<std::uint8_t> record = Record(std::nullopt);
  std::uint8_t* properties = nullptr;
  ASSERT_TRUE(AllocateBlock(kRecordAt + record.size(), properties));
  std::copy(record.begin(), record.end(), properties + kRecordAt);
  Store<std::uint32_t>(properties + kPropertyFadeOut, kRecordAt);
  const std::size_t spriteAt = sizeof(ObjectHeader) + sizeof(ObjectMotion);
  ObjectHeader* object = nullptr;
  ASSERT_TRUE(AllocateBlock(spriteAt + sizeof(ObjectSprite), object));
  object->runHeader = header;
  object->self = object;
  object->kind = 32;
  object->flags = kObjectHasSprite;
  object->properties = reinterpret_cast<ObjectProperties*>(properties);
  object->displayLeft = 40;
  object->displayTop = 30;
  object->displayRight = 56;
  object->displayBottom = 38;
  MotionOf(object)->spriteOffset = static_cast<std::int32_t>(spriteAt);
  MotionOf(object)->scaleX = MotionOf(object)->scaleY = 1.0f;
  object->state |= kStateDisappearing;

  ASSERT_TRUE(StartObjectTransition(*object, kDisappearTransition));
  ASSERT_NE(MotionOf(object)->disappearTransition, nullptr);
  test::TakeDriverLog();
  EXPECT_EQ(StepObjectTransition(*object, kOwnerSave, 0), 0u);
  EXPECT_EQ(StepObjectTransition(*object, kOwnerRestore, 0), 0u);
  EXPECT_EQ(test::TakeDriverLog(), Lines{}) << "no background store on the driver";
  EXPECT_EQ(StepObjectTransition(*object, kOwnerDraw, 0), 0u);
  EXPECT_EQ(test::TakeDriverLog(),
            (Lines{
                "begin render 16x8 clear 0 colour 00000000",
                // The cross-fade: the image opaque, the cleared end over it.
                "blit render 16x8 (0, 0, 16, 8) to render 16x8 at (0, 0) mode 0 ink 0 flags 0",
                "blit render 16x8 (0, 0, 16, 8) to render 16x8 at (0, 0) mode 0 ink 1 flags 0",
                "end render 16x8",
                "blit render 16x8 (0, 0, 16, 8) to screen 320x240 at (40, 30) mode 0 ink 0 flags 0",
            }));
  EXPECT_EQ(StepObjectTransition(*object, kOwnerDeleted, 0), 1u);
  EXPECT_EQ(MotionOf(object)->disappearTransition, nullptr);

  FreeBlock(object);
  FreeBlock(properties);
  application.extensionCount = 0;
  application.extensions = nullptr;
  application.extensionRoutines = nullptr;
  DeleteSurface(g_objectImage);
}

}  // namespace
}  // namespace qvx::player
