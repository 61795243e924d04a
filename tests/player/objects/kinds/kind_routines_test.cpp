/*
 * Checks how counter, score and text objects respond to actions, conditions and expressions. A
 * test builds a property block in memory, has the kind's creation routine read it, and then swaps
 * the object's display routine for one that merely counts. Most changes go through the dispatchers
 * as encoded records, after which the test compares the object's raw fields, the values its
 * expressions give and the number of displays. That number is shared by the whole program and
 * starts again from zero with each fixture, so the expected figures are totals since the start of
 * a test, not per step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "events/dispatch/dispatchers.h"
#include "events/expressions/value_conversions.h"
#include "objects/kinds/counter_object.h"
#include "objects/kinds/text_object.h"
#include "player/events/common/common_fixture.h"
#include "qvx/application_record.h"

namespace qvx::test {
namespace {

using player::DoubleValue;
using player::IntegerValue;

using player::CounterOf;
using player::TextOf;
using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::Record;
using tools::Tokens;
using tools::WordParameter;

// Object kinds as the encoded records carry them. The fixture's destructor compares a header's
// kind with the text number to find what it must destroy.
constexpr std::int16_t kTextKindNumber = 3;
constexpr std::int16_t kScore = 5;
constexpr std::int16_t kCounterKindNumber = 7;

// Kept outside the fixture because a display routine is a plain function pointer that receives the
// object alone, with no way to reach the running test.
std::int32_t& Displays() {
  static std::int32_t count = 0;
  return count;
}
std::int32_t QVX_STDCALL CountDisplay(ObjectHeader*) {
  ++Displays();
  return 0;
}

// Objects of the counter and text kinds made by hand in the selection
// fixture's records (room enough for the kinds' fields behind a bare
// header), created by their kind routines from property blocks laid out
// as the loader leaves them in memory.
class KindRoutines : public CommonFixture {
 protected:
  // The run state gets a destroy-later table owned by the fixture, so that Marked can read what
  // the routines set there.
  KindRoutines() {
    header.state->destroyLater = destroyLater_.data();
    Events().actionsRunning = 1;
    Displays() = 0;
  }
  // Text objects are destroyed before the blocks are freed, because their properties still point
  // into those blocks. Slots without a run header are passed over.
  ~KindRoutines() override {
    for (std::int32_t n = 0; n < kObjects; ++n) {
      ObjectHeader& object = Object(static_cast<std::int16_t>(n));
      if (object.kind == kTextKindNumber && object.runHeader) player::DestroyTextObject(&object, true);
    }
    for (std::uint8_t*& block : blocks_) FreeBlock(block);
  }

  // In-memory properties: the kind data's offset at 12, a counter's block's at 10.
  const std::uint8_t* Properties(const std::vector<std::uint8_t>& kindData,
                                 const std::vector<std::uint8_t>& counter = {}) {
    // The first 64 bytes stand for the fixed part of the properties and stay zero apart from the
    // size and the offsets. Kind data therefore starts at offset 64.
    std::vector<std::uint8_t> block(64, 0);
    if (!kindData.empty()) {
      player::Store(block.data() + kPropertyKindData, static_cast<std::uint16_t>(block.size()));
      block.insert(block.end(), kindData.begin(), kindData.end());
      // Rounds up to a multiple of four, so that a counter block behind the kind data starts
      // aligned: 94 bytes become 96.
      block.resize((block.size() + 3) & ~std::size_t{3});
    }
    // Without a counter block its offset stays 0, which is how the score objects below are made.
    if (!counter.empty()) {
      player::Store(block.data() + kPropertyCleared10, static_cast<std::uint16_t>(block.size()));
      block.insert(block.end(), counter.begin(), counter.end());
    }
    // Written after both inserts, as it has to give the full length including the padding.
    player::Store(block.data(), static_cast<std::uint32_t>(block.size()));
    // The vector owns the allocation from the start, so the destructor frees it. The reference is
    // good just until the next emplace_back; the returned pointer is to the heap block itself,
    // which stays put when the vector grows.
    std::uint8_t*& heap = blocks_.emplace_back(nullptr);
    EXPECT_TRUE(AllocateBlock(block.size(), heap));
    std::memcpy(heap, block.data(), block.size());
    return heap;
  }

  // The counter block is 14 bytes: a word left at zero, then the initial value at 2, the minimum
  // at 6 and the maximum at 10. These lie off four-byte boundaries, hence memcpy. The counting
  // display routine is put in after creation, so it replaces whatever was there before.
  ObjectHeader& MakeCounter(std::int16_t info, std::int16_t number, std::int32_t initial, std::int32_t minimum,
                            std::int32_t maximum) {
    ObjectHeader& object = AddInstance(info, number);
    std::vector<std::uint8_t> counter(14, 0);
    std::memcpy(counter.data() + 2, &initial, 4);
    std::memcpy(counter.data() + 6, &minimum, 4);
    std::memcpy(counter.data() + 10, &maximum, 4);
    tools::CounterKindSpec kind;
    const std::uint8_t* properties = Properties(tools::EncodeCounterKindData(kind), counter);
    object.properties = reinterpret_cast<ObjectProperties*>(const_cast<std::uint8_t*>(properties));
    player::CreateCounter(&object, properties, nullptr);
    object.display = CountDisplay;
    return object;
  }

  // Makes a text object with one entry for each paragraph. The creation flags decide whether it
  // keeps an own text: with kTextKeepsOwnText the first paragraph is copied at creation.
  ObjectHeader& MakeText(std::int16_t info, std::int16_t number, const std::vector<std::wstring>& paragraphs,
                         std::uint16_t creationFlags = 0) {
    ObjectHeader& object = AddInstance(info, number);
    std::vector<tools::TextEntrySpec> entries;
    for (const std::wstring& text : paragraphs) entries.push_back({0, 0, 0x123456, text});
    const std::uint8_t* properties =
        Properties(tools::EncodeTextKindData(tools::StringWidth::Wide, entries, 80, 20));
    object.properties = reinterpret_cast<ObjectProperties*>(const_cast<std::uint8_t*>(properties));
    ObjectCreateParams params{};
    params.creationFlags = creationFlags;
    player::CreateTextObject(&object, properties, &params);
    object.display = CountDisplay;
    return object;
  }

  // Goes through the dispatcher instead of calling a routine directly, so a test also covers which
  // routine a kind and action number lead to.
  void Run(const tools::RecordSpec& spec, std::int16_t info) {
    NextActionRun();
    player::DispatchAction(header, RecordOf(spec, info).data());
  }
  void RunWith(std::int16_t kind, std::int16_t number, std::int16_t info, Tokens tokens) {
    Run(Record(kind, number, {ExpressionParameter(22, std::move(tokens))}), info);
  }
  // For expressions without arguments. One that takes an index needs its tokens built by hand,
  // with the index and a closing token.
  RunValue Expression(std::int16_t kind, std::int16_t number, std::int16_t info) {
    return Evaluate(Tokens().Object(kind, number, Info(info).number), info);
  }

  // The token calls return a reference to the builder, here a temporary, so its contents are moved
  // into the result before it dies.
  static Tokens Real(double value) { return std::move(Tokens().Double(value)); }
  static Tokens Whole(std::int32_t value) { return std::move(Tokens().Integer(value)); }

  // One bit per object number, 32 to a word: number 40 would be bit 8 of word 1. The four words
  // cover numbers 0 to 127, and the index is not checked.
  bool Marked(std::int32_t number) const { return (destroyLater_[static_cast<std::size_t>(number / 32)] >> (number % 32)) & 1u; }

 private:
  std::vector<std::uint8_t*> blocks_;
  std::array<std::uint32_t, 4> destroyLater_{};
};

TEST_F(KindRoutines, CounterObjectValuesAreClampedAndADoubleMakesADoubleCounterForGood) {
  const std::int16_t info = AddInfo(kCounterKindNumber);
  ObjectHeader& counter = MakeCounter(info, 1, 5, 0, 10);
  EXPECT_EQ(CounterOf(counter).value.integer, ~5) << "held complemented";

  RunWith(kCounterKindNumber, 81, info, Whole(20));
  EXPECT_EQ(player::CounterValue(counter).integer, 10);
  // The raw field is -11 for a value of 10; CounterValue undoes the complement.
  EXPECT_EQ(CounterOf(counter).value.integer, ~10);
  EXPECT_EQ(Displays(), 1);

  RunWith(kCounterKindNumber, 82, info, Whole(3));
  EXPECT_EQ(CounterOf(counter).value.type, kRunValueInteger);
  EXPECT_EQ(player::CounterValue(counter).integer, 7);

  RunWith(kCounterKindNumber, 81, info, Real(0.5));
  ASSERT_EQ(CounterOf(counter).value.type, kRunValueDouble);
  EXPECT_DOUBLE_EQ(CounterOf(counter).value.real, 7.5) << "doubles are held as they are";
  // Integers set later stay doubles.
  RunWith(kCounterKindNumber, 80, info, Whole(4));
  ASSERT_EQ(CounterOf(counter).value.type, kRunValueDouble);
  EXPECT_DOUBLE_EQ(CounterOf(counter).value.real, 4.0);
  RunWith(kCounterKindNumber, 81, info, Real(100.25));
  EXPECT_DOUBLE_EQ(CounterOf(counter).value.real, 10.0);
  const RunValue value = Expression(kCounterKindNumber, 80, info);
  EXPECT_EQ(value.type, kRunValueDouble);
  EXPECT_DOUBLE_EQ(value.real, 10.0);
}

// What counts is the value after clamping: -3 becomes 0, which differs from 5, so that one is
// displayed.
TEST_F(KindRoutines, CounterObjectSettingTheSameValueAgainDoesNotRedisplay) {
  const std::int16_t info = AddInfo(kCounterKindNumber);
  ObjectHeader& counter = MakeCounter(info, 1, 5, 0, 10);
  RunWith(kCounterKindNumber, 80, info, Whole(5));
  EXPECT_EQ(Displays(), 0);
  RunWith(kCounterKindNumber, 80, info, Whole(-3));
  EXPECT_EQ(player::CounterValue(counter).integer, 0);
  EXPECT_EQ(Displays(), 1);
}

// Action 84 sets the maximum and 83 the minimum. 3.9 becomes 3 in the integer and the double field
// alike, and the value 5 is pulled down to 3 with it.
TEST_F(KindRoutines, CounterObjectBoundsTruncateAndClampTheValueAgain) {
  const std::int16_t info = AddInfo(kCounterKindNumber);
  ObjectHeader& counter = MakeCounter(info, 1, 5, 0, 10);
  RunWith(kCounterKindNumber, 84, info, Real(3.9));
  EXPECT_EQ(CounterOf(counter).maximum, 3);
  EXPECT_DOUBLE_EQ(CounterOf(counter).maximumDouble, 3.0);
  EXPECT_EQ(player::CounterValue(counter).integer, 3);
  RunWith(kCounterKindNumber, 83, info, Whole(-2));
  EXPECT_EQ(Expression(kCounterKindNumber, 81, info).integer, -2);
  EXPECT_EQ(Expression(kCounterKindNumber, 81, info).type, kRunValueInteger);
  // 3 - 0.5 makes the value a double, and from then on the bounds are given as doubles too,
  // although they were set as whole numbers.
  RunWith(kCounterKindNumber, 81, info, Real(-0.5));
  EXPECT_EQ(Expression(kCounterKindNumber, 82, info).type, kRunValueDouble);
  EXPECT_DOUBLE_EQ(Expression(kCounterKindNumber, 82, info).real, 3.0);
}

// Both colour actions are run with a different parameter form, code 22 for an expression and 24
// for a stored colour. Expressions 83 and 84 read the two colours back unchanged, and each action
// displays the object once.
TEST_F(KindRoutines, CounterObjectColoursComeFromAnExpressionOrTheStoredColour) {
  const std::int16_t info = AddInfo(kCounterKindNumber);
  MakeCounter(info, 1, 5, 0, 10);
  RunWith(kCounterKindNumber, 85, info, Whole(0x00102030));
  Run(Record(kCounterKindNumber, 86, {WordParameter(24, 0x00405060)}), info);
  EXPECT_EQ(Expression(kCounterKindNumber, 83, info).integer, 0x00102030);
  EXPECT_EQ(Expression(kCounterKindNumber, 84, info).integer, 0x00405060);
  EXPECT_EQ(Displays(), 2);
}

TEST_F(KindRoutines, CounterObjectComparisonKeepsTheInstancesThatPass) {
  const std::int16_t info = AddInfo(kCounterKindNumber);
  MakeCounter(info, 1, 3, 0, 10);
  MakeCounter(info, 2, 8, 0, 10);
  // The third instance ends at 5.5, made a double before it is set so that the fraction survives.
  // Against 5 it must count as greater; cut to a whole number it would be equal and drop out of
  // the first case.
  ObjectHeader& real = MakeCounter(info, 3, 0, 0, 10);
  player::SetCounterValue(real, IntegerValue(5));
  RunValue half = DoubleValue(5.5);
  player::PromoteCounterValue(real, half);
  player::SetCounterValue(real, half);
  struct Case {
    std::int16_t comparison;
    std::int32_t against;
    std::vector<std::int16_t> kept;
  };
  // Comparison codes: 0 =, 1 <>, 2 <=, 3 <, 4 >=, 5 >.
  for (const Case& c : std::vector<Case>{{5, 5, {2, 3}}, {3, 5, {1}}, {0, 8, {2}}, {1, 8, {1, 3}}, {0, 9, {}}}) {
    // A condition narrows the selection, so each case needs a fresh event: the second keeps
    // instance 1, which the first has dropped.
    NextEvent();
    std::vector<std::byte>& record =
        RecordOf(Record(kCounterKindNumber, -81, {ComparisonParameter(23, c.comparison, Whole(c.against))}), info);
    // The condition holds exactly when an instance is left, so the last case, equal to 9, gives
    // false and an empty selection.
    EXPECT_EQ(player::DispatchLoopCondition(header, record.data()), !c.kept.empty()) << c.comparison;
    EXPECT_EQ(Selected(info), c.kept) << c.comparison << " " << c.against;
  }
}

TEST_F(KindRoutines, ScoreObjectsFollowTheirPlayer) {
  // Scores are held complemented like counter values, so ~0 is a score of 0.
  std::array<std::int32_t, 4> scores{~0, ~0, ~0, ~0};
  ApplicationRecord application{};
  application.scores = scores.data();
  header.application = &application;
  const std::int16_t info = AddInfo(kScore);
  std::vector<ObjectHeader*> objects;
  for (std::int16_t player = 1; player <= 2; ++player) {
    ObjectHeader& object = AddInstance(info, player);
    tools::CounterKindSpec kind;
    // Players count from 1 in the kind data but from 0 in UpdatePlayerCounters and the score
    // table: scores[1] belongs to the second object.
    kind.player = static_cast<std::uint16_t>(player);
    const std::uint8_t* properties = Properties(tools::EncodeCounterKindData(kind));
    object.properties = reinterpret_cast<ObjectProperties*>(const_cast<std::uint8_t*>(properties));
    player::CreateCounter(&object, properties, nullptr);
    object.display = CountDisplay;
    objects.push_back(&object);
  }
  header.liveObjects = 2;
  // A player's score set by the player object shows at once.
  player::UpdatePlayerCounters(header, 0, kScore, 1234);
  EXPECT_EQ(player::CounterValue(*objects[0]).integer, 1234);
  EXPECT_EQ(player::CounterValue(*objects[1]).integer, 0);
  EXPECT_EQ(Displays(), 1);
  // A score changed behind its back shows on the next game cycle.
  scores[1] = ~77;
  // Gives 2 when the counter takes over a changed score, and 0 once both agree.
  EXPECT_EQ(player::FollowPlayerScore(objects[1]), 2);
  EXPECT_EQ(player::CounterValue(*objects[1]).integer, 77);
  EXPECT_EQ(player::FollowPlayerScore(objects[1]), 0);
  // A double showing the same score (a position can give one) stays as it is.
  CounterOf(*objects[1]).value = DoubleValue(77.5);
  // 77.5 cut to a whole number is 77, the stored score, so the counter is not overwritten.
  EXPECT_EQ(player::FollowPlayerScore(objects[1]), 0);
  EXPECT_EQ(player::CounterValue(*objects[1]).type, kRunValueDouble);
  EXPECT_EQ(CounterOf(*objects[0]).minimum, -999999999);
  // The application record is local to this test, so the header must not keep pointing to it.
  header.application = nullptr;
}

TEST_F(KindRoutines, TextObjectParagraphActions) {
  const std::int16_t info = AddInfo(kTextKindNumber);
  ObjectHeader& text = MakeText(info, 1, {L"One", L"Two", L"Three"});
  // The rows run in order on one object: each starts from the paragraph the row before left, and
  // the displays add up.
  struct Step {
    std::int16_t action;
    std::int32_t value;  // of the expression, for 84
    std::int32_t paragraph;
    std::int32_t displays;
  };
  for (const Step& s : std::vector<Step>{{86, 0, 1, 1},
                                         {86, 0, 2, 2},
                                         {86, 0, 2, 2},  // the last: nothing, no redisplay
                                         {85, 0, 1, 3},
                                         {84, 1, 0, 4},   // counted from 1
                                         {85, 0, 0, 4},   // not below the first
                                         {84, 0, -1, 5},  // the own text
                                         {84, 9, 2, 6}}) {
    // Only action 84 carries a parameter; 85 and 86 step back and forward from the current
    // paragraph.
    if (s.action == 84) {
      RunWith(kTextKindNumber, 84, info, Whole(s.value));
    } else {
      Run(Record(kTextKindNumber, s.action), info);
    }
    EXPECT_EQ(TextOf(text).paragraph, s.paragraph) << s.action << " " << s.value;
    EXPECT_EQ(Displays(), s.displays) << s.action << " " << s.value;
  }
  EXPECT_EQ(std::wstring(player::ShownText(text)), L"Three");
  // The paragraph parameter (code 31) holds the index itself, from 0.
  Run(Record(kTextKindNumber, 84, {tools::RawParameter(31, {1, 0})}), info);
  // The bytes 1, 0 are the little-endian word 1, which selects the second paragraph. The same
  // number from an expression would select the first.
  EXPECT_EQ(TextOf(text).paragraph, 1);
  Run(Record(kTextKindNumber, 86), info);
  // Expressions count from 1, so index 2 reads as 3.
  EXPECT_EQ(Expression(kTextKindNumber, 80, info).integer, 3);
  EXPECT_EQ(Expression(kTextKindNumber, 84, info).integer, 3);
}

TEST_F(KindRoutines, TextObjectSettingTheSameTextTwiceDoesNothingTheSecondTime) {
  const std::int16_t info = AddInfo(kTextKindNumber);
  ObjectHeader& text = MakeText(info, 1, {L"One"});
  Run(Record(kTextKindNumber, 88, {ExpressionParameter(22, Tokens().String(L"Hello"))}), info);
  EXPECT_EQ(TextOf(text).paragraph, -1);
  EXPECT_EQ(Displays(), 1);
  // Cleared by hand so that a second action doing any work would show up as the flag being set
  // again.
  TextOf(text).needsMeasuring = 0;
  Run(Record(kTextKindNumber, 88, {ExpressionParameter(22, Tokens().String(L"Hello"))}), info);
  EXPECT_EQ(Displays(), 1);
  EXPECT_EQ(TextOf(text).needsMeasuring, 0);
  EXPECT_STREQ(Expression(kTextKindNumber, 81, info).text, L"Hello");
  EXPECT_EQ(Expression(kTextKindNumber, 80, info).integer, 0) << "the own text is paragraph 0 to expressions";
  // A number is no text: the empty string.
  RunWith(kTextKindNumber, 88, info, Whole(5));
  EXPECT_STREQ(Expression(kTextKindNumber, 81, info).text, L"");
}

TEST_F(KindRoutines, TextObjectParagraphExpressionTakesAnIndex) {
  const std::int16_t info = AddInfo(kTextKindNumber);
  MakeText(info, 1, {L"One", L"Two"}, player::kTextKeepsOwnText);
  // The text is copied into a string at once, so the comparison does not depend on how long the
  // evaluated text lasts.
  auto paragraph = [&](std::int32_t index) {
    Tokens tokens;
    tokens.Object(kTextKindNumber, 82, Info(info).number).Integer(index).Close();
    return std::wstring(Evaluate(tokens, info).text);
  };
  EXPECT_EQ(paragraph(1), L"Two");
  EXPECT_EQ(paragraph(7), L"Two") << "the last";
  EXPECT_EQ(paragraph(-1), L"One") << "the own text, copied at creation";
}

// With a count of 0 there is no last paragraph to stop at, so stepping and selecting must leave
// the text empty. The expression still has to give an empty string, since EXPECT_STREQ tells that
// from a null pointer.
TEST_F(KindRoutines, TextObjectWithoutParagraphsShowsItsOwnTextOrNothing) {
  const std::int16_t info = AddInfo(kTextKindNumber);
  ObjectHeader& text = MakeText(info, 1, {}, player::kTextKeepsOwnText);
  EXPECT_EQ(TextOf(text).paragraphCount, 0);
  EXPECT_TRUE(player::ShownText(text).empty());
  Run(Record(kTextKindNumber, 86), info);
  Run(Record(kTextKindNumber, 84, {ExpressionParameter(22, Whole(3))}), info);
  EXPECT_TRUE(player::ShownText(text).empty());
  Tokens tokens;
  tokens.Object(kTextKindNumber, 82, Info(info).number).Integer(0).Close();
  EXPECT_STREQ(Evaluate(tokens, info).text, L"");
  player::SetTextObjectText(text, L"Own");
  EXPECT_EQ(std::wstring(player::ShownText(text)), L"Own");
}

// Each object has its own info, so an action reaches just one of them. The two outcomes exclude
// each other: a hidden object is not marked, and a marked one is not hidden.
TEST_F(KindRoutines, TextObjectHideKeepsAKeptTextAndMarksAnotherForDestruction) {
  const std::int16_t keptInfo = AddInfo(kTextKindNumber);
  ObjectHeader& kept = MakeText(keptInfo, 1, {L"One"}, player::kTextKeepsOwnText);
  const std::int16_t otherInfo = AddInfo(kTextKindNumber);
  ObjectHeader& other = MakeText(otherInfo, 2, {L"One"});
  Run(Record(kTextKindNumber, 80), keptInfo);
  EXPECT_TRUE(kept.state & kStateCreatedHidden);
  EXPECT_FALSE(Marked(1));
  Run(Record(kTextKindNumber, 80), otherInfo);
  EXPECT_TRUE(Marked(2));
  EXPECT_FALSE(other.state & kStateCreatedHidden);
}

TEST_F(KindRoutines, TextObjectParagraphsAreReadOnlyInsideTheirBlock) {
  // A count of 1000 over a table of two offsets: the first paragraph, then
  // one far past the block; the paragraph's text runs to the block's end
  // without its terminator.
  std::vector<std::uint8_t> kind(0x18, 0);
  // The count lies at 0x0C and the offsets at 0x10 and 0x14, so the first entry can start at 0x18.
  // Its text follows eight bytes of entry header.
  const std::uint32_t count = 1000, first = 0x18, beyond = 0x7FFFFFF0;
  std::memcpy(kind.data() + 0x0C, &count, 4);
  std::memcpy(kind.data() + 0x10, &first, 4);
  std::memcpy(kind.data() + 0x14, &beyond, 4);
  kind.resize(0x18 + 8, 0);
  kind[0x18 + 4] = 0x56;  // the colour
  for (const wchar_t c : std::wstring(L"Cut")) {
    kind.push_back(static_cast<std::uint8_t>(c));
    kind.push_back(0);
  }
  const std::int16_t info = AddInfo(kTextKindNumber);
  ObjectHeader& text = AddInstance(info, 1);
  const std::uint8_t* properties = Properties(kind);
  text.properties = reinterpret_cast<ObjectProperties*>(const_cast<std::uint8_t*>(properties));
  ObjectCreateParams params{};
  params.creationFlags = player::kTextKeepsOwnText;
  player::CreateTextObject(&text, properties, &params);
  // From the start of the table to the end of the block there are 24 bytes, room for six offsets
  // at most. The limit of 10 rules out the stored 1000 without fixing the exact count.
  EXPECT_LT(TextOf(text).paragraphCount, 10) << "no more offsets than the block holds";
  EXPECT_EQ(TextOf(text).colour, 0x56u);
  // The block may be padded behind the text: the text is what comes before.
  EXPECT_EQ(std::wstring(player::ShownText(text)).substr(0, 3), L"Cut");
  EXPECT_TRUE(player::ParagraphText(player::TextPropertiesOf(text), 1).empty());
  // The second paragraph can still be selected, as its offset is inside the table; it is the text
  // that comes out empty.
  EXPECT_EQ(player::SelectTextParagraph(text, 1), 1);
  EXPECT_TRUE(player::ShownText(text).empty());
}

}  // namespace
}  // namespace qvx::test
