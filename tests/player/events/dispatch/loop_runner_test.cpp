// The loop form of extension conditions: the walk it keeps to itself, the
// arguments of constant parameters evaluated once for the whole walk, and
// the 8-bit strings it converts for every instance.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "events/dispatch/dispatchers.h"
#include "events/dispatch/parameter_services.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "events/records/event_layout.h"
#include "events/selection/scratch_pool.h"
#include "player/events/dispatch/dispatch_fixture.h"
#include "support/counted_heap.h"

namespace qvx::test {
namespace {

using tools::Record;
using tools::Tokens;

// What the routines saw and what they do to the run header meanwhile.
struct Seen {
  std::vector<std::int16_t> objects;
  std::vector<Word> comparedBits;  // service 19 during the call
  RunHeader* header = nullptr;
  std::byte* nested = nullptr;  // a loop condition the routine runs for object 2
  bool nestedResult = false;
  std::vector<std::string> texts;
};
Seen& seen() {
  static Seen noted;
  return noted;
}

// Returns the object's number, after reading the kept compared value.
Word QVX_STDCALL NumberReadingCompared(ObjectHeader* object, Word, Word) {
  seen().objects.push_back(object->number);
  seen().comparedBits.push_back(player::GetComparisonValue(object, 0, 0));
  return static_cast<Word>(object->number);
}
// The same, then spoils the kept value, as events a routine raises may.
Word QVX_STDCALL NumberSpoilingCompared(ObjectHeader* object, Word p1, Word p2) {
  const Word number = NumberReadingCompared(object, p1, p2);
  object->runHeader->state->events.comparedValues[0] = player::IntegerValue(99);
  return number;
}
// True for even numbers; for object 2 it first runs another loop condition.
Word QVX_STDCALL EvenRunningNested(ObjectHeader* object, Word, Word) {
  seen().objects.push_back(object->number);
  if (object->number == 2 && seen().nested) {
    seen().nestedResult = player::DispatchLoopCondition(*seen().header, seen().nested);
  }
  return static_cast<Word>(object->number % 2 == 0);
}
// Notes its first parameter as an 8-bit string; true.
Word QVX_STDCALL NotingText(ObjectHeader*, Word p1, Word) {
  seen().texts.emplace_back(reinterpret_cast<const char*>(p1));
  return 1;
}
// Equal texts for an 8-bit extension.
Word QVX_STDCALL NarrowAbc(ObjectHeader*, Word, Word) { return reinterpret_cast<Word>("abc"); }


class LoopRunner : public DispatchFixture {
 protected:
  LoopRunner() {
    seen() = Seen{};
    seen().header = &header;
    info = AddInfo(kTestExtensionKind);
    for (std::int16_t n = 1; n <= 8; ++n) AddInstance(info, n);
    other = AddInfo(kTestExtensionKind);
    for (std::int16_t n = 9; n <= 12; ++n) AddInstance(other, n);
    Infos().conditions = conditions_.data();
    Infos().conditionCount = 5;
  }

  // The scratch pool of a run header, two halves of one kilobyte, and the
  // extension's strings made 8-bit.
  RunHeaderState& GiveEightBitScratch() {
    RunHeaderState& state = *header.state;
    state.scratchKilobytes = 1;
    state.scratchHalves[0] = halves_.data();
    state.scratchHalves[1] = halves_.data() + 1024;
    player::SwapScratchHalves(state);
    Slot().wideStrings = 0;
    return state;
  }

