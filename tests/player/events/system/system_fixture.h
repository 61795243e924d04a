// What the system objects' tests share: the common routines' fixture with
// the runner's system calls faked (a clock that moves when told to, key
// states, the active window), records of the writer run through the
// engine's dispatchers, and system expressions evaluated alone.
#pragma once

#include <vector>

#include "events/dispatch/dispatchers.h"
#include "player/events/common/common_fixture.h"
#include "runner/header/run_header_state.h"
#include "support/fake_platform.h"

namespace qvx::test {

class SystemFixture : public CommonFixture {
 protected:
  // A record of the writer, kept for the test (conditions keep state in it).
  std::byte* Keep(const tools::RecordSpec& spec) { return RecordOf(spec, player::kNoObjectList).data(); }

  void Act(std::byte* record) { player::DispatchAction(header, record); }
  void Act(const tools::RecordSpec& spec) { Act(Keep(spec)); }
  // The condition in its trigger form, as a system event raises it.
  bool Triggered(std::byte* record) { return player::DispatchTriggerCondition(header, record, 1); }
  bool Triggered(const tools::RecordSpec& spec) { return Triggered(Keep(spec)); }
  // The condition in its loop form, as a group's evaluation calls it.
  bool Holds(std::byte* record) { return player::DispatchLoopCondition(header, record); }
  bool Holds(const tools::RecordSpec& spec) { return Holds(Keep(spec)); }

  // Expression n of the system kind, alone in a stream.
  RunValue Expression(std::int16_t kind, std::int16_t number, std::vector<std::uint8_t> data = {}) {
    tools::Tokens tokens;
    tokens.System(kind, number, std::move(data));
    return Evaluate(tokens, player::kNoObjectList);
  }
  std::int32_t IntegerExpression(std::int16_t kind, std::int16_t number) {
    const RunValue value = Expression(kind, number);
    EXPECT_EQ(value.type, kRunValueInteger) << kind << " " << number;
    return value.integer;
  }

  RunHeaderState& State() { return *header.state; }

  FakePlatform platform;
};

// An integer constant as an expression parameter (code 22).
inline tools::ParameterSpec Integer(std::int32_t value) {
  tools::Tokens tokens;
  tokens.Integer(value);
  return tools::ExpressionParameter(22, tokens);
}

// The record with its negation bit set.
inline tools::RecordSpec Negated(tools::RecordSpec spec) {
  spec.negated = true;
  return spec;
}

// The special and create objects' kinds.
inline constexpr std::int16_t kSpecial = -1;
inline constexpr std::int16_t kCreate = -5;

}  // namespace qvx::test
