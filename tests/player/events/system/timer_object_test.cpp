// The timer object: the frame time and its parts, conditions on it and on
// inactivity (unsigned), the countdowns kept in the records (signed), the
// timer-reached list re-armed when the frame time is set, and the named
// timers its actions start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "events/evaluation/named_timers.h"
#include "events/selection/object_lists.h"
#include "player/events/system/system_fixture.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::RawParameter;
using tools::Record;
using tools::RecordSpec;
using tools::StringParameter;
using tools::Tokens;
using tools::WordParameter;

constexpr std::int16_t kTimer = -4;

std::vector<std::uint8_t> TimerWords(std::initializer_list<std::int32_t> words) {
  std::vector<std::uint8_t> bytes(words.size() * 4);
  std::size_t at = 0;
  for (const std::int32_t word : words) {
    std::memcpy(bytes.data() + at, &word, 4);
    at += 4;
  }
  return bytes;
}
std::int32_t WordAt(const std::byte* record, std::size_t at) { return player::Load<std::int32_t>(record + at); }

class TimerObject : public SystemFixture {
 protected:
  // Data of a condition's first parameter, and of its second when the
  // first holds one 32-bit word.
  static constexpr std::size_t kFirstData = player::kConditionHeaderSize + player::kParameterHeaderSize;
  static constexpr std::size_t kSecondData = kFirstData + 4 + player::kParameterHeaderSize;
};

TEST_F(TimerObject, ExpressionsSplitTheFrameTimeUnsigned) {
  struct Case {
    std::uint32_t time;
    std::int32_t hundredths, seconds, hours, minutes;
  } cases[] = {
      {61500, 50, 1, 0, 1},
      {3723456, 45, 3, 1, 2},
      // Past 2^31 ms the divisions stay unsigned.
      {0xFFFFFFFFu, 29, 47, 1193, 2},
  };
  for (const Case& c : cases) {
    State().lastCycleTime = c.time;
    EXPECT_EQ(IntegerExpression(kTimer, 0), static_cast<std::int32_t>(c.time));
    EXPECT_EQ(IntegerExpression(kTimer, 1), c.hundredths) << c.time;
    EXPECT_EQ(IntegerExpression(kTimer, 2), c.seconds) << c.time;
    EXPECT_EQ(IntegerExpression(kTimer, 3), c.hours) << c.time;
    EXPECT_EQ(IntegerExpression(kTimer, 4), c.minutes) << c.time;
  }
}

TEST_F(TimerObject, TimeConditionsCompareUnsignedInBothForms) {
  State().lastCycleTime = 1000;
  State().inactivityTime = 5000;
  struct Case {
    std::int16_t number;
    tools::ParameterSpec value;
    bool holds;
  } cases[] = {
      {-1, WordParameter(2, 999), true},
      {-1, WordParameter(2, 1000), false},
      {-1, WordParameter(2, -1), false},  // a very large time
      {-1, ExpressionParameter(22, Tokens(L"500 + 499")), true},
      {-2, WordParameter(2, 1000), true},
      {-2, WordParameter(2, 999), false},
      {-2, WordParameter(2, -1), true},
      {-2, ExpressionParameter(22, Tokens(L"-5")), true},
      {-5, WordParameter(2, 4999), true},
      {-5, WordParameter(2, 5000), false},
      {-5, WordParameter(2, -1), false},
      // Too short to hold a time, or none: never true, not even "at most 0".
      {-2, RawParameter(2, {0, 0}), false},
  };
  for (const Case& c : cases) {
    const RecordSpec spec = Record(kTimer, c.number, {c.value});
    EXPECT_EQ(Holds(spec), c.holds) << c.number << " " << c.value.value;
    EXPECT_EQ(Triggered(spec), c.holds) << c.number << " " << c.value.value;
  }
  State().lastCycleTime = 0;
  EXPECT_FALSE(Holds(Record(kTimer, -2)));
  EXPECT_FALSE(Holds(Record(kTimer, -5)));
}

