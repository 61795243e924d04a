#include <gtest/gtest.h>

#include "appdata/movement_records.h"
#include "player/objects/movements/types/builtin_fixture.h"

namespace qvx::player {
namespace {

using test::BuiltIn;
using test::kRight;
using test::kUp;

using test::kEighth;

class EightDirectionTest : public test::BuiltinFixture {
 protected:
  ObjectHeader* MakeEight(tools::EightDirectionBodySpec body) {
    Define(1, BuiltIn(3, tools::EncodeEightDirectionBody(body)));
    return Make(1, 100, 100);
  }
  EightDirectionState& Eight(ObjectHeader* object) { return StateOf<EightDirectionState>(object); }
};

// Golden trajectory: acceleration and deceleration 20 (144/256 a cycle),
// right held for six cycles, then released: x in eighths of a pixel.
TEST_F(EightDirectionTest, AcceleratesWhileHeldAndSlowsWhenReleased) {
  ObjectHeader* object = MakeEight({.maximumSpeed = 8, .acceleration = 20, .deceleration = 20});
  struct Step {
    std::uint8_t controls;
    std::int32_t accumulator, speed, eighths;
  } const steps[] = {{kRight, 144, 0, 0}, {kRight, 288, 1, 1}, {kRight, 432, 1, 2}, {kRight, 576, 2, 4},
                     {kRight, 720, 2, 6}, {kRight, 864, 3, 9}, {0, 720, 2, 11},     {0, 576, 2, 13},
                     {0, 432, 1, 14}};
  for (const Step& step : steps) {
    Cycle(object, step.controls);
    EXPECT_EQ(Eight(object).accumulator, step.accumulator);
    EXPECT_EQ(Motion(object->number).speed, step.speed);
    EXPECT_EQ(object->x, 100 + step.eighths / 8);
    EXPECT_EQ(object->xFraction, static_cast<std::uint32_t>(step.eighths % 8) * kEighth);
    EXPECT_EQ(Motion(object->number).direction, 0);
  }
}

// At the maximum the accumulator keeps its fraction; past it (600 is
// speed 2 over a maximum of 1), it is set to the maximum exactly.
TEST_F(EightDirectionTest, TheAccumulatorStopsAtTheMaximum) {
  ObjectHeader* held = MakeEight({.maximumSpeed = 2, .acceleration = 20});
  for (int i = 0; i < 6; ++i) Cycle(held, kRight);
  EXPECT_EQ(Eight(held).accumulator, 576) << "2 x 256 + 64";
  ObjectHeader* passed = Make(1, 100, 100);
  Motion(passed->number).maximumSpeed = 1;
  Movement(passed->number).accelerationPerCycle = 600;
  Cycle(passed, kRight);
  EXPECT_EQ(Eight(passed).accumulator, 256);
}

// A direction the mask does not allow is as no key: the object slows down
// and keeps its direction.
TEST_F(EightDirectionTest, AMaskedDirectionDecelerates) {
  ObjectHeader* object = MakeEight({.maximumSpeed = 8, .acceleration = 20, .deceleration = 20,
                                    .allowedDirections = 0x00000001});
  for (int i = 0; i < 3; ++i) Cycle(object, kRight);
  Cycle(object, kUp);
  EXPECT_EQ(Eight(object).accumulator, 288);
  EXPECT_EQ(Motion(object->number).direction, 0);
}

// The twelfth bounce counted, in twelve cycles, stops the object; two in
// one cycle count once.
TEST_F(EightDirectionTest, TheTwelfthBounceStops) {
  ObjectHeader* object = MakeEight({.maximumSpeed = 20});
  Row(object, kRowSetSpeed, 10);
  EXPECT_EQ(Eight(object).accumulator, 2560);
  for (std::uint32_t cycle = 1; cycle <= 11; ++cycle) {
    State().cycleCounter = cycle;
    Row(object, kRowBounce);
    Row(object, kRowBounce);
    EXPECT_EQ(Eight(object).bounceCount, static_cast<std::int32_t>(cycle));
    EXPECT_EQ(Movement(object->number).bounced, 1);
  }
  State().cycleCounter = 12;
  Row(object, kRowBounce);
  EXPECT_EQ(Eight(object).bounceCount, 0);
  EXPECT_EQ(Eight(object).accumulator, 0);
  EXPECT_EQ(Motion(object->number).speed, 0);
}

// A bounce pushes the object back against its direction while its speed
// lasts, the controls ignored: 14 steps at falling speeds (46 eighths in
// all), then it stands.
TEST_F(EightDirectionTest, TheBouncePhasePushesBackUntilTheSpeedIsSpent) {
  ObjectHeader* object = MakeEight({.maximumSpeed = 20, .deceleration = 20});
  Row(object, kRowSetSpeed, 8);
  State().cycleCounter = 50;
  Row(object, kRowBounce);
  for (int i = 0; i < 14; ++i) {
    Cycle(object, kRight);
    ASSERT_EQ(Eight(object).bounceCount, 1);
  }
  Cycle(object, kRight);
  EXPECT_EQ(Eight(object).bounceCount, 0);
  EXPECT_EQ(Motion(object->number).speed, 0);
  EXPECT_EQ(object->x, 94);
  EXPECT_EQ(object->xFraction, 2 * kEighth);
}

// Speed and maximum speed rows.
TEST_F(EightDirectionTest, SpeedRows) {
  ObjectHeader* object = MakeEight({.maximumSpeed = 30});
  Row(object, kRowSetSpeed, 50);
  EXPECT_EQ(Motion(object->number).speed, 30);
  Row(object, kRowSetMaximumSpeed, 12);
  EXPECT_EQ(Motion(object->number).speed, 12);
  EXPECT_EQ(Eight(object).accumulator, 12 * 256);
  EXPECT_EQ(Movement(object->number).stopFlag, -1);
}

// Stopped by its own collision event, the object is backed off.
TEST_F(EightDirectionTest, StopFromItsCollisionBacksOff) {
  ObjectHeader* object = MakeEight({.maximumSpeed = 64, .acceleration = 100});
  Obstacles(1, [](std::int32_t x, std::int32_t) { return x >= 120; });
  OnObstacleRun(kRowStop);
  for (int i = 0; i < 4; ++i) Cycle(object, kRight);
  EXPECT_LT(object->x, 120);
  EXPECT_EQ(Motion(object->number).speed, 0);
  EXPECT_EQ(Eight(object).accumulator, 0);
}

}  // namespace
}  // namespace qvx::player
