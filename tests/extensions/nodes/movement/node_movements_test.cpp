// Node movements: the starts and what they replace, the waypoint text, the
// per-frame step of path and direction movements, arrivals raised while the
// list is being walked, pause, speed and stop, and the point expressions.
#include <cmath>
#include <string>

#include "extensions/nodes/movement/movement_fixture.h"
#include "nodes/movement/waypoints.h"

namespace qvx::test {
namespace {

using Codes = std::vector<std::int32_t>;
using Points = std::vector<Vector3>;

constexpr int kMoveAlongWaypoints = 1;
constexpr int kMoveInAngleDirection = 2;
constexpr int kMoveInVectorDirection = 3;
constexpr int kSetSpeed = 4;
constexpr int kPause = 5;
constexpr int kResume = 6;
constexpr int kStop = 7;
constexpr int kHandleCollision = 11;

constexpr int kIsPaused = 1;
constexpr int kPathComplete = 2;

constexpr int kSpeed = 0;
constexpr int kProgress = 1;
constexpr int kDistance = 2;
constexpr int kYAngleBetween = 16;
constexpr int kZAngleBetween = 17;
constexpr int kXAngleBetween = 18;

// Actions, conditions and expressions take objects as fixed values, not as pointers, hence this
// conversion at each call below.
std::int32_t FixedValue(ObjectHeader* object) { return FixedValueOf(*object); }

// Each test gets one movement object, and the helpers reach it only through its numbered actions,
// conditions and expressions. ListedNodes and Records look straight into its list where the order
// or the stored fields matter.
class NodeMovementTest : public MovementTest {
 protected:
  // The parameters must stand in the order the action reads them: node, three target coordinates,
  // speed, engine. With speed 100 one frame covers 12.5 units, an eighth of the speed, and the
  // expected positions in the tests below rest on that ratio.
  void MoveToPoint(ObjectHeader* node, Vector3 target, float speed, FakeEngine& engine) {
    harness_.Act(kMoveToPoint, mover_, {FixedValue(node), target[0], target[1], target[2], speed, engine.fixedValue()});
  }
  bool HasMovement(ObjectHeader* node) { return harness_.Test(kHasMovement, mover_, {FixedValue(node)}) != 0; }
  float Speed(ObjectHeader* node) { return harness_.Evaluate(kSpeed, mover_, {FixedValue(node)}).AsFloat(); }
  float Progress(ObjectHeader* node) { return harness_.Evaluate(kProgress, mover_, {FixedValue(node)}).AsFloat(); }
  // Keeps the order of the list, which is also the order in which a frame steps the movements. The
  // pointers serve only to tell the nodes apart.
  std::vector<const ObjectHeader*> ListedNodes() {
    std::vector<const ObjectHeader*> nodes;
    for (const MovementRecord& record : Records(mover_)) nodes.push_back(record.node);
    return nodes;
  }

