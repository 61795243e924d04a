// The fast forms of the global-value actions and conditions, which read
// their constant in place, against the general forms, which evaluate an
// expression: nanoseconds per action or condition through the
// dispatchers, each pair timed in alternation.
#include "player/global_values_bench.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "harness.h"
#include "qvx/application_record.h"
#include "runner/header/run_header_state.h"
#include "runner/state/global_values.h"
#include "runner/state/run_state.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int16_t kSpecial = -1;

// Encodes the record with wide strings and copies it byte for byte, because the encoder gives
// uint8_t while the buffers handed to the dispatchers are of std::byte.
std::vector<std::byte> RecordOf(const tools::RecordSpec& spec) {
  const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
  std::vector<std::byte> record(bytes.size());
  std::memcpy(record.data(), bytes.data(), bytes.size());
  return record;
}

tools::ParameterSpec Index(std::int16_t index) { return tools::WordParameter(5, index); }
tools::ParameterSpec Constant(tools::Tokens tokens) { return tools::ExpressionParameter(22, std::move(tokens)); }

}  // namespace

void GlobalValueForms() {
  auto state = std::make_unique<RunHeaderState>();
  ApplicationRecord application{};
  RunHeader header{};
  header.state = state.get();
  header.application = &application;
  // All the pairs work on global value 3, set here before any timing. They run in order and share
  // what it holds: the assignment pair leaves 7 in it, so the last pair compares 7 with 5 and both
  // of its forms meet the same value.
  SetGlobalValue(&application, 3, RunValue{});
  using tools::Record;
  using tools::Tokens;
  // Both records of a pair name the same value and the same constant, so the times differ by the
  // form alone. In the last pair the general record carries its comparison inside the parameter,
  // while the fast one has it in its number. The condition flag picks the dispatcher and the word
  // printed.
  struct Pair {
    const char* what;
    bool condition;
    tools::RecordSpec fast;
    tools::RecordSpec general;
  } pairs[] = {
      {"value += integer (31 against 5)", false, Record(kSpecial, 31, {Index(3), Constant(Tokens().Integer(1))}),
       Record(kSpecial, 5, {Index(3), Constant(Tokens().Integer(1))})},
      {"value -= double (37 against 4)", false, Record(kSpecial, 37, {Index(3), Constant(Tokens().Double(0.5))}),
       Record(kSpecial, 4, {Index(3), Constant(Tokens().Double(0.5))})},
      {"value := integer (27 against 3)", false, Record(kSpecial, 27, {Index(3), Constant(Tokens().Integer(7))}),
       Record(kSpecial, 3, {Index(3), Constant(Tokens().Integer(7))})},
      {"value < integer (-31 against -8)", true, Record(kSpecial, -31, {Index(3), Constant(Tokens().Integer(5))}),
       Record(kSpecial, -8, {Index(3), tools::ComparisonParameter(23, 3, Tokens().Integer(5))})},
  };
  for (Pair& pair : pairs) {
    std::vector<std::byte> fast = RecordOf(pair.fast);
    std::vector<std::byte> general = RecordOf(pair.general);
    // The returned callable refers to the record's buffer and does not copy it, so fast and
    // general must live until the timing below is over. The condition flag is copied in.
    const auto run = [&](std::vector<std::byte>& record) {
      return [&header, &record, condition = pair.condition] {
        if (condition) {
          bench::Keep(DispatchLoopCondition(header, record.data()));
        } else {
          DispatchAction(header, record.data());
        }
      };
    };
    const bench::PairedSeconds seconds = bench::FastestPairedSeconds(run(fast), run(general));
    std::printf("global values: %s: fast %.1f ns, general %.1f ns per %s\n", pair.what, seconds.first * 1e9,
                seconds.second * 1e9, pair.condition ? "condition" : "action");
  }
  // Released by hand while the application record and the run state they belong to still exist;
  // both go when the function returns.
  FreeRunStateTables(application, false);
  FreeEventState(state->events);
}
