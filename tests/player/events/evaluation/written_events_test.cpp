// A written application's events run end to end by the program: the frame
// is entered, its events prepared after its first objects are made, and
// four game cycles evaluate them over objects of the events probe
// (definitions A, six instances, and B, two, under one qualifier):
// every-cycle groups over the qualifier and over A, both OR forms, a
// deactivated group, and a group whose actions raise one of the
// extension's conditions at once (GenerateEvent) and queue another
// (PushEvent). The wide and the 8-bit application log the same calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/event_chunks.h"
#include "library/services/temp_file.h"
#include "objects/extension_slots.h"
#include "player/objects/probe_log.h"
#include "player/objects/written_definitions.h"
#include "player/program_environment.h"
#include "shell/application_run.h"

namespace qvx::player {
namespace {

using tools::GroupSpec;
using tools::Record;
using tools::RecordSpec;
using tools::WordParameter;
using Lines = std::vector<std::string>;

constexpr std::uint16_t kA = 20;
constexpr std::uint16_t kB = 21;
constexpr std::uint16_t kQualifier = 5;
constexpr std::uint16_t kBoth = 0x8000 | kQualifier;
constexpr std::int16_t kKind = kFirstExtensionKind;

using tools::On;
// Condition -81 holds when its parameter is not 0; -82 keeps the
// odd-numbered objects. Action 80 logs its parameter, 82 raises condition
// p at once, 83 queues it.
RecordSpec Holds(std::int32_t value, std::uint16_t on, std::uint8_t flags = kConditionEveryCycle) {
  return On(Record(kKind, -81, {WordParameter(2, value)}), on, flags);
}
RecordSpec Odd(std::uint16_t on, std::uint8_t flags = kConditionEveryCycle) { return On(Record(kKind, -82), on, flags); }
RecordSpec Logs(std::int32_t tag, std::uint16_t on) { return On(Record(kKind, 80, {WordParameter(2, tag)}), on); }
RecordSpec Raises(std::int32_t condition, std::uint16_t on) {
  return On(Record(kKind, 82, {WordParameter(2, condition)}), on);
}
RecordSpec Pushes(std::int32_t condition, std::uint16_t on) {
  return On(Record(kKind, 83, {WordParameter(2, condition)}), on);
}

tools::DefinitionSpec Member(std::uint16_t handle) {
  tools::DefinitionSpec definition = test::ProbeObject(handle, 0, 0);
  const std::int32_t own[] = {1200, 0, 0};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(own);
  tools::PropertyBlockSpec block;
  block.secondFlags = 0x08;
  block.editData = tools::EncodeEditData(3, std::vector<std::uint8_t>(bytes, bytes + sizeof own));
  block.qualifiers[0] = kQualifier;
  definition.properties = tools::EncodePropertyBlock(block);
  return definition;
}

tools::ApplicationSpec Application(tools::StringWidth width) {
  tools::ApplicationSpec spec = test::SmallApplication();
  spec.width = width;
  spec.extensionSlots = 1;
  spec.extensions = {{0, width == tools::StringWidth::Wide ? L"probe_events" : L"probe_events_narrow", L""}};
  spec.definitions = {Member(kA), Member(kB)};
  tools::FrameSpec frame = test::SmallFrame();
  std::vector<StoredFrameInstance> instances;
  for (std::uint16_t n = 0; n < 8; ++n) {
    instances.push_back({n, n < 6 ? kA : kB, static_cast<std::int16_t>(10 + 20 * n), 30, 0, 0, 0, 0});
  }
  frame.instances = instances;
  tools::EventsHeaderSpec events;
  events.maximumObjects = 64;
  events.objectInfoCount = 2;
  events.qualifiers = {{kBoth, static_cast<std::uint16_t>(kKind)}};
  events.groups = {
      GroupSpec{0, {Holds(1, kBoth)}, {Logs(1, kBoth)}},
      GroupSpec{0, {Odd(kA)}, {Logs(2, kA)}},
      // The first alternative fails, the second holds: B's objects.
      GroupSpec{0, {Holds(0, kA), Record(-1, -24), Holds(1, kB)}, {Logs(3, kB)}},
      // First-false form: A's odd objects.
      GroupSpec{0, {Odd(kA), Record(-1, -25), Holds(0, kB)}, {Logs(4, kA)}},
      // A group of the events editor that is inactive at start.
      GroupSpec{0, {Record(-1, -10, {tools::GroupDefinitionParameter(0x01, 1, L"Off", L"", 0)})}, {}},
      GroupSpec{0, {Holds(1, kA)}, {Logs(5, kA)}},
      GroupSpec{0, {Record(-1, -11)}, {}},
      // B's odd object raises condition -81 at once and queues it.
      GroupSpec{0, {Odd(kB)}, {Raises(0, kB), Pushes(0, kB)}},
      GroupSpec{0, {Holds(1, kB, 0)}, {Logs(6, kB)}},
  };
  frame.events = events;
  spec.frames = {frame};
  return spec;
}

class WrittenEvents : public test::ProgramEnvironment {
 protected:
  WrittenEvents() {
    Options().extensionFolder = test::ProbeFolder();
    platform.stepPerRead = 5;
  }