  // The initializer runs after the base class is constructed, so harness_ is ready when the mover
  // is created.
  ObjectHeader* mover_ = NewMover();
};

TEST(WaypointTextTest, GroupsOfThreeNumbersMakePoints) {
  struct Case {
    const char* text;
    Points points;
  };
  // Groups are split at the bars and need three numbers: "1,2" is dropped whole, while the fourth
  // number of "1,2,3,4" is ignored. Text that is no number counts as zero, so "a,b,c" still makes
  // a point. Empty groups, an empty text and a null text make none.
  const Case cases[] = {
      {"1,2,3|4,5,6", {{1, 2, 3}, {4, 5, 6}}},
      {"1,2|3,4,5", {{3, 4, 5}}},
      {"1,2,3,4", {{1, 2, 3}}},
      {"", {}},
      {"|", {}},
      {"a,b,c", {{0, 0, 0}}},
      {"-1.5,2e1, 0.25|", {{-1.5f, 20, 0.25f}}},
      {"1,2,3||7,8,9", {{1, 2, 3}, {7, 8, 9}}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    Points points;
    // The parser fills the caller's vector, so each case hands it a fresh one.
    nodes::movement::ParseWaypoints(c.text, points);
    EXPECT_EQ(points, c.points) << (c.text != nullptr ? c.text : "(null)");
  }
}

// The target follows the waypoints; a text the runtime could not hand over
// leaves only the target.
TEST_F(NodeMovementTest, WaypointMoveGoesThroughTheTextsPointsToTheTarget) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  harness_.Act(kMoveAlongWaypoints, mover_, {FixedValue(node), "1,2,3|4,5,6", 7.0f, 8.0f, 9.0f, 10.0f,
                                             engine.fixedValue()});
  ASSERT_EQ(Records(mover_).size(), 1u);
  // Two points from the text and then the target 7, 8, 9 make three; the start is held apart in
  // the record and is not among them.
  EXPECT_EQ(Records(mover_)[0].points, (Points{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  EXPECT_TRUE(Records(mover_)[0].path);

  // A null object stands in the place of the text. The record count stays at one afterwards
  // because this second start replaces the first.
  harness_.Act(kMoveAlongWaypoints, mover_, {FixedValue(node), static_cast<ObjectHeader*>(nullptr), 7.0f, 8.0f,
                                             9.0f, 10.0f, engine.fixedValue()});
  ASSERT_EQ(Records(mover_).size(), 1u);
  EXPECT_EQ(Records(mover_)[0].points, (Points{{7, 8, 9}}));
}

TEST_F(NodeMovementTest, StartAsksTheEngineWhereTheNodeIs) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({1, 2, 3});
  MoveToPoint(node, {4, 5, 6}, 50.0f, engine);
  // Starting only asks for the position. No set request goes out before the first frame is
  // handled.
  ASSERT_EQ(engine.Codes(), Codes{kRequestGetNodePositionOfObject});
  EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k84), engine.object());
  EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k88), node);
  ASSERT_EQ(Records(mover_).size(), 1u);
  const MovementRecord& record = Records(mover_)[0];
  // The start comes from the engine's answer and is kept in the record, so a path is later
  // measured from here and not from wherever the node has been moved to.
  EXPECT_EQ(record.start, (Vector3{1, 2, 3}));
  EXPECT_EQ(record.points, (Points{{4, 5, 6}}));
  EXPECT_EQ(record.engine, engine.object());
  EXPECT_EQ(record.speed, 50.0f);
  EXPECT_EQ(record.progress, 0.0f);
  EXPECT_TRUE(HasMovement(node));
}

// Without a node or an engine nothing is sent; a node the engine does not
// know keeps the movement it has.
TEST_F(NodeMovementTest, StartNeedsANodeAndAnEngineThatKnowsIt) {
  // Three starts must fail in different ways: an object that is no engine, a node value of 0, and
  // a node the engine denies knowing. The movement begun first is there to show that none of them
  // disturbs it.
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  ObjectHeader* other = harness_.AddOtherObject();
  MoveToPoint(node, {0, 0, 100}, 10.0f, engine);
  engine.Forget();

  harness_.Act(kMoveToPoint, mover_, {FixedValue(node), 1.0f, 1.0f, 1.0f, 10.0f, FixedValue(other)});
  harness_.Act(kMoveToPoint, mover_, {0, 1.0f, 1.0f, 1.0f, 10.0f, engine.fixedValue()});
  EXPECT_TRUE(engine.calls.empty());

  // With the entry gone the engine's reply carries no flag. The start does send its question, but
  // then gives up before it touches the list.
  positions_.erase(node);
  MoveToPoint(node, {5, 5, 5}, 20.0f, engine);
  EXPECT_EQ(engine.Codes(), Codes{kRequestGetNodePositionOfObject});
  ASSERT_EQ(Records(mover_).size(), 1u);
  // The target and the speed of 10 are those of the first start, not the 5, 5, 5 and 20 of the
  // refused one.
  EXPECT_EQ(Records(mover_)[0].points, (Points{{0, 0, 100}}));
  EXPECT_EQ(Speed(node), 10.0f);
}

