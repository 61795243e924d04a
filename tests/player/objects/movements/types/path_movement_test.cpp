#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "appdata/movement_records.h"
#include "events/event_engine.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/object_position.h"
#include "objects/movements/types/path_movement.h"
#include "player/objects/movements/types/builtin_fixture.h"

namespace qvx::player {
namespace {

using test::BuiltIn;
using test::CheckedPlace;

// The node and end events raised, with the cycle they were raised in.
class PathEvents : public EventsWithoutLists {
 public:
  void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) override {
    EventsWithoutLists::RaiseObjectCondition(header, object, condition);
    raised.emplace_back(condition, static_cast<std::int32_t>(header.state->cycleCounter));
    if (onEvent) onEvent(object, condition);
  }
  std::vector<std::pair<std::int16_t, std::int32_t>> raised;
  std::function<void(ObjectHeader&, std::int16_t)> onEvent;
};

tools::PathNodeSpec Node(std::int32_t x, std::int32_t y, std::uint8_t speed, std::uint16_t pause = 0,
                         std::wstring name = L"") {
  return {x, y, speed, pause, std::move(name)};
}

class PathMovementTest : public test::BuiltinFixture {
 protected:
  PathMovementTest() : scoped_(events) {}

  void DefinePath(std::int16_t handle, tools::PathSpec path, std::uint8_t movingAtStart = 1) {
    Define(handle, BuiltIn(5, tools::EncodePathBody(tools::StringWidth::Wide, path), 0, movingAtStart));
  }
  ObjectHeader* MakePath(tools::PathSpec path, std::uint8_t movingAtStart = 1) {
    DefinePath(1, std::move(path), movingAtStart);
    StartRun();
    State().lastCycleDuration = 20;
    return Make(1, 10, 20);
  }
  PathState& Path(ObjectHeader* object) { return StateOf<PathState>(object); }
  std::wstring ReachedName(ObjectHeader* object) {
    return object->reachedNodeName ? static_cast<const wchar_t*>(object->reachedNodeName) : L"(none)";
  }

  PathEvents events;

