// The conditions every object kind shares, run through the kind's
// dispatchers as the engine runs them: which instances each keeps, how
// negation turns it, and the bounds of the numbers they read.
#include <gtest/gtest.h>

#include <map>

#include "events/dispatch/dispatchers.h"
#include "events/moved_object_checks.h"
#include "events/selection/scratch_pool.h"
#include "player/events/common/common_fixture.h"

namespace qvx::test {
namespace {

using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::ObjectParameter;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;

class CommonConditions : public CommonFixture {
 protected:
  CommonConditions() {
    info_ = AddInfo(kActive);
    for (std::int16_t i = 0; i < 4; ++i) objects_[i] = &AddActive(info_, i, 100 * i, 10 * i);
  }

  // The loop form on the record; the numbers it keeps selected.
  std::vector<std::int16_t> Keep(RecordSpec spec, bool negated = false, std::int16_t parameterList = -1) {
    spec.negated = negated;
    NextEvent();
    std::vector<std::byte>& record = RecordOf(spec, info_, parameterList);
    last_ = player::DispatchLoopCondition(header, record.data());
    return Selected(info_);
  }
  bool last_ = false;

  std::int16_t info_ = 0;
  ObjectHeader* objects_[4]{};
};

using Numbers = std::vector<std::int16_t>;

// Where an object token keeps its object reference.
constexpr std::size_t kTokenReference = 8;

TEST_F(CommonConditions, ComparisonsPutTheInstanceOnTheLeft) {
  // x of the four: 0, 100, 200, 300.
  struct Case {
    std::int16_t comparison;
    std::int32_t value;
    Numbers kept;
  } cases[] = {{3, 200, {0, 1}}, {5, 100, {2, 3}}, {0, 300, {3}}, {1, 300, {0, 1, 2}}, {2, 0, {0}}, {4, 301, {}}};
  for (const Case& c : cases) {
    Tokens tokens;
    tokens.Integer(c.value);
    EXPECT_EQ(Keep(Record(kActive, -17, {ComparisonParameter(23, c.comparison, tokens)})), c.kept)
        << c.comparison << " " << c.value;
    EXPECT_EQ(last_, !c.kept.empty());
  }
  // A double constant is truncated toward zero; an expression is read for
  // every instance.
  Tokens real;
  real.Double(100.9);
  EXPECT_EQ(Keep(Record(kActive, -17, {ComparisonParameter(23, 0, real)})), Numbers({1}));
  EXPECT_EQ(Keep(Record(kActive, -16, {ComparisonParameter(23, 4, Tokens(L"5 * 4"))})), Numbers({2, 3}));
}

TEST_F(CommonConditions, AnExpressionOfTheWalkedObjectIsReadForEachInstance) {
  // y of the four: 0, 10, 20, 30; x: 0, 100, 200, 300. "y < X(A)" keeps
  // each instance whose own y is below its own x; the first instance's x
  // alone (0) would keep none.
  Tokens ownX;
  ownX.Object(kActive, 11, 100);
  RecordSpec spec = Record(kActive, -16, {ComparisonParameter(23, 3, ownX)});
  NextEvent();
  std::vector<std::byte>& record = RecordOf(spec, info_);
  // The token's object reference, as preparation writes it.
  player::Store<std::int16_t>(
      record.data() + player::kConditionHeaderSize + player::kExpressionTokens + kTokenReference, info_);
  EXPECT_TRUE(player::DispatchLoopCondition(header, record.data()));
  EXPECT_EQ(Selected(info_), Numbers({1, 2, 3}));
  // Outside the walk the expression is the selection's first again.
  EXPECT_EQ(Events().testedObject, nullptr);
  // An object of another definition is not the walked one: its first
  // instance answers for every instance.
  const std::int16_t other = AddInfo(kActive);
  AddActive(other, 9, 15, 0);
  player::Store<std::int16_t>(
      record.data() + player::kConditionHeaderSize + player::kExpressionTokens + kTokenReference, other);
  NextEvent();
  EXPECT_TRUE(player::DispatchLoopCondition(header, record.data()));
  EXPECT_EQ(Selected(info_), Numbers({0, 1}));
}

TEST_F(CommonConditions, DirectionsAndFlagsTakeTheirNumbersModuloThirtyTwo) {
  MotionOf(objects_[0])->direction = 31;
  MotionOf(objects_[1])->direction = 0;
  MotionOf(objects_[2])->direction = 8;
  MotionOf(objects_[3])->direction = 31;
  EXPECT_EQ(Keep(Record(kActive, -8, {ComparisonParameter(23, 0, Tokens(L"-1"))})), Numbers({0, 3}));
  EXPECT_EQ(Keep(Record(kActive, -8, {ComparisonParameter(23, 0, Tokens(L"40"))})), Numbers({2}));
  EXPECT_EQ(Keep(Record(kActive, -8, {ComparisonParameter(23, 0, Tokens(L"40"))}), true), Numbers({0, 1, 3}));
  EXPECT_EQ(Keep(Record(kActive, -8, {WordParameter(29, 0x00000101)})), Numbers({1, 2}));

  ValuesOf(objects_[1])->alterableFlags = 1u << 31;
  ValuesOf(objects_[2])->alterableFlags = 1u << 3;
  EXPECT_EQ(Keep(Record(kActive, -25, {ExpressionParameter(22, Tokens(L"-1"))})), Numbers({1}));
  EXPECT_EQ(Keep(Record(kActive, -25, {ExpressionParameter(22, Tokens(L"35"))})), Numbers({2}));
  EXPECT_EQ(Keep(Record(kActive, -24, {ExpressionParameter(22, Tokens(L"35"))})), Numbers({0, 1, 3}));
  // An object without values: its flags are off.
  objects_[3]->valuesOffset = 0;
  EXPECT_EQ(Keep(Record(kActive, -25, {ExpressionParameter(22, Tokens(L"31"))})), Numbers({1}));
  EXPECT_EQ(Keep(Record(kActive, -24, {ExpressionParameter(22, Tokens(L"31"))})), Numbers({0, 2, 3}));
}

TEST_F(CommonConditions, AlterableValuesByIndex) {
  RunValue values[2]{};
  values[0].integer = 7;
  values[1].type = kRunValueDouble;
  values[1].real = 7.5;
  for (ObjectHeader* object : objects_) {
    ValuesOf(object)->values = values;
    ValuesOf(object)->valueCount = 2;
  }
  ValuesOf(objects_[3])->valueCount = 1;
  Tokens seven;
  seven.Integer(7);
  // -42: index 1 holds 7.5 except in object 3, whose value count stops
  // before it (integer 0).
  EXPECT_EQ(Keep(Record(kActive, -42, {WordParameter(10, 1), ComparisonParameter(23, 5, seven)})), Numbers({0, 1, 2}));
  EXPECT_EQ(Keep(Record(kActive, -42, {WordParameter(10, 1), ComparisonParameter(23, 3, seven)})), Numbers({3}));
  // A negative index removes every instance; one far outside compares 0.
  EXPECT_EQ(Keep(Record(kActive, -43, {WordParameter(10, -1), ComparisonParameter(23, 1, seven)})), Numbers());
  EXPECT_EQ(Keep(Record(kActive, -42, {WordParameter(10, 30000), ComparisonParameter(23, 0, Tokens(L"0"))})),
            Numbers({0, 1, 2, 3}));
  // -27: the index as an expression; a negative one keeps the instance.
  EXPECT_EQ(Keep(Record(kActive, -27, {ExpressionParameter(53, Tokens(L"0")), ComparisonParameter(23, 0, seven)})),
            Numbers({0, 1, 2, 3}));
  EXPECT_EQ(Keep(Record(kActive, -27, {ExpressionParameter(53, Tokens(L"-5")), ComparisonParameter(23, 1, seven)})),
            Numbers({0, 1, 2, 3}));
  EXPECT_EQ(Keep(Record(kActive, -27, {ExpressionParameter(53, Tokens(L"1")), ComparisonParameter(23, 4, Tokens(L"7.5"))})),
            Numbers({0, 1, 2}));
  // An object without values fails.
  objects_[0]->valuesOffset = 0;
  EXPECT_EQ(Keep(Record(kActive, -27, {ExpressionParameter(53, Tokens(L"0")), ComparisonParameter(23, 0, seven)})),
            Numbers({1, 2, 3}));
}

TEST_F(CommonConditions, AlterableStringIndexTenRemovesEveryInstance) {
  wchar_t gem[] = L"gem";
  ValuesOf(objects_[2])->strings[0] = gem;
  EXPECT_EQ(Keep(Record(kActive, -36, {ExpressionParameter(62, Tokens(L"0")),
                                       ComparisonParameter(46, 0, Tokens(L"\"gem\""))})),
            Numbers({2}));
  EXPECT_EQ(Keep(Record(kActive, -36, {ExpressionParameter(62, Tokens(L"10")),
                                       ComparisonParameter(46, 1, Tokens(L"\"gem\""))})),
            Numbers());
  ValuesOf(objects_[2])->strings[0] = nullptr;
}

TEST_F(CommonConditions, WindowMarginsAreStrictAndAMarginOverHalfTheWindowLeavesNoneInside) {
  header.state->clientWidth = 400;
  header.state->clientHeight = 300;
  // Boxes 10 x 10 at x 0, 100, 200, 300 and y 0, 10, 20, 30.
  EXPECT_EQ(Keep(Record(kActive, -22, {ExpressionParameter(22, Tokens(L"0"))})), Numbers({0}));
  EXPECT_EQ(Keep(Record(kActive, -22, {ExpressionParameter(22, Tokens(L"10"))})), Numbers({0, 1}));
  EXPECT_EQ(Keep(Record(kActive, -22, {ExpressionParameter(22, Tokens(L"200"))})), Numbers({0, 1, 2, 3}));
  EXPECT_EQ(Keep(Record(kActive, -22, {ExpressionParameter(22, Tokens(L"10"))}), true), Numbers({2, 3}));
}

TEST_F(CommonConditions, PathEventsHoldInTheirCycleAndTheNext) {
  for (ObjectHeader* object : objects_) MotionOf(object)->movementType = 5;
  objects_[0]->nodeReachedCycle = 0;  // never reached
  objects_[1]->nodeReachedCycle = 10;
  objects_[2]->nodeReachedCycle = 9;
  objects_[3]->nodeReachedCycle = 10;
  MotionOf(objects_[3])->movementType = 2;  // no longer on a path
  header.state->cycleCounter = 10;
  EXPECT_EQ(Keep(Record(kActive, -20)), Numbers({1, 2}));
  header.state->cycleCounter = 11;
  EXPECT_EQ(Keep(Record(kActive, -20)), Numbers({1}));
  header.state->cycleCounter = 12;
  EXPECT_EQ(Keep(Record(kActive, -20)), Numbers());
  // A cycle counter of 0 never matches an unset field.
  header.state->cycleCounter = 0;
  EXPECT_EQ(Keep(Record(kActive, -20)), Numbers());
}

TEST_F(CommonConditions, PlayAreaSidesOfWhollyOutsideBoxes) {
  // x 0, 100, 200, 300 with boxes 10 wide; the area 640 x 480.
  objects_[0]->x = -10;   // right edge at 0: out on the left
  objects_[1]->x = 640;   // left edge at 640: out on the right
  objects_[2]->width = 2000;  // out on both sides: counts as in
  objects_[2]->x = -500;
  objects_[3]->y = -9;    // one pixel still in
  EXPECT_EQ(Keep(Record(kActive, -10)), Numbers({0, 1}));
  EXPECT_EQ(Keep(Record(kActive, -9)), Numbers({2, 3}));
  EXPECT_EQ(Keep(Record(kActive, -10), true), Numbers({2, 3}));
}

TEST_F(CommonConditions, RandomPickSelectsOneInstanceWithTheSeed) {
  header.randomSeed = 1;
  // seed 1 * 31415 + 1 = 31416; 31416 * 4 >> 16 = 1.
  EXPECT_EQ(Keep(Record(kActive, -34)), Numbers({1}));
  EXPECT_EQ(header.randomSeed, 31416);
  EXPECT_TRUE(last_);
}

TEST_F(CommonConditions, InstanceCountsNeedNoSelection) {
  EXPECT_FALSE(player::DispatchLoopCondition(header, RecordOf(Record(kActive, -33), info_).data()));
  const std::int16_t empty = AddInfo(kActive);
  EXPECT_TRUE(player::DispatchLoopCondition(header, RecordOf(Record(kActive, -33), empty).data()));
  Tokens four;
  four.Integer(4);
  EXPECT_TRUE(
      player::DispatchLoopCondition(header, RecordOf(Record(kActive, -32, {ComparisonParameter(23, 0, four)}), info_).data()));
  EXPECT_FALSE(player::DispatchLoopCondition(
      header, RecordOf(Record(kActive, -32, {ComparisonParameter(23, 0, four)}), empty).data()));
}

// Checks whose collision lists come from a table: instance number ->
// the objects it overlaps.
class TableChecks : public player::MovedObjectChecks {
 public:
  explicit TableChecks(RunHeader& header) : header_(header) {}
  void CheckMovedObject(ObjectHeader&) override {}
  std::uint32_t TestObstacleCollision(ObjectHeader&, std::int32_t, float, float, float, std::int32_t, std::int32_t,
                                      std::int32_t, std::int32_t) override {
    return 0;
  }
  std::int32_t CollectObjectCollisions(ObjectHeader& object, std::int32_t, float, float, float, std::int32_t,
                                       std::int32_t, player::CollisionEntry*& end, const std::uint16_t*) override {
    const std::vector<ObjectHeader*>& list = overlaps[object.number];
    auto* room = reinterpret_cast<player::CollisionEntry*>(
        player::MakeScratchRoom(*header_.state, (list.size() + 1) * sizeof(player::CollisionEntry)));
    for (ObjectHeader* other : list) *room++ = {1, other};
    *room++ = {0, nullptr};
    end = room;
    return static_cast<std::int32_t>(list.size());
  }
  std::map<std::int16_t, std::vector<ObjectHeader*>> overlaps;