// A restart replaces the node's movement from where the node is now, at the
// end of the list, with no arrival raised.
TEST_F(NodeMovementTest, RestartGoesLastFromTheCurrentPosition) {
  // Both nodes move first, so that the restarted one has somewhere to go in the list: it begins in
  // front of the second node and must end up behind it.
  FakeEngine& engine = NewEngine();
  ObjectHeader* first = NewNode({0, 0, 0});
  ObjectHeader* second = NewNode({0, 0, 0});
  MoveToPoint(first, {0, 0, 100}, 100.0f, engine);
  MoveToPoint(second, {0, 0, 100}, 100.0f, engine);
  harness_.Handle(mover_);
  EXPECT_GT(Progress(first), 0.0f);
  MoveToPoint(first, {0, 100, 0}, 100.0f, engine);
  EXPECT_EQ(ListedNodes(), (std::vector<const ObjectHeader*>{second, first}));
  EXPECT_EQ(Progress(first), 0.0f);
  // One frame at speed 100 had brought the node to z 12.5, and the new movement starts there
  // instead of at the origin.
  EXPECT_EQ(Records(mover_)[1].start, (Vector3{0, 0, 12.5f}));
  EXPECT_TRUE(harness_.runtime().raised.empty());
}

// The two path starts and the angle start raise a negative speed to 0, while the vector start
// keeps it, so its node travels backwards. Each case replaces the movement of the one before,
// which leaves the vector movement for the frame that follows.
TEST_F(NodeMovementTest, NegativeSpeedsStopAllButTheVectorStart) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  const std::int32_t fv = FixedValue(node);
  const std::int32_t e = engine.fixedValue();
  struct Case {
    int action;
    std::vector<Value> parameters;
    float speed;
  };
  const Case cases[] = {
      {kMoveToPoint, {fv, 1.0f, 1.0f, 1.0f, -5.0f, e}, 0.0f},
      {kMoveAlongWaypoints, {fv, "", 1.0f, 1.0f, 1.0f, -5.0f, e}, 0.0f},
      {kMoveInAngleDirection, {fv, 0.0f, 0.0f, 0.0f, -5.0f, e}, 0.0f},
      {kMoveInVectorDirection, {fv, 0.0f, 1.0f, 0.0f, -5.0f, e}, -5.0f},
  };
  for (const Case& c : cases) {
    harness_.Act(c.action, mover_, c.parameters);
    EXPECT_EQ(Speed(node), c.speed) << c.action;
  }
  // Against the vector.
  harness_.Handle(mover_);
  // Direction 0, 1, 0 times -5 / 8 gives -0.625 on the y axis after one frame.
  EXPECT_EQ(PositionOf(node), (Vector3{0, -0.625f, 0}));

  // Setting the speed clamps as well, even though the movement in place is the vector one that was
  // allowed to start at -5.
  harness_.Act(kSetSpeed, mover_, {fv, -3.0f});
  EXPECT_EQ(Speed(node), 0.0f);
  harness_.Act(kSetSpeed, mover_, {fv, 40.0f});
  EXPECT_EQ(Speed(node), 40.0f);
}

// A path at speed 0 is neither finished nor idle: each frame sends the start position again. It
// does so without asking the engine, because a path's positions are worked out from its own
// record.
TEST_F(NodeMovementTest, PathAtSpeedZeroHoldsTheNodeAtItsStart) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({1, 2, 3});
  MoveToPoint(node, {1, 2, 50}, 0.0f, engine);
  engine.Forget();
  for (int frame = 0; frame < 3; ++frame) harness_.Handle(mover_);
  EXPECT_EQ(SentPositions(engine), (Points(3, Vector3{1, 2, 3})));
  EXPECT_EQ(engine.Codes(), Codes(3, kRequestSetNodePositionOfObject));
  EXPECT_TRUE(HasMovement(node));
  EXPECT_TRUE(harness_.runtime().raised.empty());
}

