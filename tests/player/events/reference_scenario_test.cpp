// The event engine's reference scenario: a written application played by
// the program for four game cycles on the fake clock, from its wide and
// its 8-bit form. Six objects of definition A (with alterable values) and
// two of B, under one qualifier, all objects of the events probe. One A
// sits on a B and moves one pixel a cycle in cycles 1 to 3, checking its
// collisions at once (service slot 36), so the pair overlaps for three
// cycles; the B are destroyed in cycle 3. Every count the groups keep lands
// in a global value, read after the last cycle.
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
#include "qvx/object_parts.h"
#include "runner/frames/frame_record.h"
#include "runner/state/global_values.h"
#include "shell/application_run.h"

namespace qvx::player::reference_scenario {
namespace {

using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::GroupSpec;
using tools::On;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;
using Lines = std::vector<std::string>;

constexpr std::uint16_t kA = 20;
constexpr std::uint16_t kB = 21;
constexpr std::uint16_t kQualifier = 5;
constexpr std::uint16_t kBoth = 0x8000 | kQualifier;
constexpr std::int16_t kKind = kFirstExtensionKind;
constexpr std::int16_t kSpecialKind = -1;
constexpr std::uint8_t kEvery = kConditionEveryCycle;

// The mover and the B it starts on; the A at 20 and at 550 lie outside
// 100-500.
constexpr std::int16_t kMoverX = 150;
constexpr std::int16_t kAX[6] = {20, kMoverX, 250, 350, 450, 550};
constexpr std::int16_t kBX[2] = {kMoverX, 300};
constexpr std::int16_t kBY[2] = {100, 200};

// A first condition evaluated every cycle rather than raised.
RecordSpec Every(RecordSpec condition) {
  condition.flags = kEvery;
  return condition;
}
// Common conditions -17 (compare x) and -27 (compare alterable value),
// comparison codes 0 =, 2 <=, 3 <, 4 >=, 5 >.
RecordSpec XIs(std::int16_t comparison, std::int32_t value, std::uint8_t flags = 0) {
  return On(Record(kKind, -17, {ComparisonParameter(23, comparison, Tokens().Integer(value))}), kA, flags);
}
RecordSpec ValueIs(std::int32_t index, std::int16_t comparison, std::int32_t value, std::uint8_t flags = 0) {
  return On(Record(kKind, -27, {ExpressionParameter(53, Tokens().Integer(index)),
                                ComparisonParameter(23, comparison, Tokens().Integer(value))}),
            kA, flags);
}
// Common actions 31 (set alterable value) and 32 (add to it).
RecordSpec ValueAction(std::int16_t action, std::int32_t index, std::int32_t amount) {
  return On(Record(kKind, action, {ExpressionParameter(53, Tokens().Integer(index)),
                                   ExpressionParameter(22, Tokens().Integer(amount))}),
            kA);
}
// Special action 31: global value n (from 0) += an integer constant.
RecordSpec AddToGlobal(std::int16_t index, std::int32_t amount) {
  return Record(kSpecialKind, 31, {WordParameter(5, index), ExpressionParameter(22, Tokens().Integer(amount))});
}
tools::ParameterSpec LoopName() { return ExpressionParameter(45, Tokens().String(L"L")); }
// Special expression 46: the index of the loop so named.
Tokens LoopIndex() { return Tokens().System(kSpecialKind, 46).String(L"L").Close(); }

// The probe's condition -81 holds when its parameter is not 0, -82 keeps
// the odd-numbered objects; its action 80 logs its parameter, 82 raises
// condition p at once (GenerateEvent), 83 queues it (PushEvent), 84 moves
// the object p pixels right and checks it at once.
RecordSpec ProbeAction(std::int16_t action, std::int32_t parameter, std::uint16_t on) {
  return On(Record(kKind, action, {WordParameter(2, parameter)}), on);
}

tools::DefinitionSpec Member(std::uint16_t handle, std::uint32_t objectFlags) {
  tools::DefinitionSpec definition = test::ProbeObject(handle, 0, 0);
  // Run-data size, creation and handler results, width and height.
  const std::int32_t own[] = {1200, 0, 0, 10, 10};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(own);
  tools::PropertyBlockSpec block;
  block.objectFlags = objectFlags;
  block.secondFlags = 0x08;
  block.editData = tools::EncodeEditData(3, std::vector<std::uint8_t>(bytes, bytes + sizeof own));
  block.qualifiers[0] = kQualifier;
  definition.properties = tools::EncodePropertyBlock(block);
  return definition;
}

tools::ApplicationSpec Application(tools::StringWidth width) {
  tools::ApplicationSpec spec = test::SmallApplication();
  spec.width = width;
  spec.header.windowWidth = 640;
  spec.extensionSlots = 1;
  spec.extensions = {{0, width == tools::StringWidth::Wide ? L"probe_events" : L"probe_events_narrow", L""}};
  spec.definitions = {Member(kA, kObjectHasValues), Member(kB, 0)};
  spec.globalValues = std::vector<tools::GlobalValue>{0, 0, 0, 0, 0};
  tools::FrameSpec frame = test::SmallFrame();
  frame.width = 640;
  frame.virtualRect = RECT{0, 0, 640, 240};
  std::vector<StoredFrameInstance> instances;
  for (std::uint16_t n = 0; n < 6; ++n) instances.push_back({n, kA, kAX[n], 100, 0, 0, 0, 0});
  for (std::uint16_t n = 0; n < 2; ++n) {
    instances.push_back({static_cast<std::uint16_t>(6 + n), kB, kBX[n], kBY[n], 0, 0, 0, 0});
  }
  frame.instances = instances;
  tools::EventsHeaderSpec events;
  events.maximumObjects = 64;
  events.objectInfoCount = 2;
  events.qualifiers = {{kBoth, static_cast<std::uint16_t>(kKind)}};
  events.groups = {
      // G1: value 0 < 3 → value 0 += 1.
      GroupSpec{0, {ValueIs(0, 3, 3, kEvery)}, {ValueAction(32, 0, 1)}},
      // The mover: 150 ≤ x ≤ 152, one pixel right and checked.
      GroupSpec{0, {XIs(4, kMoverX, kEvery), XIs(2, kMoverX + 2)}, {ProbeAction(84, 1, kA)}},
      // G2: value 0 ≥ 3, only once → global 0 += 1, destroy every B.
      GroupSpec{0,
                {ValueIs(0, 4, 3, kEvery), Record(kSpecialKind, -6)},
                {AddToGlobal(0, 1), On(Record(kKind, 24), kB)}},
      // G3: A collides with B → global 1 += 1.
      GroupSpec{0, {On(Record(kKind, -14, {tools::ObjectParameter(kB, kKind)}), kA)}, {AddToGlobal(1, 1)}},
      // G8: the last B is destroyed → global 3 += 1.
      GroupSpec{0, {On(Record(kKind, -33), kB)}, {AddToGlobal(3, 1)}},
      // G4: x < 100 or x > 500 → value 1 := 1.
      GroupSpec{0, {XIs(3, 100, kEvery), Record(kSpecialKind, -24), XIs(5, 500, kEvery)}, {ValueAction(31, 1, 1)}},
      // G5: only once, loop L three times; G6: on L, global 2 += its index.
      GroupSpec{0,
                {Every(Record(kSpecialKind, -6))},
                {Record(kSpecialKind, 14, {LoopName(), ExpressionParameter(22, Tokens().Integer(3))})}},
      GroupSpec{0,
                {Record(kSpecialKind, -16, {LoopName()})},
                {Record(kSpecialKind, 5,
                        {ExpressionParameter(52, Tokens().Integer(3)), ExpressionParameter(22, LoopIndex())})}},
      // G7 in a group inactive at start: global 4 += 1 and a log line.
      GroupSpec{0, {Record(kSpecialKind, -10, {tools::GroupDefinitionParameter(0x01, 1, L"Off", L"", 0)})}, {}},
      GroupSpec{0, {Every(Record(kSpecialKind, -1))}, {AddToGlobal(4, 1), ProbeAction(80, 7, kA)}},
      GroupSpec{0, {Record(kSpecialKind, -11)}, {}},
      // The odd B raises -81 at once and queues it; -81 logs 6.
      GroupSpec{0,
                {On(Record(kKind, -82), kB, kEvery)},
                {ProbeAction(82, 0, kB), ProbeAction(83, 0, kB)}},
      GroupSpec{0, {On(Record(kKind, -81, {WordParameter(2, 1)}), kB)}, {ProbeAction(80, 6, kB)}},
  };
  frame.events = events;
  spec.frames = {frame};
  return spec;
}

class ReferenceScenario : public test::ProgramEnvironment {
 protected:
  ReferenceScenario() {
    Options().extensionFolder = test::ProbeFolder();
    platform.stepPerRead = 5;
  }