 private:
  ScopedEventEngine scoped_;
};

// Speed 64 is 8 pixels a cycle: a 100-pixel segment ends in the 13th
// cycle, whose other half is spent on the next segment at its own speed.
TEST_F(PathMovementTest, TheRestOfACycleGoesOnTheNextSegment) {
  ObjectHeader* object = MakePath({.nodes = {Node(100, 0, 64, 0, L"first"), Node(100, 100, 32, 0, L"second")}});
  EXPECT_EQ(Motion(object->number).speed, 64);
  EXPECT_EQ(Motion(object->number).direction, 0);
  for (int cycle = 1; cycle <= 12; ++cycle) {
    Cycle(object);
    EXPECT_EQ(object->x, 10 + 8 * cycle);
    EXPECT_EQ(object->nodeReachedCycle, 0);
  }
  checks.checked.clear();
  Cycle(object);
  EXPECT_EQ(checks.checked, (std::vector<CheckedPlace>{{110, 0, 20, 0}, {110, 0, 22, 0}}))
      << "the node's point, then half a cycle at speed 32";
  EXPECT_EQ(Motion(object->number).direction, 24);
  EXPECT_EQ(Motion(object->number).speed, 32);
  EXPECT_EQ(object->nodeReachedCycle, 13);
  EXPECT_EQ(ReachedName(object), L"second");
  EXPECT_EQ(events.raised, (std::vector<std::pair<std::int16_t, std::int32_t>>{{-20, 13}, {-35, 13}}));
  Cycle(object);
  EXPECT_EQ(object->nodeReachedCycle, 0) << "cleared at every step";
}

// Above speed 64 a cycle is cut into 8-pixel advances, each checked.
TEST_F(PathMovementTest, FastSpeedsAdvanceEightPixelsAtATime) {
  ObjectHeader* object = MakePath({.nodes = {Node(100, 0, 100)}});
  Cycle(object);
  // 8 pixels take 163/256 of the cycle; the 93 left go 4.54 pixels.
  EXPECT_EQ(checks.checked, (std::vector<CheckedPlace>{{18, 0, 20, 0}, {22, 0, 20, 0}}));
}

// A pause of 50 holds the object 1000 ms of cycle time, its speed field 0.
TEST_F(PathMovementTest, APauseHoldsTheObjectForItsTime) {
  ObjectHeader* object = MakePath({.nodes = {Node(50, 0, 8, 50)}});
  EXPECT_EQ(Path(object).pauseLeft, 1000);
  EXPECT_EQ(Movement(object->number).stopped, 8 | 0x8000);
  for (int cycle = 1; cycle < 50; ++cycle) {
    Cycle(object);
    ASSERT_EQ(object->x, 10) << "cycle " << cycle;
    ASSERT_EQ(Motion(object->number).speed, 0);
  }
  Cycle(object);
  EXPECT_EQ(object->x, 11) << "1000 ms have gone by";
  EXPECT_EQ(Motion(object->number).speed, 8);
  EXPECT_EQ(Movement(object->number).stopped, 0);
}

// Without loop, reposition or reverse the object stops on the last point
// in the cycle it reaches it; start cannot restart it, and a speed set
// then leaves it where it is.
TEST_F(PathMovementTest, TheEndOfAPathStopsTheObject) {
  ObjectHeader* object = MakePath({.nodes = {Node(16, 0, 64)}});
  Cycle(object);
  Cycle(object);
  EXPECT_EQ(object->x, 26);
  EXPECT_EQ(object->pathEndCycle, 2);
  EXPECT_EQ(Movement(object->number).stopped, 0);
  EXPECT_EQ(Path(object).pathSpeed, 0);
  EXPECT_EQ(events.raised, (std::vector<std::pair<std::int16_t, std::int32_t>>{{-20, 2}, {-35, 2}, {-21, 2}}));
  Row(object, kRowStart);
  Cycle(object);
  EXPECT_EQ(object->x, 26);
  Row(object, kRowSetSpeed, 40);
  Cycle(object);
  Cycle(object);
  EXPECT_EQ(object->x, 26);
  EXPECT_EQ(object->y, 20);
}

TEST_F(PathMovementTest, ReverseAtTheEndTravelsBackAndStopsAtTheOrigin) {
  ObjectHeader* object = MakePath({.nodes = {Node(16, 0, 64)}, .reverse = true});
  const std::int32_t xs[] = {18, 26, 18, 10, 10};
  for (const std::int32_t x : xs) {
    Cycle(object);
    EXPECT_EQ(object->x, x);
  }
  EXPECT_EQ(Motion(object->number).direction, 16);
}

TEST_F(PathMovementTest, LoopWithRepositionStartsAgainFromTheOrigin) {
  ObjectHeader* object = MakePath({.nodes = {Node(8, 0, 32), Node(8, 8, 32)}, .loop = true, .reposition = true});
  const CheckedPlace places[] = {{14, 0, 20, 0}, {18, 0, 20, 0}, {18, 0, 24, 0}, {10, 0, 20, 0}, {14, 0, 20, 0}};
  for (const CheckedPlace& place : places) {
    Cycle(object);
    EXPECT_EQ(object->x, place.x);
    EXPECT_EQ(object->y, place.y);
  }
}

// Reverse at the first point while going forwards changes nothing;
// within a segment the object turns round on it.
TEST_F(PathMovementTest, ReverseAtTheFirstPointAndWithinASegment) {
  ObjectHeader* object = MakePath({.nodes = {Node(100, 0, 64)}});
  Row(object, kRowReverse);
  EXPECT_EQ(Path(object).backwards, 0);
  EXPECT_EQ(Motion(object->number).direction, 0);
  for (int i = 0; i < 3; ++i) Cycle(object);
  EXPECT_EQ(object->x, 34);
  Row(object, kRowReverse);
  EXPECT_EQ(Path(object).backwards, 1);
  EXPECT_EQ(Motion(object->number).direction, 16);
  EXPECT_EQ(Path(object).distance, 76u << 16);
  Cycle(object);
  EXPECT_EQ(object->x, 26);
}

// Stopped during a pause, the object keeps the pause's stopped word:
// start resumes it at the node's speed at once.
TEST_F(PathMovementTest, StopDuringAPauseThenStart) {
  ObjectHeader* object = MakePath({.nodes = {Node(50, 0, 16, 50)}});
  Cycle(object);
  Row(object, kRowStop);
  EXPECT_EQ(Movement(object->number).stopped, 16 | 0x8000);
  Row(object, kRowStart);
  EXPECT_EQ(Path(object).pauseLeft, 0);
  Cycle(object);
  EXPECT_EQ(object->x, 12);
}

TEST_F(PathMovementTest, TwoObjectsShareThePathAndKeepTheirOwnState) {
  ObjectHeader* first = MakePath({.nodes = {Node(100, 0, 64)}});
  ObjectHeader* second = Make(1, 50, 60);
  Cycle(first);
  Cycle(first);
  Cycle(second);
  EXPECT_EQ(Path(first).path, Path(second).path);
  EXPECT_EQ(first->x, 26);
  EXPECT_EQ(second->x, 58);
  EXPECT_EQ(Path(second).originX, 50);
}

// The target name stays: every later arrival at a node of that name stops
// the object again.
TEST_F(PathMovementTest, MoveToANamedNodeStopsThereEveryTime) {
  ObjectHeader* object =
      MakePath({.nodes = {Node(8, 0, 64, 0, L"a"), Node(16, 0, 64, 0, L"b"), Node(24, 0, 64, 0, L"c")},
                .loop = true,
                .reposition = true});
  MoveToPathNode(object, L"B");
  Cycle(object);
  EXPECT_EQ(object->x, 18);
  EXPECT_EQ(Path(object).pathSpeed, 0) << "arrived at the node named b";
  EXPECT_EQ(Path(object).nodeIndex, 1);
  Cycle(object);
  EXPECT_EQ(object->x, 18);
  Row(object, kRowSetSpeed, 64);
  // On to c, round to the origin at the end, and stopped again at b.
  const std::int32_t xs[] = {26, 10, 18, 18};
  for (const std::int32_t x : xs) {
    Cycle(object);
    EXPECT_EQ(object->x, x);
  }
  EXPECT_STREQ(Path(object).targetName, L"B");
}

// A node arrives when its first point is reached: on b's segment, b and
// a lie behind, c ahead.
TEST_F(PathMovementTest, MoveToANodeBehindTurnsRound) {
  ObjectHeader* object = MakePath(
      {.nodes = {Node(40, 0, 32, 0, L"a"), Node(80, 0, 32, 0, L"b"), Node(120, 0, 32, 0, L"c")}});
  for (int i = 0; i < 12; ++i) Cycle(object);
  EXPECT_EQ(object->x, 58);
  MoveToPathNode(object, L"c");
  EXPECT_EQ(Path(object).backwards, 0) << "ahead: it keeps going";
  MoveToPathNode(object, L"a");
  EXPECT_EQ(Path(object).backwards, 1);
  EXPECT_EQ(Motion(object->number).direction, 16);
  for (int i = 0; i < 12; ++i) Cycle(object);
  EXPECT_EQ(object->x, 10) << "stops at the first point of a";
  EXPECT_EQ(Path(object).pathSpeed, 0);
  Cycle(object);
  EXPECT_EQ(object->x, 10);
}

TEST_F(PathMovementTest, JumpToANamedNodeStartsItsSegmentFromHere) {
  ObjectHeader* object = MakePath({.nodes = {Node(40, 0, 32, 0, L"a"), Node(40, 40, 32, 0, L"down")}});
  Cycle(object);
  Cycle(object);
  State().cycleCounter = 7;
  JumpToPathNode(object, L"DOWN");
  EXPECT_EQ(Path(object).nodeIndex, 1);
  EXPECT_EQ(Motion(object->number).direction, 24);
  EXPECT_EQ(object->nodeReachedCycle, 7);
  EXPECT_EQ(ReachedName(object), L"down");
  EXPECT_EQ(events.raised, (std::vector<std::pair<std::int16_t, std::int32_t>>{{-20, 7}, {-35, 7}}));
  Cycle(object);
  EXPECT_EQ(object->x, 18);
  EXPECT_EQ(object->y, 24);
  JumpToPathNode(object, L"nowhere");
  EXPECT_EQ(Path(object).nodeIndex, 1);
}

// An action moving the object moves its path along.
TEST_F(PathMovementTest, SetObjectPositionShiftsThePath) {
  ObjectHeader* object = MakePath({.nodes = {Node(100, 0, 64)}});
  Cycle(object);
  SetObjectPosition(object, 28, 10);
  EXPECT_EQ(Path(object).startX, 20);
  EXPECT_EQ(Path(object).endX, 120);
  EXPECT_EQ(Path(object).originY, 10);
  Cycle(object);
  EXPECT_EQ(object->x, 36);
  EXPECT_EQ(object->y, 10);
}

// Read data: a path without nodes stands still; a node whose size is 0
// or reaches past the record ends the path there; a looping path of
// nodes of length 0 gives up the step after one turn.
TEST_F(PathMovementTest, PathsThatCannotBeTravelled) {
  DefinePath(1, {});
  std::vector<std::uint8_t> body =
      tools::EncodePathBody(tools::StringWidth::Wide, {.nodes = {Node(16, 0, 64), Node(32, 0, 64)}});
  const std::size_t second = 10 + body[10 + 1];
  body[second + 1] = 0;  // the second node's size
  Define(2, BuiltIn(5, body, 0));
  body[second + 1] = 200;
  Define(3, BuiltIn(5, body, 0));
  DefinePath(4, {.nodes = {Node(0, 0, 64), Node(0, 0, 64)}, .loop = true});
  StartRun();
  ObjectHeader* none = Make(1, 10, 20);
  EXPECT_EQ(Motion(none->number).movementRoutine, StaticMovementStep);
  for (const std::int16_t handle : {2, 3}) {
    ObjectHeader* cut = Make(handle, 10, 20);
    EXPECT_EQ(Path(cut).nodeCount, 1);
    Cycle(cut);
    Cycle(cut);
    Cycle(cut);
    EXPECT_EQ(cut->x, 26) << "ends after the first node";
  }
  ObjectHeader* spinning = Make(4, 10, 20);
  Cycle(spinning);
  EXPECT_EQ(spinning->x, 10);
  EXPECT_LE(checks.checked.size(), 8u);
}

// A path of 8-bit names, as the application's data holds it.
TEST_F(PathMovementTest, NarrowNamesAreComparedWidened) {
  application.wideStrings = 0;
  Define(1, BuiltIn(5, tools::EncodePathBody(tools::StringWidth::Narrow,
                                             {.nodes = {Node(8, 0, 64, 0, L"a"), Node(16, 0, 64, 0, L"Zone")}}),
                    0));
  StartRun();
  ObjectHeader* object = Make(1, 10, 20);
  MoveToPathNode(object, L"zONE");
  Cycle(object);
  EXPECT_STREQ(static_cast<const char*>(object->reachedNodeName), "Zone");
  EXPECT_EQ(Path(object).pathSpeed, 0);
}

TEST_F(PathMovementTest, NotMovingAtStartWaitsForStart) {
  ObjectHeader* object = MakePath({.nodes = {Node(16, 0, 64)}}, 0);
  Cycle(object);
  EXPECT_EQ(object->x, 10);
  Row(object, kRowStart);
  Cycle(object);
  EXPECT_EQ(object->x, 18);
}

TEST_F(PathMovementTest, TheTargetNameIsFreedWithTheMovement) {
  ObjectHeader* object = MakePath({.nodes = {Node(16, 0, 64, 0, L"a"), Node(32, 0, 64, 0, L"b")}});
  MoveToPathNode(object, L"b");
  ASSERT_NE(Path(object).targetName, nullptr);
  FreeObjectMovement(object);
  EXPECT_EQ(Path(object).targetName, nullptr);
}

}  // namespace
}  // namespace qvx::player