// A path of no length has arrived at its last point, at any speed.
TEST_F(NodeMovementTest, PathOfNoLengthArrivesAtOnce) {
  // Start, waypoint and target are the same point, so the length is 0. Arrival must not depend on
  // the speed here, and progress must not come from a division by that length.
  for (float speed : {0.0f, 30.0f}) {
    FakeEngine& engine = NewEngine();
    ObjectHeader* node = NewNode({4, 5, 6});
    harness_.Act(kMoveAlongWaypoints, mover_, {FixedValue(node), "4,5,6", 4.0f, 5.0f, 6.0f, speed,
                                               engine.fixedValue()});
    engine.Forget();
    // The list of raised events belongs to the runtime and would otherwise carry the first pass's
    // arrival into the second.
    harness_.runtime().raised.clear();
    harness_.Handle(mover_);
    EXPECT_EQ(SentPositions(engine), (Points{{4, 5, 6}})) << speed;
    EXPECT_EQ(harness_.runtime().raised.size(), 1u) << speed;
    EXPECT_FALSE(HasMovement(node)) << speed;
  }
}

// Waypoints are followed by distance along the path, across segments.
TEST_F(NodeMovementTest, PathStepsCoverTheSpeedAlongTheWaypoints) {
  // The path runs 10 units along z and then 10 along x. A step of 12.5 uses up the first segment
  // and carries the remaining 2.5 into the second, which gives 2.5, 0, 10.
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  harness_.Act(kMoveAlongWaypoints, mover_, {FixedValue(node), "0,0,10", 10.0f, 0.0f, 10.0f, 100.0f,
                                             engine.fixedValue()});
  engine.Forget();
  harness_.Handle(mover_);
  EXPECT_EQ(SentPositions(engine), (Points{{2.5f, 0, 10}}));
  // Progress is the share of the whole path, 12.5 of 20, and not of the segment the node is on.
  EXPECT_EQ(Progress(node), 12.5f / 20.0f);
}

// The arrival frame sends the last point, raises the condition once while
// the record is listed with progress 1, and then ends the movement; a start
// made by the raised event steps in the same walk.
TEST_F(NodeMovementTest, ArrivalRaisesCompletionThenEndsTheMovement) {
  // The path of 20 takes two frames: the first reaches 12.5, the second would reach 25 and is held
  // at the last point. The handler records what the condition answers while the event is running,
  // because the record is gone once the walk has passed it.
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  MoveToPoint(node, {0, 0, 20}, 100.0f, engine);
  std::vector<Word> completeDuringEvent;
  bool restart = false;
  harness_.runtime().OnEvent(kPathComplete, [&](ObjectHeader* raiser) {
    EXPECT_EQ(raiser, mover_);
    completeDuringEvent.push_back(harness_.Test(kPathComplete, mover_, {FixedValue(node)}, true));
    // A start from inside the event appends a new record to the list that is being walked, so the
    // walk must cope with the list changing under it.
    if (restart) MoveToPoint(node, {0, 0, 0}, 100.0f, engine);
  });

  engine.Forget();
  harness_.Handle(mover_);
  EXPECT_EQ(SentPositions(engine), (Points{{0, 0, 12.5f}}));
  EXPECT_TRUE(completeDuringEvent.empty());
  EXPECT_EQ(harness_.Test(kPathComplete, mover_, {FixedValue(node)}), 0);

  engine.Forget();
  harness_.Handle(mover_);
  EXPECT_EQ(SentPositions(engine), (Points{{0, 0, 20}}));
  EXPECT_EQ(completeDuringEvent, std::vector<Word>{1});
  EXPECT_FALSE(HasMovement(node));

  // Again, with the event starting a movement back.
  MoveToPoint(node, {0, 0, 45}, 100.0f, engine);
  // The way from 20 to 45 is 25 units, exactly two steps of 12.5. The next frame therefore arrives
  // by meeting the length, not by passing it.
  harness_.Handle(mover_);
  restart = true;
  engine.Forget();
  harness_.Handle(mover_);
  // After the arrival at 45 the movement begun by the event steps in the same frame, from 45 back
  // towards 0 by 12.5, which is 32.5.
  EXPECT_EQ(SentPositions(engine), (Points{{0, 0, 45}, {0, 0, 32.5f}}));
  EXPECT_TRUE(HasMovement(node));
  EXPECT_EQ(Progress(node), 12.5f / 45.0f);
}