  struct Outcome {
    std::vector<int> bCounts;  // after each cycle
    RunValue globals[5];
    std::vector<std::int32_t> values0, values1;  // of A, in frame order
    Lines actions;
  };

  static std::vector<ObjectHeader*> Instances(ApplicationRecord& application, std::uint16_t handle) {
    std::vector<ObjectHeader*> found;
    RunHeader& run = *application.currentFrame->runHeader;
    for (std::int32_t i = 0; i < run.objectCapacity; ++i) {
      ObjectHeader* object = run.objects[i].object;
      if (object && object->definitionHandle == handle) found.push_back(object);
    }
    return found;
  }
  static std::int32_t IntegerOf(const RunValue& value) {
    return value.type == kRunValueInteger ? value.integer : -1000;
  }

  Outcome Run(tools::StringWidth width) {
    Outcome outcome{};
    const test::TempFile file(tools::WriteApplication(Application(width)).bytes());
    ApplicationRecord* application = test::OpenAsTheProgram(file.path());
    EXPECT_NE(application, nullptr);
    if (!application) return outcome;
    EXPECT_EQ(BeginApplicationRun(*application), 1);
    log.Take();
    for (int step = 0; step < 4; ++step) {
      EXPECT_EQ(StepApplication(*application, false), 1);
      outcome.bCounts.push_back(static_cast<int>(Instances(*application, kB).size()));
    }
    for (std::int32_t i = 0; i < 5; ++i) outcome.globals[i] = GetGlobalValue(application, i);
    std::vector<ObjectHeader*> as = Instances(*application, kA);
    std::sort(as.begin(), as.end(), [](const ObjectHeader* a, const ObjectHeader* b) { return a->x < b->x; });
    for (ObjectHeader* object : as) {
      const ObjectValues* values = ValuesOf(object);
      outcome.values0.push_back(values && values->valueCount > 0 ? IntegerOf(values->values[0]) : -1);
      outcome.values1.push_back(values && values->valueCount > 1 ? IntegerOf(values->values[1]) : -1);
    }
    for (const std::string& line : log.Take()) {
      const std::size_t at = line.find(" action ");
      if (at != std::string::npos) outcome.actions.push_back(line.substr(at + 1));
    }
    EndApplicationRun(*application);
    CloseApplication(application);
    return outcome;
  }