TEST_F(TimerObject, ReachedHoldsOnceAndSettingTheFrameTimeArmsItAgain) {
  // Three -3 conditions at 0, 500 and 2000 ms in one buffer, listed as
  // preparation lists them.
  std::vector<std::byte> buffer;
  std::vector<std::int32_t> list;
  for (const std::int32_t value : {0, 500, 2000}) {
    const std::vector<std::uint8_t> bytes =
        tools::EncodeRecord(Record(kTimer, -3, {WordParameter(2, value)}), tools::StringWidth::Wide);
    list.insert(list.end(), {0, static_cast<std::int32_t>(buffer.size())});
    const auto* first = reinterpret_cast<const std::byte*>(bytes.data());
    buffer.insert(buffer.end(), first, first + bytes.size());
  }
  list.push_back(-1);
  Events().eventBuffer = buffer.data();
  Events().timerList = list.data();
  auto reached = [&] {
    std::vector<bool> holds;
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) holds.push_back(Triggered(buffer.data() + list[i + 1]));
    return holds;
  };
  using Results = std::vector<bool>;

  State().lastCycleTime = 1000;
  EXPECT_EQ(reached(), Results({true, true, false}));
  EXPECT_EQ(reached(), Results({false, false, false}));
  // Back to 0: the ones ahead of it hold again when reached; the one at 0
  // counts as reached.
  platform.now = 90000;
  Act(Record(kTimer, 0, {WordParameter(2, 0)}));
  EXPECT_EQ(State().lastCycleTime, 0u);
  EXPECT_EQ(State().runStartTime, 90000u);
  EXPECT_EQ(reached(), Results({false, false, false}));
  State().lastCycleTime = 600;
  EXPECT_EQ(reached(), Results({false, true, false}));
  // Forward past all: none holds, none is left armed.
  Act(Record(kTimer, 0, {ExpressionParameter(22, Tokens(L"2500"))}));
  EXPECT_EQ(State().runStartTime, 87500u);
  EXPECT_EQ(reached(), Results({false, false, false}));
  State().lastCycleTime = 3000;
  EXPECT_EQ(reached(), Results({false, false, false}));
  // The loop form never holds.
  State().lastCycleTime = 0;
  Act(Record(kTimer, 0, {WordParameter(2, 0)}));
  State().lastCycleTime = 600;
  EXPECT_FALSE(Holds(buffer.data() + list[3]));
  EXPECT_TRUE(Triggered(buffer.data() + list[3]));
  Events().eventBuffer = nullptr;
  Events().timerList = nullptr;
}

TEST_F(TimerObject, EveryIntervalCountsDownTheLastCycleDurationSigned) {
  std::byte* every = Keep(Record(kTimer, -4, {RawParameter(2, TimerWords({100, 100}))}));
  State().lastCycleDuration = 30;
  std::vector<bool> holds;
  std::vector<std::int32_t> left;
  for (int cycle = 1; cycle <= 7; ++cycle) {
    holds.push_back(Holds(every));
    left.push_back(WordAt(every, kFirstData + 4));
  }
  EXPECT_EQ(holds, std::vector<bool>({false, false, false, true, false, false, true}));
  EXPECT_EQ(left, std::vector<std::int32_t>({70, 40, 10, 80, 50, 20, 90}));
  // A parameter without the second word: false, nothing written.
  std::byte* shortOne = Keep(Record(kTimer, -4, {WordParameter(2, 100)}));
  const std::vector<std::byte> before(shortOne, shortOne + player::Load<std::int16_t>(shortOne));
  EXPECT_FALSE(Holds(shortOne));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), shortOne));
}

TEST_F(TimerObject, NamedTimerEventComparesWithoutRegardToCase) {
  const std::wstring raised = L"BeAt";
  Events().triggerParameters[0] = reinterpret_cast<Word>(raised.c_str());
  EXPECT_TRUE(Triggered(Record(kTimer, -6, {ExpressionParameter(45, Tokens(L"\"beat\""))})));
  EXPECT_TRUE(Triggered(Record(kTimer, -6, {StringParameter(L"BEAT")})));
  EXPECT_FALSE(Triggered(Record(kTimer, -6, {StringParameter(L"Beats")})));
  Events().triggerParameters[0] = 0;
  EXPECT_FALSE(Triggered(Record(kTimer, -6, {StringParameter(L"")})));
}