// The nodes at both ends of the list arrive within one step of 12.5, having 5 and 10 units to go,
// and the one between them does not.
TEST_F(NodeMovementTest, ArrivalsInOneFrameAreRaisedInListOrder) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* a = NewNode({0, 0, 0});
  ObjectHeader* moving = NewNode({0, 0, 0});
  ObjectHeader* b = NewNode({0, 0, 0});
  MoveToPoint(a, {0, 0, 5}, 100.0f, engine);
  MoveToPoint(moving, {0, 0, 500}, 100.0f, engine);
  MoveToPoint(b, {0, 0, 10}, 100.0f, engine);
  std::vector<std::vector<Word>> completeDuringEvents;
  harness_.runtime().OnEvent(kPathComplete, [&](ObjectHeader*) {
    std::vector<Word>& complete = completeDuringEvents.emplace_back();
    for (ObjectHeader* node : {a, moving, b}) {
      complete.push_back(harness_.Test(kPathComplete, mover_, {FixedValue(node)}, true));
    }
  });
  harness_.Handle(mover_);
  // During the first event b has not stepped yet, so only a is complete. By the second event a's
  // record has been removed, so only b is.
  EXPECT_EQ(completeDuringEvents, (std::vector<std::vector<Word>>{{1, 0, 0}, {0, 0, 1}}));
  EXPECT_EQ(ListedNodes(), std::vector<const ObjectHeader*>{moving});
}

// Stopping another movement and the completed one inside the event leaves
// the walk on the records that remain.
TEST_F(NodeMovementTest, EventsMayStopMovementsDuringTheWalk) {
  // The event stops the record that raised it and the one the walk would take next. Whatever
  // position the walk keeps must then still lead to c, neither skipping it nor stepping it twice.
  FakeEngine& engine = NewEngine();
  ObjectHeader* a = NewNode({0, 0, 0});
  ObjectHeader* b = NewNode({0, 0, 0});
  ObjectHeader* c = NewNode({0, 0, 0});
  MoveToPoint(a, {0, 0, 5}, 100.0f, engine);
  MoveToPoint(b, {0, 0, 500}, 100.0f, engine);
  MoveToPoint(c, {0, 0, 500}, 100.0f, engine);
  harness_.runtime().OnEvent(kPathComplete, [&](ObjectHeader*) {
    harness_.Act(kStop, mover_, {FixedValue(a)});
    harness_.Act(kStop, mover_, {FixedValue(b)});
  });
  engine.Forget();
  harness_.Handle(mover_);
  // Nothing is sent for b, which was stopped before its turn; the second position is c's first
  // step.
  EXPECT_EQ(SentPositions(engine), (Points{{0, 0, 5}, {0, 0, 12.5f}}));
  EXPECT_EQ(ListedNodes(), std::vector<const ObjectHeader*>{c});
}

// A paused movement keeps its record and its progress but sends nothing, not even its present
// position, unlike a path at speed 0.
TEST_F(NodeMovementTest, PausedMovementsWaitWhereTheyAre) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  MoveToPoint(node, {0, 0, 100}, 100.0f, engine);
  harness_.Handle(mover_);
  harness_.Act(kPause, mover_, {FixedValue(node)});
  EXPECT_EQ(harness_.Test(kIsPaused, mover_, {FixedValue(node)}), 1);
  engine.Forget();
  harness_.Handle(mover_);
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_EQ(Progress(node), 0.125f);
  EXPECT_TRUE(HasMovement(node));

  harness_.Act(kResume, mover_, {FixedValue(node)});
  EXPECT_EQ(harness_.Test(kIsPaused, mover_, {FixedValue(node)}), 0);
  harness_.Handle(mover_);
  // The paused frame is not made up for: the node goes on from 12.5 to 25.
  EXPECT_EQ(SentPositions(engine), (Points{{0, 0, 25}}));

  // Without a movement there is nothing to pause.
  ObjectHeader* still = NewNode({0, 0, 0});
  // Pausing a node that has no movement must not create a record for it.
  harness_.Act(kPause, mover_, {FixedValue(still)});
  EXPECT_EQ(harness_.Test(kIsPaused, mover_, {FixedValue(still)}), 0);
  EXPECT_FALSE(HasMovement(still));
}