  test::ProbeLog log;
};

bool Starts(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

TEST_F(ReferenceScenario, FourCyclesGiveTheCountsOfTheReferenceInBothWidths) {
  for (const tools::StringWidth width : {tools::StringWidth::Wide, tools::StringWidth::Narrow}) {
    const char* form = width == tools::StringWidth::Wide ? "wide" : "8-bit";
    const Outcome outcome = Run(width);
    // Every A counted to 3 and stopped there.
    EXPECT_EQ(outcome.values0, std::vector<std::int32_t>(6, 3)) << form;
    // G2 once, though its value test holds in cycles 3 and 4.
    EXPECT_EQ(IntegerOf(outcome.globals[0]), 1) << form;
    // The pair overlaps in cycles 1 to 3: new only in the first.
    EXPECT_EQ(IntegerOf(outcome.globals[1]), 1) << form;
    // The loop's indexes 0 + 1 + 2.
    EXPECT_EQ(IntegerOf(outcome.globals[2]), 3) << form;
    // Raised for the second of the two B destroyed together.
    EXPECT_EQ(IntegerOf(outcome.globals[3]), 1) << form;
    EXPECT_EQ(IntegerOf(outcome.globals[4]), 0) << form << ": the inactive group ran";
    EXPECT_EQ(outcome.bCounts, (std::vector<int>{2, 2, 0, 0})) << form;
    // A sorted by x: 20 and 550 lie outside 100-500.
    EXPECT_EQ(outcome.values1, (std::vector<std::int32_t>{1, 0, 0, 0, 0, 1})) << form;
    EXPECT_TRUE(std::none_of(outcome.actions.begin(), outcome.actions.end(),
                             [](const std::string& line) { return Starts(line, "action 0 7 "); }))
        << form;
    // Three moves of the mover.
    EXPECT_EQ(std::count_if(outcome.actions.begin(), outcome.actions.end(),
                            [](const std::string& line) { return Starts(line, "action 4 1 "); }),
              3)
        << form;
    // Raising runs the -81 group inside the raising action, before the
    // queueing action; the queued one runs after it.
    Lines order;
    for (const std::string& line : outcome.actions) {
      for (const char* prefix : {"action 2 0 ", "action 3 0 ", "action 0 6 "}) {
        if (Starts(line, prefix)) order.push_back(prefix);
      }
    }
    ASSERT_GE(order.size(), 4u) << form;
    EXPECT_EQ(Lines(order.begin(), order.begin() + 4),
              (Lines{"action 2 0 ", "action 0 6 ", "action 3 0 ", "action 0 6 "}))
        << form;
  }
}

}  // namespace
}  // namespace qvx::player::reference_scenario
