#include <gtest/gtest.h>

#include "appdata/movement_records.h"
#include "objects/movements/types/movement_support.h"
#include "player/objects/movements/types/builtin_fixture.h"

namespace qvx::player {
namespace {

using test::BuiltIn;

class MouseMovementTest : public test::BuiltinFixture {
 protected:
  ObjectHeader* MakeMouse(tools::MouseBodySpec limits, std::uint8_t movingAtStart = 1) {
    Define(1, BuiltIn(1, tools::EncodeMouseBody(limits), 1, movingAtStart));
    StartRun();
    State().controlMask = 0xFFFFFFFF;
    return Make(1, 100, 100);
  }
  void MouseCycle(ObjectHeader* object, LONG dx, LONG dy) {
    State().mouseFrame = POINT{dx, dy};
    Cycle(object);
  }
};

// The ratio |dx| x 256 / |dy| picks a direction of the quarter below the x
// axis by its thresholds; the signs mirror it.
TEST(MouseDirectionTest, RatioThresholdsAndSigns) {
  struct Case {
    std::int32_t dx, dy, direction;
  } const cases[] = {
      {100, 1, 0},     // ratio 25600
      {11, 0, 0},      // |dy| taken as 1: 2816
      {10, 0, 31},     // 2560
      {3, 1, 30},      // 768
      {10, 10, 28},    // 256
      {1, 10, 25},     // 25
      {1, 11, 24},     // 23
      {0, 5, 24},      // 0
      {10, -10, 4},    // up: 32 - 28
      {-10, 10, 20},   // left: 16 - 28
      {-10, -10, 12},  // both
      {0, -5, 8},      {-100, 0, 16},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectionOfVector(c.dx, c.dy), c.direction) << c.dx << ", " << c.dy;
}

TEST_F(MouseMovementTest, SetUpMakesTheLimitsAbsolute) {
  ObjectHeader* object = MakeMouse({-10, 20, -30, 40});
  const MouseMovementState& state = StateOf<MouseMovementState>(object);
  EXPECT_EQ(state.left, 90);
  EXPECT_EQ(state.right, 120);
  EXPECT_EQ(state.top, 70);
  EXPECT_EQ(state.bottom, 140);
  EXPECT_EQ(Motion(object->number).maximumSpeed, 250);
  EXPECT_EQ(Motion(object->number).player, 1);
}

// Limits of 0 pin the object where it was made; the speed comes from the
// clamped move, so it stays 0.
TEST_F(MouseMovementTest, ZeroLimitsPinTheObject) {
  ObjectHeader* object = MakeMouse({});
  MouseCycle(object, 30, -12);
  EXPECT_EQ(object->x, 100);
  EXPECT_EQ(object->y, 100);
  EXPECT_EQ(Motion(object->number).speed, 0);
  EXPECT_EQ(checks.checked.size(), 1u) << "one check a cycle";
}

TEST_F(MouseMovementTest, SpeedIsCappedAndTheDirectionFollowsTheMove) {
  ObjectHeader* object = MakeMouse({-200, 200, -200, 200});
  MouseCycle(object, 100, 1);
  EXPECT_EQ(Motion(object->number).speed, 250);
  EXPECT_EQ(Motion(object->number).direction, 0);
  EXPECT_EQ(object->x, 200);
  EXPECT_EQ(object->y, 101);
  MouseCycle(object, 10, 10);
  EXPECT_EQ(Motion(object->number).speed, 80);
  EXPECT_EQ(Motion(object->number).direction, 28);
}

// The speed field keeps the last speed for nine still cycles and is 0
// from the tenth on, so that the animation keeps moving a little longer.
TEST_F(MouseMovementTest, TheShownSpeedOutlivesTheMoveByNineCycles) {
  ObjectHeader* object = MakeMouse({-200, 200, -200, 200});
  MouseCycle(object, 3, 4);
  EXPECT_EQ(Motion(object->number).speed, 28);
  for (int still = 1; still <= 10; ++still) {
    MouseCycle(object, 0, 0);
    EXPECT_EQ(Motion(object->number).speed, still < 10 ? 28 : 0) << "still cycle " << still;
  }
}

// Golden trajectory: moves clamped by the limits (80 to 115, 95 to 105),
// each step one check with a fresh step number.
TEST_F(MouseMovementTest, FollowsTheMouseWithinItsLimits) {
  ObjectHeader* object = MakeMouse({-20, 15, -5, 5});
  struct Step {
    LONG dx, dy;
    std::int32_t x, y, speed, direction;
  } const steps[] = {
      {5, 0, 105, 100, 20, 31},      // ratio 1280
      {20, 3, 115, 103, 52, 31},     // clamped: (10, 3), ratio 853
      {0, 9, 115, 105, 8, 24},       // clamped: (0, 2)
      {-40, -40, 80, 95, 180, 15},   // clamped: (-35, -10), ratio 896: 31, up 1, left 15
  };
  for (const Step& step : steps) {
    const std::uint16_t stepBefore = State().cycleStamp;
    MouseCycle(object, step.dx, step.dy);
    EXPECT_EQ(object->x, step.x) << step.dx << ", " << step.dy;
    EXPECT_EQ(object->y, step.y) << step.dx << ", " << step.dy;
    EXPECT_EQ(Motion(object->number).speed, step.speed) << step.dx << ", " << step.dy;
    EXPECT_EQ(Motion(object->number).direction, step.direction) << step.dx << ", " << step.dy;
    EXPECT_EQ(Movement(object->number).stepNumber, static_cast<std::uint16_t>(stepBefore + 2))
        << "the cycle's count, then the step's";
  }
}

TEST_F(MouseMovementTest, IgnoredControlsLeaveTheObjectStill) {
  ObjectHeader* object = MakeMouse({-50, 50, -50, 50});
  State().controlMask = 0xFFFFFF00;  // player 1's byte cleared
  MouseCycle(object, 10, 0);
  EXPECT_EQ(object->x, 100);
  EXPECT_EQ(Motion(object->number).speed, 0);
}

// Stop keeps the mouse following (the stopped word stays 0); the start
// row clears a stopped word and ends the step in progress.
TEST_F(MouseMovementTest, StopAndStartRows) {
  ObjectHeader* object = MakeMouse({-50, 50, -50, 50}, 0);
  MouseCycle(object, 10, 0);
  EXPECT_EQ(object->x, 110) << "not moving at start only zeroes the speed";
  Row(object, kRowStop);
  EXPECT_EQ(Motion(object->number).speed, 0);
  Movement(object->number).stopped = 1;
  MouseCycle(object, 10, 0);
  EXPECT_EQ(object->x, 110) << "a stopped word holds it";
  Row(object, kRowStart);
  EXPECT_EQ(Movement(object->number).stopped, 0);
  EXPECT_EQ(Movement(object->number).stopFlag, -1);
  MouseCycle(object, 10, 0);
  EXPECT_EQ(object->x, 120);
}

}  // namespace
}  // namespace qvx::player