// Nothing names an object that has left the frame; the records wait.
TEST_F(NodeMovementTest, OrphanedMovementsAreSkipped) {
  // One movement loses its engine and the other its node. Both stay in the list, yet neither may
  // lead to a request, since either request would name an object that is gone.
  FakeEngine& engine = NewEngine();
  FakeEngine& leaving = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  ObjectHeader* destroyed = NewNode({0, 0, 0});
  MoveToPoint(node, {0, 0, 100}, 100.0f, leaving);
  MoveToPoint(destroyed, {0, 0, 100}, 100.0f, engine);
  harness_.runtime().Destroy(leaving.object());
  harness_.runtime().Destroy(destroyed);
  engine.Forget();
  leaving.Forget();
  harness_.Handle(mover_);
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(leaving.calls.empty());
  EXPECT_TRUE(HasMovement(node));
  EXPECT_EQ(Records(mover_).size(), 2u);
}

// A direction movement asks the engine for the position in each frame and adds its step to the
// answer, so changes made elsewhere are kept. A path would override them.
TEST_F(NodeMovementTest, DirectionMovementsGoOnFromWhereTheEngineHasTheNode) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* up = NewNode({0, 0, 0});
  ObjectHeader* pitched = NewNode({0, 0, 0});
  ObjectHeader* vector = NewNode({1, 1, 1});
  harness_.Act(kMoveInAngleDirection, mover_, {FixedValue(up), 0.0f, 0.0f, 0.0f, 100.0f, engine.fixedValue()});
  harness_.Act(kMoveInAngleDirection, mover_, {FixedValue(pitched), 90.0f, 0.0f, 0.0f, 100.0f, engine.fixedValue()});
  harness_.Act(kMoveInVectorDirection, mover_, {FixedValue(vector), 2.0f, 0.0f, 0.0f, 8.0f, engine.fixedValue()});
  // For an angle movement the only stored point is the direction itself. Zero angles point along
  // +y, and a pitch of 90 turns that to +z.
  EXPECT_EQ(Records(mover_)[0].points, (Points{{0, 1, 0}}));
  const Vector3 turned = Records(mover_)[1].points[0];
  // The sine and cosine of 90 degrees are not exact in floating point, hence the tolerance.
  EXPECT_NEAR(turned[0], 0.0f, 1e-6f);
  EXPECT_NEAR(turned[1], 0.0f, 1e-6f);
  EXPECT_NEAR(turned[2], 1.0f, 1e-6f);

  PositionOf(vector) = {5, 5, 5};  // moved by something else
  engine.Forget();
  harness_.Handle(mover_);
  harness_.Handle(mover_);
    // Three nodes over two frames make six pairs, and in each the question comes straight before
    // the move it serves.
    Codes expected;
  for (int request = 0; request < 6; ++request) {
    expected.insert(expected.end(), {kRequestGetNodePositionOfObject, kRequestSetNodePositionOfObject});
  }
  EXPECT_EQ(engine.Codes(), expected);
  EXPECT_EQ(PositionOf(up), (Vector3{0, 25, 0}));
  // The vector is not normalized: length 2 at speed 8 gives 2 * 8 / 8 = 2 units a frame, so x goes
  // from 5 to 9 in two frames.
  EXPECT_EQ(PositionOf(vector), (Vector3{9, 5, 5}));
  // A direction has no end to measure against, so its progress stays 0.
  EXPECT_EQ(Progress(vector), 0.0f);

  // A node the engine no longer knows is not moved that frame.
  positions_.erase(up);
  engine.Forget();
  harness_.Handle(mover_);
  // The two other nodes still move. The unknown one keeps its movement and can go on once the
  // engine answers for it again.
  EXPECT_EQ(engine.CountOf(kRequestSetNodePositionOfObject), 2u);
  EXPECT_TRUE(HasMovement(up));
}

