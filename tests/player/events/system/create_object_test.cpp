// The create object's conditions over the selection fixture: the counting
// rule (selections of this event, all instances otherwise, none under a
// failed OR alternative, never an object being destroyed, zones skipping
// sizeless objects), the random picks and the seed, the fixed-value pick,
// flags and values over the kind walks.
#include <gtest/gtest.h>

#include <vector>

#include "events/selection/object_lists.h"
#include "player/events/system/system_fixture.h"

namespace qvx::test {
namespace {

using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::ParameterSpec;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;
using tools::ZoneParameter;
using Numbers = std::vector<std::int16_t>;

constexpr std::int16_t kText = 3;

ParameterSpec Zone(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
  return ZoneParameter(4, left, top, right, bottom);
}
ParameterSpec Compare(std::int16_t code, std::int32_t value) {
  Tokens tokens;
  tokens.Integer(value);
  return ComparisonParameter(23, code, tokens);
}

// The seed's next value and the index it picks among `count`, as the
// generator steps it.
std::uint16_t NextSeed(std::uint16_t seed) { return static_cast<std::uint16_t>(seed * 31415u + 1u); }
std::int32_t IndexOf(std::uint16_t seed, std::int32_t count) {
  return static_cast<std::int32_t>((std::uint32_t{seed} * static_cast<std::uint32_t>(count)) >> 16);
}

class CreateObject : public SystemFixture {
 protected:
  // Actives A (objects 0-2 at x 0, 10, 20) and B (3-4 at x 30, 40), a
  // text object T (5 at x 50); all 10 x 10, y 0.
  CreateObject() {
    a_ = AddInfo(kActive);
    b_ = AddInfo(kActive);
    t_ = AddInfo(kText);
    for (std::int16_t n = 0; n < 3; ++n) AddActive(a_, n, 10 * n, 0);
    for (std::int16_t n = 3; n < 5; ++n) AddActive(b_, n, 10 * n, 0);
    AddActive(t_, 5, 50, 0);
    header.liveObjects = 6;
  }
  bool Holds(const RecordSpec& spec) { return SystemFixture::Holds(spec); }
  // The selections of A, B and T after the condition, in a new event.
  std::vector<Numbers> After(const RecordSpec& spec, bool& result) {
    NextEvent();
    result = Holds(spec);
    return Selections();
  }
  std::vector<Numbers> Selections() {
    std::vector<Numbers> all;
    for (const std::int16_t info : {a_, b_, t_}) {
      all.push_back(Info(info).selectionStamp == Events().selectionStamp ? Selected(info) : Numbers({-1}));
    }
    return all;
  }
  std::int16_t a_ = 0, b_ = 0, t_ = 0;
};

const Numbers kUntouched{-1};

TEST_F(CreateObject, CountsFollowSelectionsDestructionAndZoneSizes) {
  // -3 counts the five actives; -15 the run's live objects.
  struct Case {
    RecordSpec condition;
    bool holds;
  } cases[] = {
      {Record(kCreate, -3, {Compare(0, 5)}), true},
      {Record(kCreate, -3, {Compare(1, 5)}), false},
      {Record(kCreate, -15, {Compare(0, 6)}), true},
      {Record(kCreate, -15, {Compare(3, 6)}), false},
      // Zone 0..25 holds objects 0, 1, 2 (x 0, 10, 20).
      {Record(kCreate, -2, {Zone(0, 0, 25, 10), Compare(0, 3)}), true},
      {Record(kCreate, -14, {Zone(0, 0, 60, 10), Compare(0, 6)}), true},
      {Record(kCreate, -1, {Zone(60, 0, 100, 10)}), true},
      {Record(kCreate, -1, {Zone(45, 0, 60, 10)}), true},  // only the text object
      {Record(kCreate, -13, {Zone(45, 0, 60, 10)}), false},
      // An unknown comparison code fails.
      {Record(kCreate, -3, {Compare(9, 5)}), false},
      // A zone too short to read: false.
      {Record(kCreate, -1, {WordParameter(3, 0)}), false},
  };
  for (const Case& c : cases) {
    NextEvent();
    EXPECT_EQ(Holds(c.condition), c.holds) << c.condition.number;
  }

  // Zero-sized objects are not counted in zones, but -6 keeps them.
  Object(1).width = 0;
  Object(2).height = 0;
  NextEvent();
  EXPECT_TRUE(Holds(Record(kCreate, -2, {Zone(0, 0, 25, 10), Compare(0, 1)})));
  bool result = false;
  EXPECT_EQ(After(Record(kCreate, -6, {Zone(0, 0, 25, 10)}), result), (std::vector<Numbers>{{0, 1, 2}, {}, kUntouched}));
  EXPECT_TRUE(result);
  EXPECT_EQ(After(Record(kCreate, -18, {Zone(25, 0, 60, 10)}), result), (std::vector<Numbers>{{}, {3, 4}, {5}}));

  // An object being destroyed never counts.
  Object(3).state = kStateDestroying;
  NextEvent();
  EXPECT_TRUE(Holds(Record(kCreate, -3, {Compare(0, 4)})));
  Object(3).state = 0;

  // A selection of this event counts as it stands: -6 left A object 0 and
  // B nothing, so the actives count 1.
  NextEvent();
  EXPECT_TRUE(Holds(Record(kCreate, -6, {Zone(0, 0, 5, 10)})));
  EXPECT_TRUE(Holds(Record(kCreate, -3, {Compare(0, 1)})));

  // Under a failed OR alternative, what was not touched counts nothing.
  NextEvent();
  Events().alternativeFailed = 1;
  EXPECT_TRUE(Holds(Record(kCreate, -3, {Compare(0, 0)})));
  EXPECT_TRUE(Holds(Record(kCreate, -13, {Zone(0, 0, 100, 10)})));
  Events().alternativeFailed = 0;
}

TEST_F(CreateObject, RandomPicksMoveTheSeedOnlyWithSomethingToPick) {
  header.randomSeed = 1234;
  bool result = false;
  // -5 among the five actives; only the actives' selections change.
  const std::uint16_t seed = NextSeed(1234);
  const std::int32_t index = IndexOf(seed, 5);
  const std::vector<Numbers> picked = After(Record(kCreate, -5), result);
  EXPECT_TRUE(result);
  EXPECT_EQ(header.randomSeed, seed);
  std::vector<Numbers> expected{{}, {}, kUntouched};
  expected[index < 3 ? 0 : 1] = Numbers({static_cast<std::int16_t>(index)});
  EXPECT_EQ(picked, expected);

  // -17 among all six: every selection is emptied but the picked one's.
  header.randomSeed = 777;
  const std::int32_t any = IndexOf(NextSeed(777), 6);
  const std::vector<Numbers> one = After(Record(kCreate, -17), result);
  std::vector<Numbers> only{{}, {}, {}};
  only[any < 3 ? 0 : any < 5 ? 1 : 2] = Numbers({static_cast<std::int16_t>(any)});
  EXPECT_EQ(one, only);

  // Nothing to pick: false, the seed stays.
  header.randomSeed = 4321;
  struct Empty {
    RecordSpec condition;
  } empties[] = {{Record(kCreate, -4, {Zone(100, 100, 200, 200)})},
                 {Record(kCreate, -16, {Zone(100, 100, 200, 200)})}};
  for (const Empty& e : empties) {
    NextEvent();
    EXPECT_FALSE(Holds(e.condition));
    EXPECT_EQ(header.randomSeed, 4321);
  }
  for (std::int16_t n = 0; n < 5; ++n) Object(n).state = kStateDestroying;
  NextEvent();
  EXPECT_FALSE(Holds(Record(kCreate, -5)));
  EXPECT_EQ(header.randomSeed, 4321);
  NextEvent();
  const std::uint16_t before = header.randomSeed;
  EXPECT_TRUE(Holds(Record(kCreate, -17)));  // the text object is left
  EXPECT_EQ(Selected(t_), Numbers({5}));
  EXPECT_EQ(header.randomSeed, NextSeed(before));
  Object(5).state = kStateDestroying;
  NextEvent();
  EXPECT_FALSE(Holds(Record(kCreate, -17)));
  EXPECT_EQ(header.randomSeed, NextSeed(before));
}

TEST_F(CreateObject, AFixedValuePicksItsObjectUnlessGoneOrEmptied) {
  auto fixed = [&](std::int16_t number) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Object(number).creationNumber) << 16 | number);
  };
  auto pick = [&](std::int32_t value, std::int16_t n = -7) {
    return Holds(Record(kCreate, n, {Integer(value)}));
  };
  NextEvent();
  EXPECT_TRUE(pick(fixed(4)));
  EXPECT_EQ(Selections(), (std::vector<Numbers>{kUntouched, {4}, kUntouched}));
  // The slot reused by another object: its creation number no longer matches.
  const std::int32_t old = fixed(2);
  Object(2).creationNumber = 77;
  NextEvent();
  EXPECT_FALSE(pick(old));
  EXPECT_FALSE(pick(0x10000 + 40));  // an empty slot
  EXPECT_FALSE(pick(-1));
  // Creation numbers from 0x8000 on give negative fixed values.
  Object(2).creationNumber = 0x9001;
  EXPECT_LT(fixed(2), 0);
  EXPECT_TRUE(pick(fixed(2), -19));
  EXPECT_EQ(Selected(a_), Numbers({2}));
  // An earlier condition narrowed A: the named object still becomes the
  // only one; one that emptied A makes the pick fail.
  NextEvent();
  EXPECT_TRUE(Holds(Record(kCreate, -6, {Zone(0, 0, 5, 10)})));
  EXPECT_TRUE(pick(fixed(1)));
  EXPECT_EQ(Selected(a_), Numbers({1}));
  NextEvent();
  EXPECT_FALSE(Holds(Record(kCreate, -6, {Zone(200, 0, 300, 10)})));
  EXPECT_FALSE(pick(fixed(1)));
}

