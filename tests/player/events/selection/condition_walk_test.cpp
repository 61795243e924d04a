#include "events/selection/condition_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "events/selection/action_iterators.h"
#include "events/selection/selection_resets.h"
#include "player/events/selection/selection_fixture.h"

namespace qvx::test {
namespace {

using player::AddObjectToSelection;
using player::GetFirstConditionObject;
using player::GetNextConditionObject;
using player::RemoveConditionObject;

class ConditionWalk : public SelectionFixture {
 protected:
  // Walks the list and keeps the objects `keep` accepts, as a loop-form
  // condition does: the numbers walked and the count left.
  template <typename Keep>
  std::pair<std::vector<std::int16_t>, std::int32_t> Narrow(std::int16_t reference, Keep keep) {
    std::vector<std::int16_t> walked;
    std::int32_t count = 0;
    for (ObjectHeader* object = GetFirstConditionObject(header, reference, count); object;
         object = GetNextConditionObject(header)) {
      walked.push_back(object->number);
      if (!keep(object->number)) {
        RemoveConditionObject(header);
        --count;
      }
    }
    return {walked, count};
  }
  static bool Odd(std::int16_t number) { return number % 2 == 1; }
  static bool All(std::int16_t) { return true; }
};

// Five instances narrowed to two by one condition; the next condition of
// the same event walks only those two; the next event all five again.
TEST_F(ConditionWalk, ASecondConditionWalksWhatTheFirstKept) {
  const std::int16_t a = AddInfo();
  for (std::int16_t n = 0; n < 5; ++n) AddInstance(a, n);
  const auto [first, left] = Narrow(a, Odd);
  EXPECT_EQ(first, (std::vector<std::int16_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(left, 2);
  EXPECT_EQ(Info(a).selectedCount, 2);
  const auto [second, kept] = Narrow(a, All);
  EXPECT_EQ(second, (std::vector<std::int16_t>{1, 3}));
  EXPECT_EQ(kept, 2);
  NextEvent();
  EXPECT_EQ(Narrow(a, All).first.size(), 5u);
}

// Removing the first, the last and neighbours keeps the chain whole.
TEST_F(ConditionWalk, RemovalsAnywhereKeepTheChain) {
  const std::int16_t a = AddInfo();
  for (std::int16_t n = 0; n < 6; ++n) AddInstance(a, static_cast<std::int16_t>(10 + n));
  const std::vector<std::int16_t> dropped{10, 12, 13, 15};
  const auto [walked, left] = Narrow(a, [&](std::int16_t n) { return std::ranges::count(dropped, n) == 0; });
  EXPECT_EQ(walked.size(), 6u);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(Selected(a), (std::vector<std::int16_t>{11, 14}));
}

// A definition with no instances walks nothing; an action on it in the
// same event applies to nothing, an expression on it finds nothing.
TEST_F(ConditionWalk, AnEmptyDefinitionMeansNone) {
  const std::int16_t a = AddInfo();
  std::int32_t count = -1;
  EXPECT_EQ(GetFirstConditionObject(header, a, count), nullptr);
  EXPECT_EQ(count, 0);
  Events().actionsRunning = 1;
  NextActionRun();
  std::array<std::byte, 14 + 6> record{};
  std::array<std::byte, 6> parameter{};
  player::Store(parameter.data(), std::int16_t{6});
  player::Store(parameter.data() + 2, std::int16_t{1});
  player::Store(parameter.data() + 4, a);
  EXPECT_EQ(player::GetParameterObject(header, parameter.data(), record.data()), nullptr);
  EXPECT_EQ(static_cast<std::uint8_t>(record[10]), 0x10) << "the record found no object";
  std::array<std::byte, 10> token{};
  player::Store(token.data() + 8, a);
  EXPECT_EQ(player::GetExpressionObject(header, token.data()), nullptr);
}

// A condition emptied by an earlier one: the expression falls back to all
// instances while actions run, the action to none.
TEST_F(ConditionWalk, EmptiedSelectionFallsBackOnlyForExpressions) {
  const std::int16_t a = AddInfo();
  AddInstance(a, 3);
  AddInstance(a, 4);
  Narrow(a, [](std::int16_t) { return false; });
  Events().actionsRunning = 1;
  NextActionRun();
  std::array<std::byte, 10> token{};
  player::Store(token.data() + 8, a);
  EXPECT_EQ(player::GetExpressionObject(header, token.data()), &Object(3));
  NextActionRun();
  bool more = true;
  Events().emptyMeansNone = 1;
  EXPECT_EQ(player::GetActionObject(header, a, more), nullptr);
  EXPECT_FALSE(more);
}

// A qualifier over three definitions walks each member's selection in turn
// and adds up the members' counts; members emptied earlier are skipped.
TEST_F(ConditionWalk, AQualifierWalksItsMembersInOrder) {
  const std::int16_t a = AddInfo(), b = AddInfo(), c = AddInfo();
  AddInstance(a, 1);
  AddInstance(b, 2);
  AddInstance(b, 5);
  AddInstance(c, 7);
  const std::int16_t list = AddQualifierList({a, b, c});
  Narrow(a, [](std::int16_t) { return false; });
  const auto [walked, left] = Narrow(list, [](std::int16_t n) { return n != 5; });
  EXPECT_EQ(walked, (std::vector<std::int16_t>{2, 5, 7}));
  EXPECT_EQ(left, 2);
  EXPECT_EQ(Selected(b), (std::vector<std::int16_t>{2}));
}

// By fixed value: an untouched definition starts with that one object when
// it is its own; a stale creation number or another definition's object
// gives none; in a qualifier only the first owner gets it.
TEST_F(ConditionWalk, AFixedValueSelectsItsOneObject) {
  const std::int16_t a = AddInfo(), b = AddInfo();
  AddInstance(a, 1);
  AddInstance(a, 2);
  AddInstance(b, 3);
  const auto fixed = [&](std::int16_t n) { return static_cast<std::int32_t>(Object(n).creationNumber) << 16 | n; };
  struct Row {
    std::int16_t reference;
    std::int32_t fixedValue;
    std::int16_t expected;  // -1 none
  };
  const std::int16_t list = AddQualifierList({a, b});
  const Row rows[] = {
      {a, fixed(2), 2}, {a, fixed(3), -1}, {a, fixed(2) + 0x10000, -1}, {list, fixed(3), 3}, {-1, fixed(1), -1}};
  for (const Row& row : rows) {
    NextEvent();
    std::int32_t count = -1;
    ObjectHeader* object = player::GetFirstConditionObjectByFixedValue(header, row.reference, count, row.fixedValue);
    EXPECT_EQ(object ? object->number : -1, row.expected) << row.fixedValue;
    EXPECT_EQ(count, row.expected < 0 ? 0 : 1);
    if (object) {
      EXPECT_EQ(GetNextConditionObject(header), nullptr);
    }
  }
}

// Adding: an untouched definition selects the object alone; a touched one
// appends it once.
TEST_F(ConditionWalk, AddingSelectsAloneThenAppendsOnce) {
  const std::int16_t a = AddInfo();
  for (std::int16_t n = 0; n < 4; ++n) AddInstance(a, n);
  AddObjectToSelection(header, Object(2));
  EXPECT_EQ(Selected(a), (std::vector<std::int16_t>{2}));
  AddObjectToSelection(header, Object(0));
  AddObjectToSelection(header, Object(2));
  EXPECT_EQ(Selected(a), (std::vector<std::int16_t>{2, 0}));
  EXPECT_EQ(Info(a).selectedCount, 2);
  EXPECT_EQ(player::AddToSelection(nullptr, 0, reinterpret_cast<Word>(&Object(3))), 0u);
  EXPECT_EQ(Selected(a), (std::vector<std::int16_t>{2, 0, 3}));
}

// A chain link to an empty slot or past the table ends a walk as the end
// of the chain does.
TEST_F(ConditionWalk, ALinkToNoObjectEndsTheWalk) {
  const std::int16_t a = AddInfo();
  AddInstance(a, 1);
  AddInstance(a, 2);
  Object(1).nextInstance = kObjects;  // one beyond the table
  EXPECT_EQ(Narrow(a, All).first, (std::vector<std::int16_t>{1}));
  NextEvent();
  Object(1).nextInstance = 9;  // a free slot
  EXPECT_EQ(Narrow(a, All).first, (std::vector<std::int16_t>{1}));
}

// References that resolve to nothing select nothing.
TEST_F(ConditionWalk, ReferencesToNothingWalkNothing) {
  AddInstance(AddInfo(), 1);
  const std::int16_t list = AddQualifierList({0});
  for (const std::int16_t reference : {std::int16_t{-1}, std::int16_t{5}, std::int16_t{kInfos + 3},
                                       static_cast<std::int16_t>(list + 2), static_cast<std::int16_t>(0xFFF0)}) {
    std::int32_t count = -1;
    EXPECT_EQ(GetFirstConditionObject(header, reference, count), nullptr) << reference;
    EXPECT_EQ(count, 0);
    bool more = true;
    EXPECT_EQ(player::GetActionObjectOfList(header, reference, more), nullptr);
  }
}

// Against a plain model (a vector of selected numbers per definition):
// random walks that drop objects, additions and new events, over single
// definitions and qualifiers, give the same objects in the same order.
TEST_F(ConditionWalk, MatchesAPlainModelUnderRandomWalks) {
  constexpr int kDefinitions = 3;
  std::vector<std::int16_t> infos;
  std::map<std::int16_t, std::vector<std::int16_t>> instances;
  std::int16_t number = 0;
  for (int d = 0; d < kDefinitions; ++d) {
    infos.push_back(AddInfo());
    for (int i = 0; i < 5 + d; ++i) {
      AddInstance(infos.back(), number);
      instances[infos.back()].push_back(number++);
    }
  }
  const std::int16_t list = AddQualifierList({infos[2], infos[0]});
  std::map<std::int16_t, std::vector<std::int16_t>> model;  // touched in this event
  std::mt19937 random(39);
  for (int step = 0; step < 2000; ++step) {
    const int what = static_cast<int>(random() % 10);
    if (what == 0) {
      NextEvent();
      model.clear();
      continue;
    }
    if (what == 1) {
      const std::int16_t info = infos[random() % kDefinitions];
      const auto& all = instances[info];
      const std::int16_t added = all[random() % all.size()];
      if (!model.contains(info)) model[info] = {};
      if (std::ranges::count(model[info], added) == 0) model[info].push_back(added);
      AddObjectToSelection(header, Object(added));
      continue;
    }
    // A walk over one definition or the qualifier, dropping at random.
    const bool overList = what >= 7;
    const std::vector<std::int16_t> members = overList ? std::vector<std::int16_t>{infos[2], infos[0]}
                                                       : std::vector<std::int16_t>{infos[random() % kDefinitions]};
    std::vector<std::int16_t> expected;
    for (const std::int16_t info : members) {
      if (!model.contains(info)) model[info] = instances[info];
      expected.insert(expected.end(), model[info].begin(), model[info].end());
    }
    std::vector<std::int16_t> dropped;
    const auto [walked, left] = Narrow(overList ? list : members[0], [&](std::int16_t n) {
      if (random() % 3 != 0) return true;
      dropped.push_back(n);
      return false;
    });
    ASSERT_EQ(walked, expected) << "step " << step;
    for (const std::int16_t info : members) {
      std::erase_if(model[info], [&](std::int16_t n) { return std::ranges::count(dropped, n) != 0; });
      ASSERT_EQ(Selected(info), model[info]) << "step " << step;
      ASSERT_EQ(Info(info).selectedCount, static_cast<std::int32_t>(model[info].size()));
    }
    ASSERT_EQ(left, static_cast<std::int32_t>(expected.size() - dropped.size()));
  }
}

}  // namespace
}  // namespace qvx::test