// Unlike an arrival, a stop raises no event, and the speed of a node without a movement reads as
// 0.
TEST_F(NodeMovementTest, StopEndsTheMovementWithoutCompletion) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  MoveToPoint(node, {0, 0, 100}, 100.0f, engine);
  harness_.Act(kStop, mover_, {FixedValue(node)});
  EXPECT_FALSE(HasMovement(node));
  EXPECT_EQ(Speed(node), 0.0f);
  engine.Forget();
  harness_.Handle(mover_);
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(harness_.runtime().raised.empty());
}

// Handling a collision is a single request to the engine and involves no movement record. No reply
// is handed over, so nothing comes back from it.
TEST_F(NodeMovementTest, CollisionIsHandedToTheEngineAtThePoint) {
  FakeEngine& engine = NewEngine();
  ObjectHeader* node = NewNode({0, 0, 0});
  harness_.Act(kHandleCollision, mover_, {FixedValue(node), engine.fixedValue(), 1.0f, 2.0f, 3.0f});
  ASSERT_EQ(engine.Codes(), Codes{kRequestHandleNodeCollisionAt});
  const EngineCall& call = engine.calls[0];
  EXPECT_EQ(call.input.vector[0], 1.0f);
  EXPECT_EQ(call.input.vector[2], 3.0f);
  EXPECT_EQ(call.input.Address(MessageSlot::k84), engine.object());
  EXPECT_EQ(call.input.Address(MessageSlot::k88), node);
  EXPECT_FALSE(call.replyPassed);

  // A missing node, and a node given in the engine's place, must each send nothing, so the count
  // stays at one.
  harness_.Act(kHandleCollision, mover_, {0, engine.fixedValue(), 1.0f, 2.0f, 3.0f});
  harness_.Act(kHandleCollision, mover_, {FixedValue(node), FixedValue(node), 1.0f, 2.0f, 3.0f});
  EXPECT_EQ(engine.calls.size(), 1u);
}

// Each angle is taken from the differences a minus b, through the arc tangent, and brought into
// the range from 0 up to 360. The Y angle uses z over x, the Z angle y over x and the X angle z
// over y. For the X case of 0, 0, 1 and 0, 1, 0 that is 1 over -1, which is 135 degrees.
TEST_F(NodeMovementTest, DistancesAndAnglesBetweenPoints) {
  struct Case {
    int expression;
    Vector3 a, b;
    float expected;
  };
  const Case cases[] = {
      {kDistance, {1, 2, 3}, {1, 2, 3}, 0.0f},
      {kDistance, {0, 0, 0}, {3, 4, 12}, 13.0f},
      {kYAngleBetween, {0, 0, 0}, {1, 0, 0}, 180.0f},
      {kYAngleBetween, {1, 0, 0}, {0, 0, 0}, 0.0f},
      {kYAngleBetween, {0, 0, 0}, {0, 0, 1}, 270.0f},
      {kZAngleBetween, {0, 1, 0}, {0, 0, 0}, 90.0f},
      {kXAngleBetween, {0, 0, 1}, {0, 1, 0}, 135.0f},
  };
  for (const Case& c : cases) {
    const ExpressionResult result =
        harness_.Evaluate(c.expression, mover_, {c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]});
    // The result is a float even where the value is 0, as for the distance between equal points.
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kFloat);
    EXPECT_NEAR(result.AsFloat(), c.expected, 1e-4f) << c.expression;
  }
  // To the bit, computed apart from the plug-in with the differences taken
  // in float: which difference is which, and the float and double steps.
  const Case pinned[] = {
      {kYAngleBetween, {1, 0, 3}, {4, 0, 7}, 0x1.d2429cp+7f},
      {kXAngleBetween, {0, 1, 2.5f}, {0, 2, 0.1f}, 0x1.c27abcp+6f},
      {kZAngleBetween, {2, -1, 0}, {1, 0, 5}, 315.0f},
  };
  // The first case has the differences -4 in z and -3 in x. Swapping the points or the two axes
  // gives another angle, so an exact match also settles the order. The Z case has a z difference
  // of -5 that must play no part.
  for (const Case& c : pinned) {
    EXPECT_EQ(harness_.Evaluate(c.expression, mover_, {c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]}).AsFloat(),
              c.expected)
        << c.expression;
  }
}

}  // namespace
}  // namespace qvx::test