TEST_F(CreateObject, FlagsAndValuesKeepObjectsOfTheirKinds) {
  RunValue values[5][2]{};
  const std::int32_t stored[5] = {5, 7, 7, 9, 7};
  for (std::int16_t n = 0; n < 5; ++n) {
    values[n][0].integer = stored[n];
    values[n][1].type = kRunValueDouble;
    values[n][1].real = 2.9;
    Values(Object(n)).values = values[n];
    Values(Object(n)).valueCount = 2;
    Values(Object(n)).alterableFlags = n % 2 ? 0x2u : 0u;
  }
  Values(Object(5)).alterableFlags = 0x2u;
  bool result = false;
  // Flag 33 is flag 1.
  EXPECT_EQ(After(Record(kCreate, -11, {Integer(33)}), result), (std::vector<Numbers>{{1}, {3}, kUntouched}));
  EXPECT_EQ(After(Record(kCreate, -12, {ExpressionParameter(22, Tokens(L"30 + 3"))}), result),
            (std::vector<Numbers>{{0, 2}, {4}, kUntouched}));
  EXPECT_EQ(After(Record(kCreate, -21, {Integer(1)}), result), (std::vector<Numbers>{{1}, {3}, {5}}));
  // Without values, a flag is off.
  Object(0).valuesOffset = 0;
  EXPECT_EQ(After(Record(kCreate, -22, {Integer(1)}), result), (std::vector<Numbers>{{0, 2}, {4}, {}}));

  // Values: index 0 equal to 7; an object without values is kept untested.
  EXPECT_EQ(After(Record(kCreate, -8, {WordParameter(3, 0), Compare(0, 7)}), result),
            (std::vector<Numbers>{{0, 1, 2}, {4}, kUntouched}));
  // Index 1 holds 2.9, compared as 2; past the values, and a negative
  // index, compare as 0.
  EXPECT_EQ(After(Record(kCreate, -8, {ExpressionParameter(53, Tokens(L"1")), Compare(0, 2)}), result),
            (std::vector<Numbers>{{0, 1, 2}, {3, 4}, kUntouched}));
  EXPECT_EQ(After(Record(kCreate, -20, {WordParameter(3, 5), Compare(0, 0)}), result),
            (std::vector<Numbers>{{0, 1, 2}, {3, 4}, {5}}));
  EXPECT_EQ(After(Record(kCreate, -20, {ExpressionParameter(53, Tokens(L"-3")), Compare(5, 0)}), result),
            (std::vector<Numbers>{{0}, {}, {}}));
  EXPECT_TRUE(result);
}

TEST_F(CreateObject, LineKeepsTheObjectsItCrossesAndTheCountIsTheLiveOnes) {
  bool result = false;
  // A horizontal line at y 5 from x 5 to 25 crosses objects 0, 1 and 2.
  EXPECT_EQ(After(Record(kCreate, -23, {Integer(5), Integer(5), Integer(25), Integer(5)}), result),
            (std::vector<Numbers>{{0, 1, 2}, {}, {}}));
  EXPECT_TRUE(result);
  EXPECT_EQ(IntegerExpression(kCreate, 0), 6);
}

}  // namespace
}  // namespace qvx::test
