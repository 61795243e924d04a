#include "events/selection/selection_filters.h"

#include <gtest/gtest.h>

#include <vector>

#include "events/selection/condition_walk.h"
#include "events/selection/kind_walk.h"
#include "events/selection/selection_resets.h"
#include "player/events/selection/selection_fixture.h"

namespace qvx::test {
namespace {

using player::SegmentCrossesBox;

class SelectionFilters : public SelectionFixture {};

// The box (40, 0) to (60, 10): hot spot 0, width 20, height 10.
TEST_F(SelectionFilters, SegmentsCrossTheBoxWhicheverWayTheyRun) {
  ObjectHeader& box = AddInstance(AddInfo(), 1, 40, 0);
  box.width = 20;
  struct Row {
    double x1, y1, x2, y2;
    bool crosses;
  };
  const Row rows[] = {
      {0, 5, 100, 5, true},      // horizontal, rightward
      {0, 20, 100, 20, false},   // passes below
      {100, 5, 0, 5, true},      // leftward
      {50, -10, 50, 30, true},   // vertical, downward
      {50, 30, 50, -10, true},   // upward
      {30, -10, 30, 30, false},  // vertical, left of the box
      {0, 40, 100, -60, true},   // steep diagonal through the box
      {100, -60, 0, 40, true},   // the same reversed
      {0, 0, 30, 5, false},      // stops short
      {50, 5, 50, 5, false},     // a point: no direction
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SegmentCrossesBox(box, row.x1, row.y1, row.x2, row.y2), row.crosses)
        << row.x1 << "," << row.y1 << " -> " << row.x2 << "," << row.y2;
  }
}

// On a line: a touched selection loses what the line misses; an untouched
// definition starts with the crossed instances; objects being destroyed
// stay without counting.
TEST_F(SelectionFilters, ALineKeepsTheObjectsItCrosses) {
  const std::int16_t a = AddInfo(), b = AddInfo();
  AddInstance(a, 1, 0, 0);
  AddInstance(a, 2, 50, 0);
  AddInstance(a, 3, 100, 0);
  AddInstance(b, 4, 50, 100);
  AddInstance(b, 5, 55, 0);
  Object(3).state = kStateDestroying;
  player::AddObjectToSelection(header, Object(2));
  player::AddObjectToSelection(header, Object(3));
  player::AddObjectToSelection(header, Object(1));
  EXPECT_EQ(player::SelectObjectsOnLine(header, 0, 5, 200, 5), 3);  // 2 and 1, then 5
  EXPECT_EQ(Selected(a), (std::vector<std::int16_t>{2, 3, 1}));
  EXPECT_EQ(Selected(b), (std::vector<std::int16_t>{5}));
  EXPECT_EQ(Info(b).selectedCount, 1);
}

// Rectangles: left and top inside, right and bottom outside; the kind
// filter leaves other kinds alone; ranks count live objects in order, and
// a pick stops at the rank it picks.
TEST_F(SelectionFilters, RectanglesAndRanks) {
  const std::int16_t a = AddInfo(2), b = AddInfo(7);
  AddInstance(a, 1, 10, 10);
  AddInstance(a, 2, 20, 20);
  AddInstance(a, 3, 19, 19);
  AddInstance(b, 4, 15, 15);
  const player::EventZone zone{10, 10, 20, 20};
  EXPECT_EQ(player::SelectObjectsInRectangle(header, zone, 2), 2);
  EXPECT_EQ(Selected(a), (std::vector<std::int16_t>{1, 3}));
  EXPECT_FALSE(player::TouchedInThisEvent(Events(), Info(b)));
  std::int32_t counter = 0;
  EXPECT_EQ(player::PickNthObject(header, 0, 2, counter), &Object(4));
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(player::PickNthObject(header, 0, -1, counter), nullptr);
  EXPECT_EQ(counter, 3);
  Object(4).width = 0;
  EXPECT_EQ(player::PickNthObjectInRectangle(header, zone, 1, 0, counter), &Object(3));
  EXPECT_EQ(counter, 2);
  const std::int16_t list = AddQualifierList({b, a});
  EXPECT_EQ(player::PickNthListObject(header, list, 0, counter), &Object(4));
  EXPECT_EQ(counter, 1) << "the walk stops at the rank it picks";
  EXPECT_EQ(player::PickNthListObject(header, list, -1, counter), nullptr);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(player::PickNthListObject(header, list, 3, counter), nullptr);
  EXPECT_EQ(counter, 3) << "no rank 3: all counted";
  EXPECT_EQ(player::CountListObjectsInRectangle(header, list, zone, counter), 3);
}

// Resets: untouched members emptied; one object made the only one; the
// active kind or everything emptied with the kind-reset set.
TEST_F(SelectionFilters, ResetsEmptyWhatTheySay) {
  const std::int16_t a = AddInfo(2), b = AddInfo(2), c = AddInfo(7);
  AddInstance(a, 1);
  AddInstance(a, 2);
  AddInstance(b, 3);
  AddInstance(c, 4);
  player::AddObjectToSelection(header, Object(2));
  player::ResetUntouchedMembers(header, AddQualifierList({a, b}));
  EXPECT_EQ(Selected(a), (std::vector<std::int16_t>{2}));
  EXPECT_TRUE(Selected(b).empty());
  EXPECT_TRUE(player::TouchedInThisEvent(Events(), Info(b)));
  NextEvent();
  player::SelectOnlyObject(header, a, Object(3));
  EXPECT_TRUE(Selected(a).empty());
  EXPECT_EQ(Selected(b), (std::vector<std::int16_t>{3}));
  NextEvent();
  player::ClearActiveSelections(header);
  EXPECT_TRUE(player::KindWasReset(header, 2));
  EXPECT_FALSE(player::KindWasReset(header, 7));
  EXPECT_FALSE(player::TouchedInThisEvent(Events(), Info(c)));
  player::ClearAllSelections(header);
  EXPECT_TRUE(player::KindWasReset(header, 7));
  EXPECT_TRUE(Selected(c).empty());
}

// A kind walk goes over the selected objects of every definition of the
// kind, keeping what earlier conditions narrowed; -1 over every kind.
TEST_F(SelectionFilters, KindWalksGoOverEveryDefinitionOfTheKind) {
  const std::int16_t a = AddInfo(2), b = AddInfo(7), c = AddInfo(2);
  AddInstance(a, 1);
  AddInstance(a, 2);
  AddInstance(b, 3);
  AddInstance(c, 4);
  player::AddObjectToSelection(header, Object(2));
  const auto walk = [&](std::int16_t kind) {
    std::vector<std::int16_t> numbers;
    for (ObjectHeader* object = player::SelectObjectsOfKind(header, kind); object;
         object = player::NextObjectOfKind(header)) {
      numbers.push_back(object->number);
    }
    return numbers;
  };
  EXPECT_EQ(walk(2), (std::vector<std::int16_t>{2, 4}));
  EXPECT_EQ(walk(-1), (std::vector<std::int16_t>{2, 3, 4}));
  EXPECT_TRUE(walk(200).empty());
  // A condition over the kind removes objects as it walks.
  for (ObjectHeader* object = player::SelectObjectsOfKind(header, 2); object; object = player::NextObjectOfKind(header)) {
    if (object->number == 2) player::RemoveConditionObject(header);
  }
  EXPECT_EQ(walk(2), (std::vector<std::int16_t>{4}));
}

// OR groups: each alternative's selections are marked; the objects marked
// in any alternative are selected again in instance order.
TEST_F(SelectionFilters, AlternativesSelectTheObjectsOfEither) {
  const std::int16_t a = AddInfo();
  for (std::int16_t n = 1; n <= 4; ++n) AddInstance(a, n);
  Events().orCounter = 1;
  player::AddObjectToSelection(header, Object(3));
  player::MarkSelectedObjects(header);
  NextEvent();
  player::AddObjectToSelection(header, Object(1));
  player::MarkSelectedObjects(header);
  NextEvent();
  player::SelectMarkedObjects(header);
  EXPECT_EQ(Selected(a), (std::vector<std::int16_t>{1, 3}));
  EXPECT_TRUE(player::TouchedInThisEvent(Events(), Info(a)));
}

}  // namespace
}  // namespace qvx::test
