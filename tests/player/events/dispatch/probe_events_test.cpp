// The runners and services against a real extension plug-in, the events
// probes (support/probe_extension.cpp), of both string widths: its log
// shows the narrowing of conditions, the object of each pass, an emptied
// selection meaning none, and the parameters and results converted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/temporary_strings.h"
#include "player/objects/object_fixture.h"
#include "runner/header/run_services.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::Record;
using tools::Tokens;
using tools::WordParameter;

class ProbeEvents : public ObjectFixture, public ::testing::WithParamInterface<const wchar_t*> {
 protected:
  ProbeEvents() : ObjectFixture(GetParam()) {
    application.codePage = 1252;
    AddDefinition({.handle = 1, .kind = kProbeKind});
    RunHeader& header = StartRun();
    player::FillServiceTable(header.services);
    for (int i = 0; i < 3; ++i) numbers.push_back(Create(1));
    index = static_cast<std::int16_t>(Info(1) - header.state->objectInfos);
    Events().selectionStamp = 1;
    Events().actionRunCounter = 1;
    log.Take();
  }
  ~ProbeEvents() override { player::FreeTemporaryPool(Events()); }

  EventState& Events() { return frame.runHeader->state->events; }
  std::vector<std::byte> RecordOf(const tools::RecordSpec& spec) {
    const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    std::vector<std::byte> record(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    player::Store(record.data() + player::kRecordObjectReference, index);
    return record;
  }
  bool Loop(const tools::RecordSpec& spec) {
    std::vector<std::byte> record = RecordOf(spec);
    return player::DispatchLoopCondition(*frame.runHeader, record.data());
  }
  // Runs the action as evaluation does: one pass while it asks for more.
  void Act(const tools::RecordSpec& spec) {
    std::vector<std::byte> record = RecordOf(spec);
    Events().actionsRunning = 1;
    ++Events().actionRunCounter;
    for (int pass = 0; pass < 8; ++pass) {
      ++Events().passCounter;
      Events().repeatRequest = 0;
      player::DispatchAction(*frame.runHeader, record.data());
      if (!Events().repeatRequest) break;
    }
    Events().actionsRunning = 0;
  }
  RunValue Evaluate(const Tokens& tokens) {
    const std::vector<std::uint8_t> bytes = tokens.Encode(tools::StringWidth::Wide);
    std::vector<std::byte> stream(bytes.size());
    std::memcpy(stream.data(), bytes.data(), bytes.size());
    player::Store(stream.data() + 8, index);
    return player::EvaluateTokens(*frame.runHeader, stream.data(), stream.data() + stream.size());
  }
  std::string Fixed(std::int32_t number) {
    return std::to_string(static_cast<std::uint32_t>(Object(number)->creationNumber) << 16 | number);
  }

  std::vector<std::int32_t> numbers;
  std::int16_t index = 0;
};

TEST_P(ProbeEvents, TheLogShowsSelectionAndConversions) {
  const std::string probe = std::wstring(GetParam()) == L"probe_events" ? "events " : "events-narrow ";
  const std::int32_t odd = numbers[1];
  // The first condition walks all three and keeps the odd one; the second
  // walks only that one; the action applies to it alone.
  EXPECT_TRUE(Loop(Record(kProbeKind, -82)));
  EXPECT_TRUE(Loop(Record(kProbeKind, -81, {WordParameter(2, 4)})));
  Act(Record(kProbeKind, 80, {WordParameter(2, 7), WordParameter(2, 9)}));
  // Emptied: the action applies to nothing.
  EXPECT_FALSE(Loop(Record(kProbeKind, -81, {WordParameter(2, 0)})));
  Act(Record(kProbeKind, 80));
  const std::vector<std::string> expected{
      // In instance order: the newest first.
      probe + "condition 1 0 0 " + Fixed(numbers[2]), probe + "condition 1 0 0 " + Fixed(numbers[1]),
      probe + "condition 1 0 0 " + Fixed(numbers[0]), probe + "condition 0 4 0 " + Fixed(odd),
      probe + "action 0 7 9 " + Fixed(odd),           probe + "condition 0 0 0 " + Fixed(odd)};
  EXPECT_EQ(log.Take(), expected);

  // Slot 17 as a float, an integer and as given, slot 28 an integer.
  ++Events().selectionStamp;
  Act(Record(kProbeKind, 81, {ExpressionParameter(22, Tokens(L"3")), ExpressionParameter(22, Tokens(L"2.75")),
                              WordParameter(2, 7), ExpressionParameter(22, Tokens(L"-4"))}));
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 6u);  // three objects, an action and a read each
  EXPECT_EQ(lines[1], probe + "read 1077936128 2 7 -4");

  // Expressions: arguments through slots 4 and 5; a float; a text, the
  // narrow probe's converted from its code page.
  const RunValue sum = Evaluate(Tokens().Object(kProbeKind, 80, 1).Integer(3).Separator().Double(2.5).Close());
  EXPECT_EQ(sum.integer, 5);
  EXPECT_EQ(Evaluate(Tokens().Object(kProbeKind, 81, 1)).real, 1.5);
  const RunValue text = Evaluate(Tokens().Object(kProbeKind, 82, 1));
  ASSERT_EQ(text.type, kRunValueText);
  EXPECT_EQ(std::wstring(text.text), L"caf\u00E9");
}

INSTANTIATE_TEST_SUITE_P(BothWidths, ProbeEvents, ::testing::Values(L"probe_events", L"probe_events_narrow"));

}  // namespace
}  // namespace qvx::test