  std::int16_t info = 0;
  std::int16_t other = 0;
  std::vector<std::uint8_t> halves_ = std::vector<std::uint8_t>(2 * 1024);
  std::array<ConditionRoutine, 6> conditions_{NumberReadingCompared, EvenRunningNested, NarrowAbc,
                                              NumberSpoilingCompared, NotingText, nullptr};
};

// "number <code> 5" over objects 1 to 8, negated or not: the constant of
// a code-42 parameter (evaluated once for the walk) and the same constant
// as a code-23 expression (evaluated for every object) keep the same
// objects, the ones written out here; and every call sees 5 kept.
TEST_F(LoopRunner, ConstantAndExpressionComparisonsKeepTheSameObjects) {
  struct Row {
    std::int16_t code;
    bool negated;
    std::vector<std::int16_t> kept;
  };
  const Row rows[] = {
      {player::kCompareEqual, false, {5}},
      {player::kCompareDifferent, false, {1, 2, 3, 4, 6, 7, 8}},
      {player::kCompareLessOrEqual, false, {1, 2, 3, 4, 5}},
      {player::kCompareLess, false, {1, 2, 3, 4}},
      {player::kCompareGreaterOrEqual, false, {5, 6, 7, 8}},
      {player::kCompareGreater, false, {6, 7, 8}},
      {player::kCompareGreater, true, {1, 2, 3, 4, 5}},
      {7, false, {}},
      {7, true, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Row& row : rows) {
    for (const bool constant : {true, false}) {
      SCOPED_TRACE(testing::Message() << "code " << row.code << (row.negated ? " negated" : "")
                                      << (constant ? " constant" : " expression"));
      const tools::ParameterSpec parameter = constant ? tools::ValueComparisonParameter(5, row.code)
                                                      : tools::ComparisonParameter(23, row.code, Tokens(L"5"));
      std::vector<std::byte> record = RecordOf(Record(kTestExtensionKind, -81, {parameter}), info);
      if (row.negated) record[player::kRecordNegated] = std::byte{1};
      NextEvent();
      seen().objects.clear();
      seen().comparedBits.clear();
      EXPECT_EQ(player::DispatchLoopCondition(header, record.data()), !row.kept.empty());
      EXPECT_EQ(Selected(info), row.kept);
      EXPECT_EQ(Info(info).selectedCount, static_cast<std::int32_t>(row.kept.size()));
      EXPECT_EQ(seen().objects, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
      EXPECT_EQ(seen().comparedBits, std::vector<Word>(8, Bits(5.0f)));
    }
  }
}

// A routine that replaces the kept value (its result is compared with what
// it left: 99): the next object's call finds the constant kept again.
TEST_F(LoopRunner, EveryObjectFindsTheConstantKept) {
  for (const bool constant : {true, false}) {
    const tools::ParameterSpec parameter = constant ? tools::ValueComparisonParameter(5, player::kCompareLess)
                                                    : tools::ComparisonParameter(23, player::kCompareLess, Tokens(L"5"));
    std::vector<std::byte> record = RecordOf(Record(kTestExtensionKind, -84, {parameter}), info);
    NextEvent();
    seen().comparedBits.clear();
    EXPECT_TRUE(player::DispatchLoopCondition(header, record.data()));
    EXPECT_EQ(Selected(info), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8})) << "each below 99";
    EXPECT_EQ(seen().comparedBits, std::vector<Word>(8, Bits(5.0f))) << constant;
  }
}

// A routine that runs another loop condition in the middle of the walk
// (as events it raises would) leaves the walk where it was: the outer walk
// still removes the odd objects after it, and the inner one narrows its
// own list.
TEST_F(LoopRunner, AWalkNestedInARoutineLeavesTheOuterWalkAlone) {
  std::vector<std::byte> inner = RecordOf(Record(kTestExtensionKind, -82), other);
  std::vector<std::byte> outer = RecordOf(Record(kTestExtensionKind, -82), info);
  seen().nested = inner.data();
  EXPECT_TRUE(player::DispatchLoopCondition(header, outer.data()));
  EXPECT_EQ(Selected(info), (std::vector<std::int16_t>{2, 4, 6, 8}));
  EXPECT_EQ(Info(info).selectedCount, 4);
  EXPECT_TRUE(seen().nestedResult);
  EXPECT_EQ(Selected(other), (std::vector<std::int16_t>{10, 12}));
  EXPECT_EQ(seen().objects, (std::vector<std::int16_t>{1, 2, 9, 10, 11, 12, 3, 4, 5, 6, 7, 8}));
}

// An extension of 8-bit strings: the text converted for every instance
// comes from the scratch pool, no heap block per instance.
TEST_F(LoopRunner, EightBitComparisonsTakeNoHeapBlockPerInstance) {
  RunHeaderState& state = GiveEightBitScratch();
  std::vector<std::byte> record = RecordOf(
      Record(kTestExtensionKind, -83,
             {tools::ComparisonParameter(player::kParameterStringComparison, player::kCompareEqual, Tokens(L"\"abc\""))}),
      info);
  EXPECT_TRUE(player::DispatchLoopCondition(header, record.data()));  // warm: the pool's array of strings
  NextEvent();
  long blocks = -1;
  bool kept = false;
  {
    CountedHeap heap;
    if (heap.counting()) {
      kept = player::DispatchLoopCondition(header, record.data());
      blocks = heap.allocations();
    }
  }
  if (blocks < 0) GTEST_SKIP() << "the heap cannot be counted here";
  EXPECT_TRUE(kept);
  EXPECT_EQ(Selected(info).size(), 8u);
  EXPECT_EQ(blocks, 0);
  player::FreeScratchOverflow(state);
}

// The 8-bit copy in the application's code page, every instance its own
// turn: a unit may take several bytes (UTF-8 here: two for U+00E9, three
// for U+20AC, four for a pair of surrogates).
TEST_F(LoopRunner, EightBitStringsTakeTheBytesOfTheirCodePage) {
  RunHeaderState& state = GiveEightBitScratch();
  struct Row {
    UINT codePage;
    const wchar_t* text;
    const char* bytes;
  };
  const Row rows[] = {
      {65001, L"caf\u00E9 \u20AC \U0001F600", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {1252, L"caf\u00E9 \u20AC", "caf\xE9 \x80"},
      {1252, L"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.codePage);
    application_.codePage = row.codePage;
    std::vector<std::byte> record =
        RecordOf(Record(kTestExtensionKind, -85, {tools::StringParameter(row.text)}), info);
    NextEvent();
    seen().texts.clear();
    EXPECT_TRUE(player::DispatchLoopCondition(header, record.data()));
    EXPECT_EQ(seen().texts, std::vector<std::string>(8, row.bytes));
  }
  player::FreeScratchOverflow(state);
}

}  // namespace
}  // namespace qvx::test
