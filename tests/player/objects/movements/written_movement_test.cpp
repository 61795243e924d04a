/*
 * Writes a small application to a temporary file, opens and runs it in the player, and checks that
 * the written movements and animations take effect. The fixture builds the application and finds
 * its running objects. The test begins the run, steps it once to read the plug-in's set-up calls
 * from the log, then steps on and compares positions and images. The opened application stays with
 * the fixture, whose destructor ends the run and closes it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/definition_chunks.h"
#include "library/services/temp_file.h"
#include "player/objects/probe_log.h"
#include "player/objects/written_definitions.h"
#include "player/program_environment.h"
#include "player/runner/banks/banks_fixture.h"
#include "qvx/object_parts.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

class WrittenMovementTest : public test::ProgramEnvironment {
 protected:
  WrittenMovementTest() {
    Options().extensionFolder = ProgramFolder() + L"\\movements";
    platform.stepPerRead = 5;
  }
  // Ending and closing happen here because a failed ASSERT leaves the test at once. The pointer is
  // still null when the application could not be opened.
  ~WrittenMovementTest() override {
    if (application) {
      EndApplicationRun(*application);
      CloseApplication(application);
    }
  }

  // An object moved by the test plug-in, 2 pixels right a cycle, and an
  // object of the static movement whose animation takes turns between two
  // images at frame speed 100.
  static tools::ApplicationSpec Application() {
    tools::ApplicationSpec spec = test::SmallApplication();
    spec.movementPlugins = {L"movement_full"};
    spec.banks.images = Images(2);
    tools::MovementSpec plugin;
    plugin.pluginName = L"movement_full";
    plugin.identifier = 77;
    // Five 32-bit numbers, 20 bytes in all: the 20 the test expects in the LoadData line of the
    // log.
    const std::int32_t rule[] = {2, 0, 0, 0, 0};
    plugin.pluginData.resize(sizeof rule);
    std::memcpy(plugin.pluginData.data(), rule, sizeof rule);
    tools::AnimationDirectionSpec turns;
    turns.images = {0, 1};
    turns.minimumSpeed = turns.maximumSpeed = 100;
    spec.definitions = {
        test::ShownActive(10, kObjectHasMovement, tools::EncodeAnimations({{{0}}}),
                          tools::EncodeMovements(tools::StringWidth::Wide, {plugin})),
        test::ShownActive(11, kObjectHasMovement, tools::EncodeAnimationBlock({{turns}}))};
    tools::FrameSpec frame = test::SmallFrame();
    frame.instances = std::vector<StoredFrameInstance>{{0, 10, 40, 30, 0, 0, 0, 0}, {1, 11, 100, 100, 0, 0, 0, 0}};
    spec.frames = {frame};
    return spec;
  }

  RunHeader& Run() { return *application->currentFrame->runHeader; }
  // Slots can be empty, so the whole table is walked. The first object made from that definition
  // is returned, or null when there is none.
  ObjectHeader* ObjectOf(std::int16_t handle) {
    RunHeader& run = Run();
    for (std::int32_t i = 0; i < run.objectCapacity; ++i) {
      ObjectHeader* object = run.objects[i].object;
      if (object && object->definitionHandle == handle) return object;
    }
    return nullptr;
  }

  ApplicationRecord* application = nullptr;
  test::ProbeLog log;
};

TEST_F(WrittenMovementTest, WrittenObjectsMoveAndAnimateUnderTheFakeClock) {
  const test::TempFile file(tools::WriteApplication(Application()).bytes());
  application = test::OpenAsTheProgram(file.path());
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(application->movementPluginCount, 1);
  ASSERT_EQ(BeginApplicationRun(*application), 1);
  ASSERT_EQ(StepApplication(*application, false), 1);
  const Lines started = log.Take();
  EXPECT_EQ(test::Matching(started, "full CreateMvt"), Lines{"full CreateMvt 77"});
  EXPECT_EQ(test::Matching(started, "full LoadData"), Lines{"full LoadData 20 3"});
  EXPECT_EQ(test::Matching(started, "full Init").size(), 1u);

  ObjectHeader* moved = ObjectOf(10);
  ObjectHeader* animated = ObjectOf(11);
  ASSERT_NE(moved, nullptr);
  ASSERT_NE(animated, nullptr);
  const RunHeaderState& state = *Run().state;
  const std::uint32_t cycles = state.cycleCount;
  const std::int32_t x = moved->x;
  // The set shows that both images appeared, but a single change could be enough for that. With
  // two images in all, two changes mean that the animation also went back.
  std::set<std::int32_t> images;
  std::int32_t turns = 0;
  std::int32_t previous = MotionOf(animated)->image;
  for (int step = 0; step < 12; ++step) {
    ASSERT_EQ(StepApplication(*application, false), 1);
    images.insert(MotionOf(animated)->image);
    if (MotionOf(animated)->image != previous) ++turns;
    previous = MotionOf(animated)->image;
  }
  // The distance is measured against the cycles counted, not the 12 steps, so the check does not
  // rely on each step running one cycle. Six cycles, for example, must move the object 12 pixels.
  const std::uint32_t ran = state.cycleCount - cycles;
  ASSERT_GT(ran, 2u);
  EXPECT_EQ(moved->x, x + 2 * static_cast<std::int32_t>(ran)) << "2 pixels in each of " << ran << " cycles";
  EXPECT_EQ(moved->y, 30);
  EXPECT_EQ(images.size(), 2u) << "the two images took turns";
  EXPECT_GE(turns, 2);
  EXPECT_EQ(animated->x, 100) << "the static movement stands still";
}

}  // namespace
}  // namespace qvx::player