TEST_F(TimerObject, ReachedPerStreakHoldsInTheFirstCycleOfEachRun) {
  std::byte* streak = Keep(Record(kTimer, -7, {WordParameter(2, 500), WordParameter(2, 0)}));
  struct Step {
    std::uint32_t cycle, time;
    bool holds;
  } steps[] = {
      {1, 400, false},  // before the time
      {2, 500, true},   {3, 520, false}, {4, 540, false},
      {4, 540, false},  // again in the same cycle
      // Cycle 5 not evaluated: a new run.
      {6, 580, true},   {7, 600, false},
  };
  for (const Step& s : steps) {
    State().cycleCount = s.cycle;
    State().lastCycleTime = s.time;
    EXPECT_EQ(Holds(streak), s.holds) << s.cycle;
  }
  EXPECT_EQ(WordAt(streak, kSecondData), 8);
  // Without a second parameter to keep the cycle in: false, nothing kept.
  State().cycleCount = 20;
  EXPECT_FALSE(Holds(Record(kTimer, -7, {WordParameter(2, 0)})));
  EXPECT_FALSE(Holds(Record(kTimer, -7, {WordParameter(2, 0), RawParameter(2, {1, 0})})));
}

TEST_F(TimerObject, EveryIntervalArmedFiresOneIntervalAfterTheFirstEvaluation) {
  struct Case {
    std::uint32_t duration;
    std::vector<int> firstTrue;  // cycles after the arming one
  } cases[] = {
      {20, {50, 100, 150}},
      // Time overshot in one period is taken from the next: 1020, 2010,
      // 3000 ms.
      {30, {34, 67, 100}},
  };
  for (const Case& c : cases) {
    std::byte* every = Keep(Record(kTimer, -8, {WordParameter(2, 1000), WordParameter(2, 0)}));
    State().lastCycleDuration = c.duration;
    EXPECT_FALSE(Holds(every));  // arms
    std::vector<int> fired;
    for (int cycle = 1; cycle <= c.firstTrue.back(); ++cycle) {
      if (Holds(every)) fired.push_back(cycle);
    }
    EXPECT_EQ(fired, c.firstTrue) << c.duration;
  }
  EXPECT_FALSE(Holds(Record(kTimer, -8, {WordParameter(2, 1000)})));
}

TEST_F(TimerObject, ActionsStartNamedTimersDueFromTheFrameTime) {
  State().lastCycleTime = 1000;
  std::byte* once = Keep(Record(kTimer, 1, {WordParameter(2, 250), ExpressionParameter(45, Tokens(L"\"Ping\""))}));
  Act(once);
  Act(Record(kTimer, 2,
             {ExpressionParameter(22, Tokens(L"500")), ExpressionParameter(22, Tokens(L"3")), WordParameter(2, 500),
              StringParameter(L"Beat")}));
  // No delay to read: nothing started.
  Act(Record(kTimer, 1, {RawParameter(2, {}), StringParameter(L"Never")}));
  Act(Record(kTimer, 2, {WordParameter(2, 0), WordParameter(2, 3)}));

  player::NamedTimer* ping = Events().timers;
  ASSERT_NE(ping, nullptr);
  EXPECT_STREQ(ping->name, L"Ping");
  EXPECT_EQ(ping->repeating, 0);
  EXPECT_EQ(ping->due, 1250u);
  player::NamedTimer* beat = ping->next;
  ASSERT_NE(beat, nullptr);
  EXPECT_EQ(beat->next, nullptr);
  EXPECT_STREQ(beat->name, L"Beat");
  EXPECT_EQ(beat->repeating, 1);
  EXPECT_EQ(beat->due, 1500u);
  EXPECT_EQ(beat->interval, 500u);
  EXPECT_EQ(beat->remaining, 3);

  // Count 3 every 500 ms: indexes 0, 1 and 2, the first at the delay.
  std::vector<std::int32_t> indexes;
  for (std::uint32_t time = 1500; time <= 3500; time += 500) {
    Events().triggerParameters[1] = -1;
    State().lastCycleTime = time;
    player::RunTimerEvents(header);
    if (Events().triggerParameters[1] != -1) indexes.push_back(IntegerExpression(kTimer, 5));
  }
  EXPECT_EQ(indexes, std::vector<std::int32_t>({0, 1, 2}));
  EXPECT_EQ(Events().timers, nullptr);
}

}  // namespace
}  // namespace qvx::test
