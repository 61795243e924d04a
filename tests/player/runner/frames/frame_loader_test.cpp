/*
 * Loads frames the tests have written themselves and checks what reaches the frame record, the run
 * state shared with a parent application, the layers' sprites and effects, and the window title.
 * Tests fill spec and frame, and LoadFirstFrame writes, opens and loads them in one step;
 * OpenWithFrame and LoadFrame are called separately where something has to be set or cleared in
 * between. A loaded frame is its application's current one until FreeFrame, and the fixture frees
 * those still current at the end. Display mode, screen size and options are global, so they have
 * to be set before the call that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "player/runner/frames/frame_fixture.h"
#include "qvx/memory.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"
#include "runner/frames/frame_events.h"
#include "runner/frames/transition_records.h"
#include "runner/state/global_values.h"
#include "runner/state/run_state.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using tools::StringWidth;

// Null has to be caught, because building a std::wstring from a null pointer is undefined. An
// absent name then shows up as a readable mismatch.
std::wstring Wide(const wchar_t* text) { return text ? text : L"(null)"; }

// Every sub-chunk of a frame arrives in the record, in both string widths
// and every body form of the keyed chunks.
TEST_F(FrameTest, ReadsEverySubChunk) {
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    for (std::uint16_t form : tools::kBodyForms) {
      SCOPED_TRACE(testing::Message() << "wide " << (width == StringWidth::Wide) << " form " << form);
      spec.width = width;
      spec.keyedForm = form;
      WriteEverySubChunk();
      FrameRecord* loaded = LoadFirstFrame();
      ASSERT_NE(loaded, nullptr) << testing::PrintToString(platform.messageBoxes);
      ApplicationRecord& application = *CurrentApplication();
      EXPECT_EQ(application.currentFrame, loaded);
      EXPECT_EQ(Globals().frame, loaded);

      EXPECT_EQ(loaded->width, 800);
      EXPECT_EQ(loaded->height, 600);
      EXPECT_EQ(loaded->backgroundColour, RGB(1, 2, 3));
      EXPECT_EQ(Wide(loaded->name), L"Hall");
      EXPECT_EQ(Wide(loaded->text), L"Some text");
      ASSERT_NE(loaded->palette, nullptr);
      EXPECT_EQ(loaded->palette->entries[100].peRed, 100);
      EXPECT_EQ(loaded->palette->entries[100].peFlags, PC_NOCOLLAPSE);
      EXPECT_EQ(loaded->virtualRect.right, 1600);
      EXPECT_EQ(loaded->displayWidth, 640) << "the window is smaller than the frame";
      EXPECT_EQ(loaded->displayHeight, 480);

      ASSERT_EQ(loaded->instanceCount, 2);
      EXPECT_EQ(loaded->instances[0].number, 7);
      EXPECT_EQ(loaded->instances[1].definitionHandle, 11);
      // The fixture places an instance at number * 10 and number * 20, so number 3 gives 30 and
      // 60.
      EXPECT_EQ(loaded->instances[1].x, 30);
      EXPECT_EQ(loaded->instances[1].y, 60);
      EXPECT_EQ(loaded->instances[1].layer, 1);
      EXPECT_EQ(loaded->instances[0].kind, kKindActive);
      // The map is indexed by instance number and holds the position in the instances array, so
      // its size is the highest number plus one, 7 + 1 = 8. Number 7 is at position 0 and number 3
      // at position 1; number 5, which no instance has, gives kNoFrameInstance.
      ASSERT_EQ(loaded->instanceMapSize, 8u);
      EXPECT_EQ(loaded->instanceMap[7], 0);
      EXPECT_EQ(loaded->instanceMap[3], 1);
      EXPECT_EQ(loaded->instanceMap[5], kNoFrameInstance);

      ASSERT_EQ(loaded->layerCount, 2);
      EXPECT_EQ(Wide(loaded->layers[1].name), L"Front");
      EXPECT_EQ(loaded->layers[0].stored.flags, 0x11u);
      EXPECT_EQ(loaded->layers[0].stored.coefficientX, 0.5f);
      EXPECT_EQ(loaded->layers[1].saved.firstBackdrop, 1u);

      ASSERT_NE(loaded->fadeIn, nullptr);
      ASSERT_NE(loaded->fadeOut, nullptr);
      std::uint32_t fadeFlags;
      std::memcpy(&fadeFlags, loaded->fadeOut + kTransitionFlagsAt, 4);
      // The name keeps the width it was written in, and the flag tells a later reader which one
      // that is.
      EXPECT_EQ(fadeFlags, kTransitionHasColour | (width == StringWidth::Wide ? kTransitionWideName : 0));

      EXPECT_EQ(loaded->maximumObjects, 450);
      EXPECT_EQ(loaded->objectInfoCount, 12);
      EXPECT_EQ(loaded->players, 2);
      ASSERT_EQ(loaded->qualifierCount, 2);
      EXPECT_EQ(loaded->qualifiers[1].qualifier, 0x8003);
      EXPECT_EQ(loaded->qualifiers[1].kind, 7);

      EXPECT_EQ(loaded->randomSeed, 77);
      EXPECT_EQ(loaded->movementTimeMultiplier, 3u);
      // Two effect records and one four-byte value, the 5 that belongs to the second effect.
      EXPECT_EQ(loaded->layerEffectsSize, 2 * sizeof(StoredLayerEffect) + 4);
      EXPECT_EQ(loaded->frameEffectSize, 8u);
      EXPECT_EQ(loaded->effectScales[2], 1.0f);

      SIZE size{};
      ASSERT_TRUE(FrameVirtualSize(application, size));
      // The answer is the display width of 640, although the virtual rectangle is 1600 wide. Once
      // FreeFrame has cleared the current frame, the same call reports failure.
      EXPECT_EQ(size.cx, 640);
      FreeFrame(application, loaded);
      EXPECT_EQ(application.currentFrame, nullptr);
      EXPECT_FALSE(FrameVirtualSize(application, size));
    }
  }
}

TEST_F(FrameTest, FrameWithoutOptionalChunksKeepsItsDefaults) {
  FrameRecord* loaded = LoadFirstFrame();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->randomSeed, kFrameSeedFromClock);
  EXPECT_EQ(loaded->movementTimeMultiplier, 0u);
  EXPECT_EQ(loaded->instanceCount, 0);
  // With no instances the walk is over at its first call, so a caller's loop needs no check of the
  // count.
  EXPECT_EQ(FirstFrameInstance(*loaded), nullptr);
  EXPECT_EQ(loaded->name, nullptr);
}

// A frame that takes the screen's size: its play area grows with it when
// it was the frame's own size or smaller than the screen.
TEST_F(FrameTest, ScreenSizedFramesAndTheirVirtualRectangle) {
  struct Case {
    RECT stored;
    RECT expected;
  };
  // Each axis is decided by itself. In the third case the right side, 2000, exceeds 1024 and
  // stays, while the bottom, 600, is the frame's own height and becomes 768. Left and top are kept
  // as stored, as the fourth case shows with 10 and 20.
  const Case cases[] = {
      {{0, 0, 800, 600}, {0, 0, 1024, 768}},      // the frame's own size
      {{0, 0, 500, 400}, {0, 0, 1024, 768}},      // smaller than the screen
      {{0, 0, 2000, 600}, {0, 0, 2000, 768}},     // wider than the screen: kept
      {{10, 20, 1500, 3000}, {10, 20, 1500, 3000}},
      {{0, 0, -1, -1}, {0, 0, 1024, 768}},        // unlimited sides are "smaller"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored.right << "x" << c.stored.bottom);
    frame.flags = kFrameTakesScreenSize;
    frame.virtualRect = c.stored;
    ApplicationRecord* application = OpenWithFrame();
    ASSERT_NE(application, nullptr);
    // Set between opening and loading, because the load reads the screen size to give the frame
    // its width and height.
    Program().screenWidth = 1024;
    Program().screenHeight = 768;
    FrameRecord* loaded = qvx::player::LoadFrame(*application, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 1024);
    EXPECT_EQ(loaded->height, 768);
    EXPECT_EQ(loaded->displayWidth, 1024);
    EXPECT_EQ(loaded->virtualRect.left, c.expected.left);
    EXPECT_EQ(loaded->virtualRect.top, c.expected.top);
    EXPECT_EQ(loaded->virtualRect.right, c.expected.right);
    EXPECT_EQ(loaded->virtualRect.bottom, c.expected.bottom);
    FreeFrame(*application, loaded);
  }
}

// A sub-application's frame with flag 0x1000 starts the run state it shares
// with its parent afresh, unless its descriptor keeps it; its 8-bit palette
// is remapped to the top-level frame's on an 8-bit display, and registered
// as a shared palette otherwise.
TEST_F(FrameTest, SubApplicationFramesResetSharingAndRelateTheirPalettes) {
  frame.palette = tools::RampPalette();
  ApplicationRecord* parent = OpenWithFrame();
  ASSERT_NE(parent, nullptr);
  // The parent needs its run state and a loaded frame before a child opens: the child shares the
  // one, and its palette is remapped to that of the other.
  InitApplicationRunState(*parent);
  ASSERT_NE(qvx::player::LoadFrame(*parent, 0), nullptr);
  struct Case {
    const char* what;
    std::uint32_t descriptorFlags;
    std::uint16_t display;
    bool stillShares;
    bool remapped;
  };
  const Case cases[] = {
      {"reset, 8-bit display", kShareLives | kShareScores, kMode8Bit, false, true},
      {"kept by the descriptor", kShareLives | kShareScores | kSubApplicationKeepsSharing, kMode32Bit, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Globals().displayModePrivate = c.display;
    tools::ApplicationSpec childSpec;
    childSpec.kind = 2;
    tools::FrameSpec childFrame;
    childFrame.flags = kFrameResetsSharedRunState;
    childFrame.palette = tools::RampPalette();
    // Reversing puts the child's colours at other indexes than the parent's, so the two palettes
    // really differ.
    std::reverse(childFrame.palette->begin(), childFrame.palette->end());
    childSpec.frames = {childFrame};
    // The file goes into files_ to outlive this statement, as the child is opened from its path
    // further down.
    files_.push_back(std::make_unique<test::TempFile>(tools::WriteApplication(childSpec).bytes()));
    SubApplicationDescriptor descriptor{c.descriptorFlags, 0, 0, 200, 100};
    ApplicationRecord* child =
        OpenApplication(files_.back()->path().c_str(), 0, parent, &descriptor, kChildStyle, 4);
    ASSERT_NE(child, nullptr);
    // Has to run before the load: here the child takes over the parent's tables, which the frame's
    // flag then replaces in the first case and the descriptor preserves in the second.
    InitApplicationRunState(*child);
    FrameRecord* loaded = qvx::player::LoadFrame(*child, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<bool>(child->sharesLives), c.stillShares);
    EXPECT_EQ(static_cast<bool>(child->sharesScores), c.stillShares);
    // The pointers are compared, not the numbers: equal means both applications use one table.
    EXPECT_EQ(child->lives == parent->lives, c.stillShares) << "the run state is made afresh";
    EXPECT_NE(child->lives, nullptr);
    // Both displays give the frame a subApplicationPalette; the remap table checked next comes
    // with the 8-bit one alone.
    ASSERT_NE(loaded->subApplicationPalette, nullptr);
    EXPECT_EQ(FrameBankViewOf(*loaded).paletteRemap != nullptr, c.remapped);
    FreeFrame(*child, loaded);
    CloseApplication(child);
    // The child is gone, so the parent is made the current application again before the next round
    // or the end of the test.
    SetCurrentApplication(parent);
  }
  Globals().displayModePrivate = 0;
}

// A sub-application that shares its parent's run state and reaches a frame
// with flag 0x1000 gets tables of its own; the parent's stay as they were,
// and each application frees only its own at its close.
TEST_F(FrameTest, ASharedRunStateResetLeavesTheParentsTablesAlone) {
  spec.globalValues = std::vector<tools::GlobalValue>{5, -7};
  spec.globalStrings = std::vector<std::wstring>{L"one", L"two"};
  ApplicationRecord* parent = OpenWithFrame();
  ASSERT_NE(parent, nullptr);
  InitApplicationRunState(*parent);
  // Lives and scores are held as their bitwise complement: initial lives of 9 read ~9 further
  // down, and a score of 0 reads ~0. Here the parent gets eleven lives, a value the child's own
  // data cannot produce.
  parent->lives[0] = ~11;
  parent->scores[1] = ~1234;
  tools::ApplicationSpec childSpec;
  childSpec.kind = 2;
  childSpec.header.initialLives = 9;
  childSpec.globalValues = std::vector<tools::GlobalValue>{42};
  childSpec.globalStrings = std::vector<std::wstring>{L"child"};
  tools::FrameSpec childFrame;
  childFrame.flags = kFrameResetsSharedRunState;
  childSpec.frames = {childFrame};
  files_.push_back(std::make_unique<test::TempFile>(tools::WriteApplication(childSpec).bytes()));
  SubApplicationDescriptor descriptor{kShareLives | kShareScores | kShareGlobals | kShareControls, 0, 0, 200, 100};
  ApplicationRecord* child = OpenApplication(files_.back()->path().c_str(), 0, parent, &descriptor, kChildStyle, 4);
  ASSERT_NE(child, nullptr);
  InitApplicationRunState(*child);
  // Sharing is established first. Without it the later checks would pass even if the frame's flag
  // did nothing.
  ASSERT_EQ(child->lives, parent->lives) << "shared before the frame";
  ASSERT_STREQ(GetGlobalString(child, 0), L"one") << "reached through the parent";

  FrameRecord* loaded = qvx::player::LoadFrame(*child, 0);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(parent->lives[0], ~11);
  EXPECT_EQ(parent->scores[1], ~1234);
  EXPECT_EQ(GetGlobalValue(parent, 1).integer, -7);
  EXPECT_STREQ(GetGlobalString(parent, 0), L"one");
  EXPECT_NE(child->lives, parent->lives);
  // The child's new tables are filled from its own application data, 9 lives and the global value
  // 42, and not copied from the parent's 11 lives, score of 1234 and value 5.
  EXPECT_EQ(child->lives[0], ~9);
  EXPECT_EQ(child->scores[1], ~0);
  EXPECT_EQ(GetGlobalValue(child, 0).integer, 42);
  EXPECT_STREQ(GetGlobalString(child, 0), L"child");
  EXPECT_EQ(child->controls, parent->controls) << "the controls stay shared";
  FreeFrame(*child, loaded);
  // The parent is still in use at this close. If the child freed tables it had only shared, the
  // reads below would find them gone.
  CloseApplication(child);
  SetCurrentApplication(parent);
  EXPECT_EQ(parent->lives[0], ~11) << "the child's close freed only its own";
  EXPECT_STREQ(GetGlobalString(parent, 1), L"two");
}

TEST_F(FrameTest, FirstFrameOfAMultipleDocumentApplicationTakesTheScreen) {
  spec.header.flags2 |= kHeaderMultipleDocument;
  FrameRecord* loaded = LoadFirstFrame();
  ASSERT_NE(loaded, nullptr);
  // The test sets only the header flag; the frame's bit is added by the loader.
  EXPECT_EQ(loaded->flags & kFrameFirstOfMultipleDocument, kFrameFirstOfMultipleDocument);
}

TEST_F(FrameTest, UnplayableFrameFailsSilently) {
  frame.flags = kFrameNotPlayable;
  ApplicationRecord* application = OpenWithFrame();
  ASSERT_NE(application, nullptr);
  platform.messageBoxes.clear();
  // Unlike a damaged frame, which brings up one error box, a frame marked as not playable is
  // refused without any.
  EXPECT_EQ(qvx::player::LoadFrame(*application, 0), nullptr);
  EXPECT_EQ(application->currentFrame, nullptr);
  EXPECT_TRUE(platform.messageBoxes.empty());
}

// Instances whose definition handle names no definition keep kind 0 and
// are not objects the frame creates.
TEST_F(FrameTest, BadDefinitionHandlesKeepKindZeroAndAreSkipped) {
  // Handles 999 and 0xFFFF name no definition. Their instances still take up places in the array,
  // so the count stays 4 and positions do not shift; the walk passes over them and yields numbers
  // 1 and 3.
  frame.instances = std::vector{Instance(1, 10), Instance(2, 999), Instance(3, 11), Instance(4, 0xFFFF)};
  FrameRecord* loaded = LoadFirstFrame();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->instanceCount, 4);
  EXPECT_EQ(loaded->instances[1].kind, 0);
  EXPECT_EQ(loaded->instances[3].kind, 0);
  std::vector<std::uint16_t> walked;
  // NextFrameInstance is given just the frame, so the walk's position is kept in the record. Two
  // walks over one frame cannot be interleaved, and FirstFrameInstance starts over.
  for (FrameInstance* instance = FirstFrameInstance(*loaded); instance; instance = NextFrameInstance(*loaded)) {
    walked.push_back(instance->number);
  }
  EXPECT_EQ(walked, (std::vector<std::uint16_t>{1, 3}));
  EXPECT_EQ(NextFrameInstance(*loaded), nullptr) << "stays at the end";
}

// The instances are kept only from the builds that sign them and with the
// application header's checksum behind them; otherwise the frame loads
// without them.
TEST_F(FrameTest, UnsignedInstancesLeaveTheFrameWithoutObjects) {
  struct Case {
    const char* what;
    std::uint32_t build;
    std::optional<std::uint32_t> check;
    int expected;
  };
  // The range of builds includes both its ends; one build to either side loses the instances. A
  // case without a check value of its own gets a matching one in the file. A wrong value drops the
  // instances but lets the frame load, whereas a body too short to hold the value fails the frame.
  const Case cases[] = {
      {"signed", kSignedInstanceBuilds.first, std::nullopt, 2},
      {"last build", kSignedInstanceBuilds.last, std::nullopt, 2},
      {"wrong check value", kSignedInstanceBuilds.first, 0x12345678u, 0},
      {"build before", kSignedInstanceBuilds.first - 1, std::nullopt, 0},
      {"build after", kSignedInstanceBuilds.last + 1, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spec.authoringBuild = c.build;
    frame.instances = std::vector{Instance(1, 10), Instance(2, 11)};
    // The layer asks for two instances from 0, a range that has to shrink to none when the
    // instances are dropped.
    frame.layers = {{L"Only", 0x10, 1, 1, 2, 0}};
    frame.checkValue = c.check;
    ApplicationRecord* application = OpenWithFrame();
    ASSERT_NE(application, nullptr);
    FrameRecord* loaded = qvx::player::LoadFrame(*application, 0);
    ASSERT_NE(loaded, nullptr) << "the frame still runs";
    EXPECT_EQ(loaded->instanceCount, c.expected);
    EXPECT_EQ(loaded->layers[0].stored.backdropCount, static_cast<std::uint32_t>(c.expected))
        << "the layer's range follows the instances there are";
    EXPECT_EQ(FirstFrameInstance(*loaded) != nullptr, c.expected > 0);
    FreeFrame(*application, loaded);
  }
}

// Without a display driver the first layer is painted into the window: its
// items' sprites stay when the layers are reset; the other layers' go.
TEST_F(FrameTest, FirstLayerSpritesSurviveResetWithoutADriver) {
  frame.instances = std::vector{Instance(1, 10, 0), Instance(2, 10, 1), Instance(3, 11, 1)};
  frame.layers = {{L"Back", 0x10, 1, 1, 1, 0}, {L"Front", 0x10, 1, 1, 2, 1}};
  FrameRecord* loaded = LoadFirstFrame();
  ASSERT_NE(loaded, nullptr);
  ApplicationRecord& application = *CurrentApplication();
  PlayWindow* window = application.framePlayWindow;
  ASSERT_NE(window, nullptr);
  // Each instance gets a sprite by hand, so that the reset finds one to keep on the first layer
  // and two to remove on the second.
  for (std::int32_t i = 0; i < loaded->instanceCount; ++i) {
    loaded->instances[i].sprites[0] = AddSprite(window, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(loaded->instances[i].sprites[0], nullptr);
  }
  Sprite* kept = loaded->instances[0].sprites[0];
  // Both values are spoilt on purpose; the reset has to bring back an offset of 0 and the flags
  // 0x10.
  loaded->layers[1].offsetX = 5;
  loaded->layers[1].stored.flags = 0;

  ResetFrameLayers(application, *loaded, false);
  EXPECT_EQ(loaded->instances[0].sprites[0], kept);
  EXPECT_EQ(loaded->instances[1].sprites[0], nullptr);
  EXPECT_EQ(loaded->instances[2].sprites[0], nullptr);
  // Asking the library shows that the second layer's sprites were deleted and not merely forgotten
  // by their instances: the walk finds the kept sprite and then nothing.
  EXPECT_EQ(GetFirstSprite(window, -1, 1), kept) << "the library keeps the first layer's sprite alone";
  EXPECT_EQ(GetNextSprite(window, kept, kWalkBackground), nullptr);
  EXPECT_EQ(loaded->layers[1].offsetX, 0);
  EXPECT_EQ(loaded->layers[1].stored.flags, 0x10u) << "the stored values come back";
  EXPECT_EQ(Wide(loaded->layers[1].name), L"Front") << "names stay without release-all";

  // The mode is global, so it is set for this one call and put back right after. The last
  // argument, now true, also releases the layer names.
  Globals().displayMode = kModeDisplayDriver;
  ResetFrameLayers(application, *loaded, true);
  Globals().displayMode = 0;
  EXPECT_EQ(loaded->instances[0].sprites[0], nullptr) << "with a driver the first layer is sprites too";
  EXPECT_EQ(loaded->layers[0].name, nullptr);
}

TEST_F(FrameTest, ObstacleTilesAreFreed) {
  FrameLayer layer{};
  const int before = test::BusyHeapBlocks();
  ASSERT_TRUE(AllocateBlock(1, layer.obstacleTiles));
  PointerArray_Init(layer.obstacleTiles);
  for (int i = 0; i < 3; ++i) {
    void* tile = nullptr;
    ASSERT_TRUE(AllocMemory(64, &tile));
    // The array stores the tiles' addresses as Words. FreeLayerObstacleTiles has to free the
    // tiles, the array's storage and the block that holds the array, or the count below would
    // rise.
    PointerArray_Append(layer.obstacleTiles, reinterpret_cast<Word>(tile));
  }
  FreeLayerObstacleTiles(layer);
  // Clearing the pointer is what lets the second call return without freeing the same blocks
  // twice.
  EXPECT_EQ(layer.obstacleTiles, nullptr);
  EXPECT_LE(test::BusyHeapBlocks(), before);
  FreeLayerObstacleTiles(layer);  // nothing left to free
}

// The layers' ink effects reach the play window's layers; a bank effect,
// whose object is not made, is handed on without one.
TEST_F(FrameTest, LayerEffectsReachThePlayWindow) {
  frame.layers = {{L"A", 0x10, 1, 1, 0, 0}, {L"B", 0x90, 1, 1, 0, 0}, {L"C", 0x10, 1, 1, 0, 0}};
  frame.layerEffects =
      tools::EncodeLayerEffects({{1, 64, 0, 0, 0}, {kInkEffectFromBank, 7, 0, 0, 0}, {}}, {{}, {1, 2}, {}});
  FrameRecord* loaded = LoadFirstFrame();
  ASSERT_NE(loaded, nullptr);
  ApplicationRecord& application = *CurrentApplication();
  // Loading alone is not enough here: this separate step hands the effects to the layers of the
  // play window, so it needs the frame loaded first.
  SetUpLayerEffects(application, *loaded);
  struct Expected {
    std::uint32_t ink;
    Word parameter;
    std::uint32_t options;
  };
  // The first effect keeps its parameter of 64. The bank effect's stored 7 is not passed on as if
  // it were an object, so its parameter is 0. The third record is empty and gives plain zeros.
  // Layer B alone has bit 0x80 in its flags, 0x90, and alone shows 0x80 in its options.
  const Expected expected[] = {{1, 64, 0}, {kInkEffectFromBank, 0, 0x80}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const WindowLayer* layer = GetWindowLayer(application.framePlayWindow, i);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->ink, expected[i].ink);
    EXPECT_EQ(layer->inkParameter, expected[i].parameter);
    EXPECT_EQ(layer->options, expected[i].options);
    EXPECT_EQ(loaded->layers[i].inkEffect, expected[i].ink);
  }
}

TEST_F(FrameTest, CollisionKindsOfTheFirstLayerAndTheEvents) {
  spec.definitions = {Backdrop(20, 1), Backdrop(21, 2), Backdrop(22, 0), Active(10, {})};
  struct Case {
    std::vector<tools::StoredFrameInstance> instances;
    std::uint32_t events;
    std::uint32_t expected;
  };
  // The kinds are bits joined together: obstacle type 1 gives 1, type 2 gives 2, and both in one
  // frame give 3. Type 0 and the active object add nothing, an obstacle on layer 1 is left out,
  // and in the last case the 2 comes from the events alone.
  const Case cases[] = {
      {{Instance(1, 20)}, 0, 1},
      {{Instance(1, 21)}, 0, 2},
      {{Instance(1, 20), Instance(2, 21)}, 0, 3},
      {{Instance(1, 22), Instance(2, 10)}, 0, 0},
      {{Instance(1, 22), Instance(2, 21, 1)}, 0, 0},  // a platform of another layer
      {{Instance(1, 22)}, 2, 2},
  };
  for (const Case& c : cases) {
    frame.instances = c.instances;
    FrameRecord* loaded = LoadFirstFrame();
    ASSERT_NE(loaded, nullptr);
    // The events' share is written straight into the loaded record, so the cases need no real
    // events.
    loaded->collisionKinds = c.events;
    EXPECT_EQ(GetFrameCollisionKinds(*CurrentApplication(), *loaded), c.expected) << c.instances.size();
    FreeFrame(*CurrentApplication(), loaded);
  }
}

TEST_F(FrameTest, WindowTitles) {
  struct Case {
    const wchar_t* application;
    const wchar_t* frameName;
    std::uint32_t flags;
    const wchar_t* expected;
  };
  // The frame's name follows " - " only when the flag is set and the name is not empty. An
  // application without a name is shown as "Untitled".
  const Case cases[] = {
      {L"Game", L"Level 1", kFrameTitleShowsName, L"Game - Level 1"},
      {L"Game", L"Level 1", 0, L"Game"},
      {L"Game", L"", kFrameTitleShowsName, L"Game"},
      {L"Game", nullptr, kFrameTitleShowsName, L"Game"},
      {L"", nullptr, kFrameTitleShowsName, L"Untitled"},
      {L"", L"Level 1", 0, L"Untitled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.application << "/" << Wide(c.frameName));
    spec.name = c.application;
    // A null entry leaves the frame without a name, while L"" gives it an empty one; both have to
    // lead to the application's name alone.
    frame.name = c.frameName ? std::optional<std::wstring>(c.frameName) : std::nullopt;
    frame.flags = c.flags;
    FrameRecord* loaded = LoadFirstFrame();
    ASSERT_NE(loaded, nullptr);
    ApplicationRecord& application = *CurrentApplication();
    EXPECT_EQ(FrameWindowTitle(application), c.expected);
    SetFrameWindowTitle(application);
    wchar_t title[128] = {};
    // Read back from the window itself, so that the text set is checked as well as the text
    // computed.
    GetWindowTextW(Globals().mainWindow, title, 128);
    EXPECT_STREQ(title, c.expected);
    FreeFrame(application, loaded);
  }
}

TEST_F(FrameTest, DebugTitlesNameTheDisplayModeAndTheLibraryBuild) {
  // Opening an application brings the main window whose title is read below; the frame itself is
  // not loaded.
  ASSERT_NE(OpenWithFrame(), nullptr);
  Options().debug = true;
  // The cast keeps the low 16 bits of the library's version: 0x00030123 would be shown as build
  // 291.
  const std::wstring build = L" - DLL Build #" + std::to_wstring(static_cast<std::uint16_t>(GetLibraryVersion()));
  struct Case {
    std::uint16_t mode;
    std::uint16_t depth;
    std::wstring suffix;
  };
  // Without a display driver the suffix names the colour depth, such as 2^15 = 32768 colours for
  // 15 bits. With one it names the Direct3D version and the depth plays no part; kModeDirect3D8
  // beside the driver bit turns D3D9 into D3D8.
  const Case cases[] = {
      {0, kMode8Bit, L" - 256 colors"},
      {0, kMode32Bit, L" - 16M colors (32 bit)"},
      {0, kMode15Bit, L" - 32768 colors"},
      {kModeDisplayDriver, kMode32Bit, L" - D3D9 Mode"},
      {kModeDisplayDriver | kModeDirect3D8, kMode16Bit, L" - D3D8 Mode"},
  };
  for (const Case& c : cases) {
    Globals().displayMode = c.mode;
    Globals().displayModePrivate = c.depth;
    SetMainWindowTitle(L"Game");
    wchar_t title[128] = {};
    GetWindowTextW(Globals().mainWindow, title, 128);
    EXPECT_EQ(std::wstring(title), L"Game" + c.suffix + build);
  }
}

}  // namespace
}  // namespace qvx::player
