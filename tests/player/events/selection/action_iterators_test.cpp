#include "events/selection/action_iterators.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "events/selection/condition_walk.h"
#include "player/events/selection/selection_fixture.h"
#include "support/counted_heap.h"

namespace qvx::test {
namespace {

using player::GetActionObject;
using player::GetActionObjectByQualifier;

class ActionIterators : public SelectionFixture {
 protected:
  // Keeps only these objects selected in their definition for this event.
  void Select(std::int16_t index, const std::vector<std::int16_t>& numbers) {
    player::EmptySelection(Events(), Info(index));
    for (const std::int16_t n : numbers) player::AddObjectToSelection(header, Object(n));
  }
  static std::int16_t NumberOf(const ObjectHeader* object) { return object ? object->number : -1; }
};

// Three selected objects of the action's own list and a parameter list of
// two: the passes pair them (1, 1), (2, 2), (3, 1); `more` follows the
// action's own list.
TEST_F(ActionIterators, ListsOfDifferentLengthsPairInTurn) {
  const std::int16_t a = AddInfo(), b = AddInfo();
  for (std::int16_t n = 1; n <= 4; ++n) AddInstance(a, n);
  for (std::int16_t n = 11; n <= 13; ++n) AddInstance(b, n);
  Select(a, {1, 2, 3});
  Select(b, {11, 12});
  NextActionRun();
  std::vector<std::pair<std::int16_t, std::int16_t>> pairs;
  std::vector<bool> mores;
  for (int pass = 0; pass < 3; ++pass) {
    bool more = false, ignored = false;
    const ObjectHeader* own = GetActionObject(header, a, more);
    // A second reader in the same pass sees the same object.
    EXPECT_EQ(GetActionObject(header, a, ignored), own);
    pairs.emplace_back(NumberOf(own), NumberOf(GetActionObject(header, b, ignored)));
    mores.push_back(more);
    NextPass();
  }
  EXPECT_EQ(pairs, (std::vector<std::pair<std::int16_t, std::int16_t>>{{1, 11}, {2, 12}, {3, 11}}));
  EXPECT_EQ(mores, (std::vector<bool>{true, true, false}));
}

// Not touched in the event: the action goes over every instance; a
// single object repeats; a new action run starts again at the first.
TEST_F(ActionIterators, UntouchedListsGoOverTheirInstances) {
  const std::int16_t a = AddInfo(), b = AddInfo();
  AddInstance(a, 4);
  AddInstance(a, 6);
  AddInstance(b, 9);
  NextActionRun();
  std::vector<std::int16_t> own, single;
  for (int pass = 0; pass < 3; ++pass) {
    bool more = false;
    own.push_back(NumberOf(GetActionObject(header, a, more)));
    single.push_back(NumberOf(GetActionObject(header, b, more)));
    EXPECT_FALSE(more);
    NextPass();
  }
  EXPECT_EQ(own, (std::vector<std::int16_t>{4, 6, 4}));
  EXPECT_EQ(single, (std::vector<std::int16_t>{9, 9, 9}));
  NextActionRun();
  bool more = false;
  EXPECT_EQ(NumberOf(GetActionObject(header, a, more)), 4);
  EXPECT_TRUE(more);
}

// A qualifier of three definitions of which only the second has selected
// objects gives only the second's; with none selected but one touched and
// the empty-means-none flag, none; untouched, every member's instances.
TEST_F(ActionIterators, AQualifierGivesItsSelectedMembersOnly) {
  const std::int16_t a = AddInfo(), b = AddInfo(), c = AddInfo();
  AddInstance(a, 1);
  AddInstance(b, 2);
  AddInstance(b, 3);
  AddInstance(c, 4);
  const std::int16_t list = AddQualifierList({a, b, c});
  Select(b, {3, 2});
  NextActionRun();
  std::vector<std::int16_t> given;
  for (int pass = 0; pass < 3; ++pass) {
    bool more = false;
    given.push_back(NumberOf(GetActionObjectByQualifier(header, list, more)));
    EXPECT_EQ(more, pass == 0);
    NextPass();
  }
  EXPECT_EQ(given, (std::vector<std::int16_t>{3, 2, 3}));

  Select(b, {});
  Events().emptyMeansNone = 1;
  NextActionRun();
  bool more = false;
  EXPECT_EQ(GetActionObjectByQualifier(header, list, more), nullptr);

  NextEvent();
  NextActionRun();
  given.clear();
  for (int pass = 0; pass < 5; ++pass) {
    given.push_back(NumberOf(GetActionObjectByQualifier(header, list, more)));
    NextPass();
  }
  EXPECT_EQ(given, (std::vector<std::int16_t>{1, 2, 3, 4, 1}));
}

// An object parameter with objects left asks for another pass.
TEST_F(ActionIterators, AParameterWithObjectsLeftAsksForAPass) {
  const std::int16_t a = AddInfo();
  AddInstance(a, 1);
  AddInstance(a, 2);
  NextActionRun();
  std::array<std::byte, 14> record{};
  std::array<std::byte, 6> parameter{};
  player::Store(parameter.data(), std::int16_t{6});
  player::Store(parameter.data() + 2, std::int16_t{1});
  player::Store(parameter.data() + 4, a);
  EXPECT_EQ(player::GetParameterObject(header, parameter.data(), record.data()), &Object(1));
  EXPECT_EQ(static_cast<std::uint8_t>(record[10]), 0x01);
  EXPECT_EQ(Events().repeatRequest, 1);
}

// Walks and passes over a warm selection take nothing from the heap.
TEST_F(ActionIterators, WarmPassesAllocateNothing) {
  const std::int16_t a = AddInfo(), b = AddInfo();
  for (std::int16_t n = 0; n < 20; ++n) AddInstance(n < 10 ? a : b, n);
  const std::int16_t list = AddQualifierList({a, b});
  CountedHeap heap;
  ASSERT_TRUE(heap.counting());
  for (int round = 0; round < 3; ++round) {
    NextEvent();
    std::int32_t count = 0;
    for (ObjectHeader* object = player::GetFirstConditionObject(header, list, count); object;
         object = player::GetNextConditionObject(header)) {
      if (object->number % 3 == 0) player::RemoveConditionObject(header);
    }
    NextActionRun();
    for (int pass = 0; pass < 20; ++pass) {
      bool more = false;
      GetActionObject(header, a, more);
      GetActionObjectByQualifier(header, list, more);
      NextPass();
    }
  }
  EXPECT_EQ(CountedHeap::allocations(), 0);
}

}  // namespace
}  // namespace qvx::test