  // The action calls of the four game cycles of four steps (the first
  // enters the frame and runs its first cycle), without the probe's name.
  Lines Run(tools::StringWidth width) {
    const test::TempFile file(tools::WriteApplication(Application(width)).bytes());
    ApplicationRecord* application = test::OpenAsTheProgram(file.path());
    EXPECT_NE(application, nullptr);
    if (!application) return {};
    EXPECT_EQ(BeginApplicationRun(*application), 1);
    log.Take();
    for (int step = 0; step < 4; ++step) EXPECT_EQ(StepApplication(*application, false), 1);
    Lines actions;
    for (const std::string& line : log.Take()) {
      const std::size_t at = line.find(" action ");
      if (at != std::string::npos) actions.push_back(line.substr(at + 1));
    }
    EndApplicationRun(*application);
    CloseApplication(application);
    return actions;
  }

  test::ProbeLog log;
};

std::size_t CountTag(const Lines& lines, int routine, int tag) {
  const std::string prefix = "action " + std::to_string(routine) + " " + std::to_string(tag) + " ";
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

TEST_F(WrittenEvents, FourCyclesOfAWrittenFramesEventsLogTheSameCallsInBothWidths) {
  const Lines wide = Run(tools::StringWidth::Wide);
  const Lines narrow = Run(tools::StringWidth::Narrow);
  EXPECT_EQ(wide, narrow);
  // Objects 0 to 5 are A's, 6 and 7 B's. Each cycle: A's odd objects (1, 3,
  // 5) in the second group and in the first-false OR group; B's two in the
  // other OR group; never the deactivated group. Object 7 raises -81 once
  // and queues it once: each time the qualifier's group, the OR group's
  // second alternative and the last group run on object 7 alone.
  EXPECT_EQ(CountTag(wide, 0, 2), 12u);
  EXPECT_EQ(CountTag(wide, 0, 4), 12u);
  EXPECT_EQ(CountTag(wide, 0, 5), 0u);
  EXPECT_EQ(CountTag(wide, 2, 0), 4u);
  EXPECT_EQ(CountTag(wide, 3, 0), 4u);
  EXPECT_EQ(CountTag(wide, 0, 1), 4u * (8 + 2));
  EXPECT_EQ(CountTag(wide, 0, 3), 4u * (2 + 2));
  EXPECT_EQ(CountTag(wide, 0, 6), 4u * 2);
  // The raised condition's groups run inside the raising action, before
  // the next action queues; the queued ones after it.
  auto first = [&](const std::string& prefix) {
    return std::find_if(wide.begin(), wide.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
           wide.begin();
  };
  const auto raised = first("action 0 6 ");
  const auto queued = first("action 3 0 ");
  EXPECT_LT(raised, queued);
}

}  // namespace
}  // namespace qvx::player