 private:
  RunHeader& header_;
};

class Overlaps : public CommonConditions {
 protected:
  Overlaps() : checks_(header), scope_(checks_) {
    targets_ = AddInfo(kActive);
    for (std::int16_t i = 0; i < 3; ++i) AddActive(targets_, static_cast<std::int16_t>(10 + i));
  }
  // -4 with the targets as parameter: the bullets and targets kept.
  std::pair<Numbers, Numbers> Overlap(bool negated) {
    const Numbers bullets = Keep(Record(kActive, -4, {ObjectParameter(101, kActive)}), negated, targets_);
    return {bullets, Selected(targets_)};
  }
  TableChecks checks_;
  player::ScopedMovedObjectChecks scope_;
  std::int16_t targets_ = 0;
};

TEST_F(Overlaps, BothListsKeepTheirOverlappingInstances) {
  checks_.overlaps[1] = {&Object(11)};
  checks_.overlaps[3] = {&Object(11), &Object(12)};
  EXPECT_EQ(Overlap(false), std::make_pair(Numbers({1, 3}), Numbers({11, 12})));
  EXPECT_TRUE(last_);
  // Negated: a bullet that overlaps removes the condition.
  EXPECT_EQ(Overlap(true).first, Numbers({0, 2}));
  EXPECT_FALSE(last_);
}

TEST_F(Overlaps, ObjectsBeingDestroyedAreNoPartners) {
  checks_.overlaps[1] = {&Object(11)};
  Object(11).state |= kStateDestroying;
  EXPECT_EQ(Overlap(false).first, Numbers());
  EXPECT_FALSE(last_);
  // Negated: nothing removed, and the live targets are left.
  EXPECT_EQ(Overlap(true).first, Numbers({0, 1, 2, 3}));
  EXPECT_TRUE(last_);
}

TEST_F(Overlaps, NegatedWithoutOwnInstancesIsTrueAndWithoutPartnersFalse) {
  // No bullet at all: negated gives true.
  const std::int16_t none = AddInfo(kActive);
  NextEvent();
  RecordSpec spec = Record(kActive, -4, {ObjectParameter(101, kActive)});
  spec.negated = true;
  EXPECT_TRUE(player::DispatchLoopCondition(header, RecordOf(spec, none, targets_).data()));
  // Bullets, but no target instance: false.
  NextEvent();
  EXPECT_FALSE(player::DispatchLoopCondition(header, RecordOf(spec, info_, none).data()));
}

TEST_F(Overlaps, EveryPartnerCountsWhateverThePoolHolds) {
  // More partners than the pool's half holds: the pool grows.
  for (std::int16_t i = 0; i < 200; ++i) checks_.overlaps[0].push_back(&Object(12));
  checks_.overlaps[2] = {&Object(10)};
  EXPECT_EQ(Overlap(false), std::make_pair(Numbers({0, 2}), Numbers({10, 12})));
}

}  // namespace
}  // namespace qvx::test
