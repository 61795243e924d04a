#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "objects/extension_slots.h"
#include "player/objects/written_definitions.h"
#include "player/objects/probe_log.h"
#include "player/program_environment.h"
#include "player/runner/banks/banks_fixture.h"
#include "qvx/object_parts.h"
#include "runner/banks/bank_items.h"
#include "runner/frames/frame_chunks.h"
#include "runner/frames/frame_record.h"
#include "runner/cycle/next_frame.h"
#include "events/event_engine.h"
#include "events/object_info.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;



class FrameObjectsTest : public test::ProgramEnvironment {
 protected:
  FrameObjectsTest() {
    Options().extensionFolder = test::ProbeFolder();
    platform.stepPerRead = 5;  // the clock moves as the run reads it
  }

  // Two frames of the same instances: two active objects, an owner-draw
  // probe object, a probe object that asks to be destroyed, and an active
  // object that the frame does not make at start.
  static tools::ApplicationSpec Application() {
    tools::ApplicationSpec spec = test::SmallApplication();
    spec.extensionSlots = 1;
    spec.extensions = {{0, L"probe_full", L""}};
    spec.banks.images = Images(1);
    constexpr std::uint32_t kNoObjectAtStart = 0x20000;
    spec.definitions = {test::ShownActive(10), test::ShownActive(11, kNoObjectAtStart),
                        test::ProbeObject(12, 0x0200, 0), test::ProbeObject(13, 0, 1)};
    tools::FrameSpec frame = test::SmallFrame();
    frame.instances = std::vector<StoredFrameInstance>{
        {0, 10, 40, 30, 0, 0, 0, 0}, {1, 10, 200, 30, 0, 0, 0, 0}, {2, 12, 100, 150, 0, 0, 0, 0},
        {3, 13, 0, 0, 0, 0, 0, 0},   {4, 11, 60, 60, 0, 0, 0, 0}};
    spec.frames = {frame, frame};
    return spec;
  }

  RunHeader& Run() { return *application->currentFrame->runHeader; }

  void Steps(int count) {
    for (int step = 0; step < count; ++step) ASSERT_EQ(StepApplication(*application, false), 1);
  }

  ApplicationRecord* application = nullptr;
  test::ProbeLog log;
};

// A written application's frame instances become objects as the frame is
// entered, step and draw through the game cycles, and go with the frame;
// the second frame's run, which finds the library's image caches in
// place, ends with no more heap blocks than the first.
TEST_F(FrameObjectsTest, InstancesBecomeObjectsThatRunAndGoWithTheirFrame) {
  const test::TempFile file(tools::WriteApplication(Application()).bytes());
  application = test::OpenAsTheProgram(file.path());
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(BeginApplicationRun(*application), 1);
  log.Take();

  ASSERT_NO_FATAL_FAILURE(Steps(1));
  Lines entered = log.Take();
  int blocks = 0;
  for (std::int32_t frameIndex : {0, 1}) {
    ASSERT_EQ(application->currentFrameIndex, frameIndex);
    RunHeader& run = Run();
    EXPECT_EQ(run.liveObjects, 4) << "the instance that asks for no object at start has none";
    EXPECT_EQ(test::Matching(entered, "full CreateRunObject"),
              (Lines{"full CreateRunObject 2 flags 8", "full CreateRunObject 3 flags 8"}));
    ASSERT_NE(run.objects[0].object, nullptr);
    EXPECT_EQ(run.objects[0].object->x, 40);
    EXPECT_EQ(run.objects[1].object->x, 200);

    // Animations are not built: the image an animation would choose is set here.
    const std::uint16_t image = BankItemHandle(*application, kImageBank, 0);
    for (std::int32_t n : {0, 1}) {
      MotionOf(run.objects[n].object)->image = image;
      MotionOf(run.objects[n].object)->changed = 1;
    }
    ASSERT_NO_FATAL_FAILURE(Steps(3));
    Lines calls = entered;
    for (std::string& line : log.Take()) calls.push_back(std::move(line));
    EXPECT_EQ(test::Matching(calls, "full HandleRunObject 3"), Lines{"full HandleRunObject 3"}) << "it answered 1";
    EXPECT_GE(test::Matching(calls, "full HandleRunObject 2").size(), 2u);
    EXPECT_FALSE(test::Matching(calls, "full DisplayRunObject 2").empty()) << "drawn through its owner-draw sprite";
    for (std::int32_t n : {0, 1}) EXPECT_TRUE(run.objects[n].object->state & kStateSpriteExists) << n;
    if (frameIndex == 1) {
      EXPECT_LE(test::BusyHeapBlocks(), blocks);
    }

    // The next frame: the first one's objects go, the second's come in the
    // same step; the last frame's next frame ends the application.
    run.endRequest = kEndNextFrame;
    EXPECT_EQ(StepApplication(*application, false), frameIndex == 0 ? 1 : 0);
    entered = log.Take();
    EXPECT_EQ(test::Matching(entered, "full DestroyRunObject"),
              (Lines{"full DestroyRunObject 2 fast 1", "full DestroyRunObject 3 fast 1"}));
    if (frameIndex == 0) blocks = test::BusyHeapBlocks();
  }
  EndApplicationRun(*application);
  CloseApplication(application);
}

