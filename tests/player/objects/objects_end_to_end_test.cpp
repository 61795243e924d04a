#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "objects/extension_slots.h"
#include "objects/object_instances.h"
#include "player/objects/object_sprite_fixture.h"
#include "player/objects/written_definitions.h"
#include "player/objects/probe_log.h"
#include "player/runner/banks/banks_fixture.h"
#include "runner/application/application_loader.h"
#include "runner/banks/bank_items.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/header/run_header_setup.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

class ObjectsEndToEndTest : public test::ObjectSpriteFixture {
 protected:
  // One game cycle's object steps as the game cycle runs them, then the
  // changed objects' display and the library's pass over the sprites.
  void Cycle(RunHeader& run) {
    for (std::int32_t n = 0; n < run.objectCapacity; ++n) {
      if (ObjectRoutine routine = run.objects[n].frameRoutine) routine(run.objects[n].object);
    }
    DestroyMarkedObjects(run);
    DisplayChangedObjects(run);
    LibraryPass();
  }

  // Whether the 32 x 32 square at (x, y) of the window surface shows anything.
  bool Drawn(std::int32_t x, std::int32_t y) {
    for (std::int32_t dy = 0; dy < 32; ++dy) {
      for (std::int32_t dx = 0; dx < 32; ++dx) {
        if (Pixel(x + dx, y + dy)) return true;
      }
    }
    return false;
  }

  void RunFrame(ApplicationRecord& opened, std::uint16_t image) {
    log.Take();
    ASSERT_EQ(CreateRunHeader(opened), 0);
    RunHeader& run = *frame.runHeader;
    header = &run;
    SetUpObjectInfos(run);
    InitRunHeader(run);

    ASSERT_EQ(CreateObjectInstance(run, -1, 10, 40, 30, 0, 0, 1, -1), 0);
    ASSERT_EQ(CreateObjectInstance(run, -1, 10, 200, 30, 0, 0, 1, -1), 1);
    ASSERT_EQ(CreateObjectInstance(run, -1, 12, 100, 150, 0, 0, 1, -1), 2);
    ASSERT_EQ(CreateObjectInstance(run, -1, 13, 0, 0, 0, 0, 1, -1), 3);
    EXPECT_EQ(test::Matching(log.Take(), "full CreateRunObject"),
              (Lines{"full CreateRunObject 2 flags 0", "full CreateRunObject 3 flags 0"}));
    // Animations are not built: the image an animation would choose is set here.
    for (std::int32_t n : {0, 1}) {
      MotionOf(run.objects[n].object)->image = image;
      MotionOf(run.objects[n].object)->changed = 1;
    }

    for (int cycle = 0; cycle < 3; ++cycle) Cycle(run);
    const Lines calls = log.Take();
    EXPECT_EQ(test::Matching(calls, "full HandleRunObject 3"), Lines{"full HandleRunObject 3"}) << "it answered 1";
    EXPECT_EQ(test::Matching(calls, "full HandleRunObject 2").size(), 3u);
    EXPECT_FALSE(test::Matching(calls, "full DisplayRunObject 2").empty()) << "drawn through its owner-draw sprite";
    for (std::int32_t n : {0, 1}) EXPECT_TRUE(run.objects[n].object->state & kStateSpriteExists) << n;
    EXPECT_TRUE(run.objects[2].object->state & kStateOwnerDraw);
    EXPECT_TRUE(Drawn(40, 30)) << "the active objects' images are on the window surface";
    EXPECT_TRUE(Drawn(200, 30));

    // At once: the owner-draw object's record waits for its sprite's end.
    DestroyObject(run, 2, false);
    EXPECT_EQ(run.liveObjects, 4);
    EXPECT_EQ(run.objects[2].frameRoutine, nullptr);
    LibraryPass();
    EXPECT_EQ(run.liveObjects, 3);
    EXPECT_EQ(run.objects[2].object, nullptr);
    // At the end of a cycle.
    MarkObjectForDestruction(run, 0);
    Cycle(run);
    EXPECT_EQ(run.objects[0].object, nullptr);
    EXPECT_EQ(run.liveObjects, 2);
    // With the frame.
    DestroyAllObjects(run);
    EXPECT_EQ(run.liveObjects, 0);
    LibraryPass();
    FreeRunHeader(frame);
    header = nullptr;
    EXPECT_EQ(test::Matching(log.Take(), "full DestroyRunObject"),
              (Lines{"full DestroyRunObject 2 fast 0", "full DestroyRunObject 3 fast 1"}));
  }

  test::ProbeLog log;
};

// A written application's active and extension objects are made in a
// frame's run, stepped, drawn through the play window's sprites and
// destroyed at once, at the end of a cycle and with the frame, leaving
// nothing behind.
TEST_F(ObjectsEndToEndTest, WrittenObjectsAreMadeSteppedDrawnAndDestroyed) {
  Options().extensionFolder = test::ProbeFolder();
  tools::ApplicationSpec spec;
  spec.width = tools::StringWidth::Wide;
  spec.extensionSlots = 1;
  spec.extensions = {{0, L"probe_full", L""}};
  spec.banks.images = Images(1);
  spec.definitions = {test::ShownActive(10), test::ProbeObject(12, 0x0200, 0), test::ProbeObject(13, 0, 1)};
  test::TempFile file(tools::WriteApplication(spec).bytes());
  ApplicationRecord* opened = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, 0x42000000, 4);
  ASSERT_NE(opened, nullptr);
  const std::vector<FrameInstanceUse> instances{{10, 0}, {12, 0}, {13, 0}};
  MarkDefinitionsForUnload(*opened);
  MarkFrameDefinitionsUsed(*opened, instances, 0);
  bool transitions = false;
  ASSERT_EQ(LoadFrameDefinitions(*opened, transitions), 0);
  ASSERT_EQ(LoadFrameBanks(*opened, FrameBankView{}), 0);
  MarkFrameDefinitions(*opened, instances);
  const std::uint16_t image = BankItemHandle(*opened, kImageBank, 0);
  ASSERT_NE(image, 0);

  // The frame's run, in the fixture's play window, twice: what the first
  // leaves behind (the library's caches of images for sprites) the second
  // finds in place, so a second run that ends with more blocks leaked them.
  FreeRunHeader(frame);
  header = nullptr;
  frame.maximumObjects = 16;
  frame.objectInfoCount = 4;
  opened->framePlayWindow = Window();
  opened->currentFrame = &frame;
  RunFrame(*opened, image);
  const int blocks = test::BusyHeapBlocks();
  RunFrame(*opened, image);
  EXPECT_EQ(test::BusyHeapBlocks(), blocks);

  opened->framePlayWindow = nullptr;
  opened->currentFrame = nullptr;
  CloseApplication(opened);
}

}  // namespace
}  // namespace qvx::player
