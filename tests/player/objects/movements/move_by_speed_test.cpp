#include <gtest/gtest.h>

#include "objects/movements/move_by_speed.h"
#include "player/objects/movements/movement_fixture.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {
namespace {

using test::CheckedPlace;

class MoveBySpeedTest : public test::MovementFixture {
 protected:
  MoveBySpeedTest() {
    AddMover(1, kMover);
    StartRun();
    number = Create(1, -1, 100, 200);
    checks.checked.clear();
  }
  ObjectHeader* Mover() { return Object(number); }

  std::int32_t number = -1;
};

// Distances in 1/256 pixel are speed x 32; whole sub-steps are 8 pixels,
// taken only while more than 2048 units remain; a check follows each step.
TEST_F(MoveBySpeedTest, SubStepsAndTheFinalStep) {
  struct Case {
    std::int32_t speed;
    std::int32_t direction;
    std::vector<CheckedPlace> places;
  } const cases[] = {
      {64, 0, {{108, 0, 200, 0}}},                              // 2048 units: the final step alone
      {100, 0, {{108, 0, 200, 0}, {112, 0x80000000u, 200, 0}}},  // 8 px, then 1152 units: 4.5 px
      {65, 0, {{108, 0, 200, 0}, {108, 0x20000000u, 200, 0}}},   // 2080: 8 px and 1/8 px
      {8, 8, {{100, 0, 199, 0}}},                                // one pixel up
      {8, 16, {{99, 0, 200, 0}}},                                // one pixel left
      {0, 0, {{100, 0, 200, 0}}},                                // a check where it stands
  };
  for (const Case& c : cases) {
    Mover()->x = 100;
    Mover()->y = 200;
    Mover()->xFraction = Mover()->yFraction = 0;
    checks.checked.clear();
    EXPECT_EQ(MoveObjectBySpeed(Mover(), c.speed, c.direction), 0);
    EXPECT_EQ(checks.checked, c.places) << "speed " << c.speed << " direction " << c.direction;
  }
}

TEST_F(MoveBySpeedTest, EveryMoveTakesTheNextStepNumber) {
  State().cycleStamp = 0xFFFF;
  State().movePending = 1;
  Motion(number).changed = 0;
  MoveObjectBySpeed(Mover(), 10, 4);
  EXPECT_EQ(State().cycleStamp, 0);
  EXPECT_EQ(Movement(number).stepNumber, 0);
  EXPECT_EQ(State().movePending, 0) << "a move no action stopped";
  EXPECT_EQ(Motion(number).changed, 1);
  MoveObjectBySpeed(Mover(), 0, 4);
  EXPECT_EQ(Movement(number).stepNumber, 1) << "a move of speed 0 counts too";
}

// A stop action run from the first check gives up the rest of the move.
TEST_F(MoveBySpeedTest, AStopInASubStepLosesTheRest) {
  checks.onCheck = [](ObjectHeader& object, int check) {
    if (check == 1) MovementOf(&object)->stopFlag = -1;
  };
  State().movePending = 1;
  EXPECT_NE(MoveObjectBySpeed(Mover(), 200, 0), 0);
  EXPECT_EQ(checks.checked, (std::vector<CheckedPlace>{{108, 0, 200, 0}}));
  EXPECT_EQ(State().movePending, 1) << "the move was stopped";
  EXPECT_EQ(Motion(number).changed, 1);
}

TEST_F(MoveBySpeedTest, AStopInTheFinalStepIsReported) {
  checks.onCheck = [](ObjectHeader& object, int check) {
    if (check == 2) MovementOf(&object)->stopFlag = -1;
  };
  EXPECT_EQ(MoveObjectBySpeed(Mover(), 100, 0), -1);
  EXPECT_EQ(checks.checked.size(), 2u);
}

// Frames that move by time scale the distance by the cycle's time factor.
TEST_F(MoveBySpeedTest, TheTimeFactorScalesTheDistance) {
  frame.flags |= kFrameMovesByTime;
  State().timeFactor = 0.5;
  MoveObjectBySpeed(Mover(), 100, 0);
  EXPECT_EQ(checks.checked, (std::vector<CheckedPlace>{{106, 0x40000000u, 200, 0}})) << "1600 units: 6.25 px";
}

// Slot 34 moves with the object's own speed and direction; 1 when stopped.
TEST_F(MoveBySpeedTest, MoveWithOwnSpeedService) {
  Motion(number).speed = 16;
  Motion(number).direction = 24;
  EXPECT_EQ(frame.runHeader->services.moveWithOwnSpeed(Mover()), 0);
  EXPECT_EQ(Mover()->y, 202);
  checks.onCheck = [](ObjectHeader& object, int) { MovementOf(&object)->stopFlag = -1; };
  EXPECT_EQ(frame.runHeader->services.moveWithOwnSpeed(Mover()), 1);
}

// Diagonal directions keep the fraction of each axis.
TEST_F(MoveBySpeedTest, DiagonalStepsKeepTheirFractions) {
  MoveObjectBySpeed(Mover(), 8, 4);  // 256 units of (181, -181)
  EXPECT_EQ(Mover()->x, 100);
  EXPECT_EQ(Mover()->xFraction, 181u << 24);
  EXPECT_EQ(Mover()->y, 199);
  EXPECT_EQ(Mover()->yFraction, static_cast<std::uint32_t>((256 - 181) << 24));
}

}  // namespace
}  // namespace qvx::player