// The object infos of a frame's run: a text definition is linked to its
// instance in the frame, the others to none, and players whose objects may
// move with the mouse make the mouse-controlled mask.
TEST_F(FrameObjectsTest, ObjectInfosLinkTextInstancesAndCollectMousePlayers) {
  tools::ApplicationSpec spec = Application();
  const auto movement = [](std::uint16_t type, std::uint16_t player) {
    tools::MovementSpec made;
    made.type = type;
    made.player = player;
    return made;
  };
  const auto moving = [](std::uint16_t handle, std::vector<tools::MovementSpec> movements) {
    tools::PropertyBlockSpec block;
    block.movements = tools::EncodeMovements(tools::StringWidth::Wide, movements);
    tools::DefinitionSpec definition;
    definition.handle = handle;
    definition.kind = kKindActive;
    definition.properties = tools::EncodePropertyBlock(block);
    return definition;
  };
  tools::DefinitionSpec text;
  text.handle = 20;
  text.kind = kKindText;
  text.properties = tools::EncodePropertyBlock({});
  spec.definitions.push_back(text);
  spec.definitions.push_back(moving(21, {movement(3, 1), movement(1, 2)}));
  spec.definitions.push_back(moving(22, {movement(1, 4), movement(1, 7)}));
  // Made by actions only, so the frame does not create them at start.
  spec.frames[0].instances = std::vector<StoredFrameInstance>{
      {0, 21, 0, 0, 1, 0, 0, 0}, {1, 22, 0, 0, 1, 0, 0, 0}, {2, 20, 0, 0, 1, 0, 0, 0}};
  const test::TempFile file(tools::WriteApplication(spec).bytes());
  application = test::OpenAsTheProgram(file.path());
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(BeginApplicationRun(*application), 1);
  ASSERT_NO_FATAL_FAILURE(Steps(1));
  const RunHeaderState& state = *Run().state;
  EXPECT_EQ(state.mouseControlledPlayers, 0b1010) << "players 2 and 4; player 7 is none";
  std::vector<std::pair<std::int16_t, std::int16_t>> links;
  for (std::int32_t i = 0; i < state.objectInfoCount && state.objectInfos[i].number != kObjectInfoEnd; ++i) {
    links.emplace_back(state.objectInfos[i].number, state.objectInfos[i].frameInstance);
  }
  EXPECT_EQ(links, (std::vector<std::pair<std::int16_t, std::int16_t>>{{20, 2}, {21, -1}, {22, -1}}));
  EndApplicationRun(*application);
  CloseApplication(application);
}

// During a fade-in the extension objects that do not ask to exist while it
// plays are held back; when it ends, those shown at start are made, after
// the cycle that gave the transition its first picture.
TEST_F(FrameObjectsTest, AFadeInHoldsBackExtensionObjectsUntilItEnds) {
  tools::ApplicationSpec spec = Application();
  constexpr std::uint32_t kDuringTransition = 0x08;
  spec.definitions = {test::ProbeObject(30, kDuringTransition, 0), test::ProbeObject(31, 0, 0),
                      test::ProbeObject(32, 0, 0, 0)};
  spec.frames.resize(1);
  spec.frames[0].fadeIn = tools::TransitionSpec{};
  spec.frames[0].instances =
      std::vector<StoredFrameInstance>{{0, 31, 0, 0, 0, 0, 0, 0}, {1, 32, 0, 0, 0, 0, 0, 0}, {2, 30, 0, 0, 0, 0, 0, 0}};
  const test::TempFile file(tools::WriteApplication(spec).bytes());
  application = test::OpenAsTheProgram(file.path());
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(BeginApplicationRun(*application), 1);
  log.Take();
  ASSERT_NO_FATAL_FAILURE(Steps(1));
  const Lines calls = log.Take();
  Lines made;
  for (const std::string& line : calls) {
    if (line.rfind("full CreateRunObject", 0) == 0 || line.rfind("full HandleRunObject", 0) == 0) made.push_back(line);
    if (made.size() == 3) break;
  }
  EXPECT_EQ(made, (Lines{"full CreateRunObject 0 flags 8", "full HandleRunObject 0", "full CreateRunObject 1 flags 8"}))
      << "the first cycle ran before the held-back object was made";
  EXPECT_EQ(Run().liveObjects, 2) << "the one hidden at start stays out";
  EXPECT_FALSE(Run().state->flags & kRunFadingIn);
  EndApplicationRun(*application);
  CloseApplication(application);
}

// Events whose preparation fails, as an event engine might for a damaged
// frame.
class EventsThatCannotBePrepared final : public EventsWithoutLists {
 public:
  std::int16_t PrepareFrameEvents(RunHeader&) override { return kError; }

  static constexpr std::int16_t kError = 8;
};

// A run whose preparation fails after its objects were made ends the
// application with the error shown, and its objects and run header go
// with the frame.
TEST_F(FrameObjectsTest, ARunThatCannotBePreparedGivesBackWhatItMade) {
  EventsThatCannotBePrepared events;
  const ScopedEventEngine scoped(events);
  const test::TempFile file(tools::WriteApplication(Application()).bytes());
  application = test::OpenAsTheProgram(file.path());
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(BeginApplicationRun(*application), 1);
  log.Take();
  EXPECT_EQ(StepApplication(*application, false), 0);
  EXPECT_EQ(platform.messageBoxes.size(), 1u) << "the preparation's error is shown";
  EXPECT_EQ(application->currentFrame, nullptr);
  EXPECT_EQ(Globals().runHeader, nullptr);
  const Lines calls = log.Take();
  EXPECT_EQ(test::Matching(calls, "full CreateRunObject").size(), 2u);
  EXPECT_EQ(test::Matching(calls, "full DestroyRunObject").size(), 2u);
  EndApplicationRun(*application);
  CloseApplication(application);
}

}  // namespace
}  // namespace qvx::player
