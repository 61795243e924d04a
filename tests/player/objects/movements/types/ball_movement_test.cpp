#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "appdata/movement_records.h"
#include "player/objects/movements/types/builtin_fixture.h"

namespace qvx::player {
namespace {

using test::BuiltIn;

using test::kEighth;
constexpr std::int32_t kStart = 100;

class BallTest : public test::BuiltinFixture {
 protected:
  ObjectHeader* MakeBall(tools::BallBodySpec body, std::int32_t direction = 0, std::uint16_t seed = 0) {
    Define(1, BuiltIn(4, tools::EncodeBallBody(body)));
    StartRun();
    frame.runHeader->randomSeed = seed;
    return Make(1, kStart, kStart, direction);
  }
  BallState& Ball(ObjectHeader* object) { return StateOf<BallState>(object); }
  // A bounce in a cycle of its own.
  void BounceIn(ObjectHeader* object, std::uint32_t cycle) {
    State().cycleCounter = cycle;
    Row(object, kRowBounce);
  }
};

// Golden trajectories: speed 16 (2 pixels a cycle) kept for ever without
// deceleration; with deceleration 20 (144/256 a cycle) the accumulator
// falls from 4096 and the speed with it: 15, 14, 14, 13, 13 eighths in
// the first five cycles, standing after the 29th (4096 / 144 = 28.4), 206
// eighths in all.
TEST_F(BallTest, DecelerationZeroKeepsTheSpeedOtherwiseItRunsDown) {
  Define(1, BuiltIn(4, tools::EncodeBallBody({.speed = 16})));
  Define(2, BuiltIn(4, tools::EncodeBallBody({.speed = 16, .deceleration = 20})));
  StartRun();
  ObjectHeader* steady = Make(1, kStart, kStart);
  for (int i = 0; i < 20; ++i) Cycle(steady);
  EXPECT_EQ(steady->x, kStart + 40);
  EXPECT_EQ(Motion(steady->number).speed, 16);
  EXPECT_EQ(Motion(steady->number).minimumSpeed, 16);

  ObjectHeader* slowing = Make(2, kStart, kStart);
  EXPECT_EQ(Motion(slowing->number).minimumSpeed, 0);
  const std::int32_t speeds[] = {15, 14, 14, 13, 13};
  std::int32_t eighths = 0;
  for (const std::int32_t speed : speeds) {
    Cycle(slowing);
    eighths += speed;
    EXPECT_EQ(Motion(slowing->number).speed, speed);
    EXPECT_EQ(slowing->x, kStart + eighths / 8);
    EXPECT_EQ(slowing->xFraction, static_cast<std::uint32_t>(eighths % 8) * kEighth);
  }
  for (int i = 5; i < 28; ++i) Cycle(slowing);
  EXPECT_EQ(Ball(slowing).accumulator, 64);
  Cycle(slowing);
  EXPECT_EQ(Ball(slowing).accumulator, 0);
  Cycle(slowing);
  EXPECT_EQ(Motion(slowing->number).speed, 0);
  EXPECT_EQ(slowing->x, kStart + 206 / 8);
  EXPECT_EQ(slowing->xFraction, 6 * kEighth);
}

// The corners 8 pixels around the ball choose the reflection; a direction
// is free when the point 8 pixels ahead is.
TEST_F(BallTest, TheBlockedCornersChooseTheNewDirection) {
  struct Case {
    const char* what;
    bool (*obstacle)(std::int32_t x, std::int32_t y);
    std::int32_t direction;
    std::int32_t after;
  } const cases[] = {
      {"mask 0, free ahead: unchanged", [](std::int32_t, std::int32_t) { return false; }, 5, 5},
      {"a wall on the right (mask 6): right becomes left", [](std::int32_t x, std::int32_t) { return x >= 108; }, 0,
       16},
      {"the wall, coming up-right (3)", [](std::int32_t x, std::int32_t) { return x >= 108; }, 3, 13},
      {"top-right corner alone (mask 2)", [](std::int32_t x, std::int32_t y) { return x >= 108 && y <= 92; }, 0,
       24},
      {"mask 15 with the point ahead free: unchanged",
       [](std::int32_t x, std::int32_t y) { return std::abs(x - kStart) >= 8 && std::abs(y - kStart) >= 8; }, 0, 0},
      {"mask 15, blocked ahead: 4 directions clockwise first",
       [](std::int32_t x, std::int32_t y) {
         return x >= 108 || (std::abs(x - kStart) >= 8 && std::abs(y - kStart) >= 8);
       },
       0, 28},
  };
  for (std::uint16_t handle = 1; handle <= std::size(cases); ++handle) {
    Define(handle, BuiltIn(4, tools::EncodeBallBody({.speed = 16})));
  }
  StartRun();
  std::uint16_t handle = 1;
  for (const Case& c : cases) {
    ObjectHeader* ball = Make(static_cast<std::int16_t>(handle), kStart, kStart, c.direction);
    Obstacles(static_cast<std::int16_t>(handle++), c.obstacle);
    BounceIn(ball, 7);
    EXPECT_EQ(Motion(ball->number).direction, c.after) << c.what;
    EXPECT_EQ(Movement(ball->number).bounced, 1) << c.what;
    EXPECT_EQ(Movement(ball->number).stopFlag, -1) << c.what;
    EXPECT_EQ(Ball(ball).backOffMode, 0) << c.what;
  }
}

// Two bounce actions in one cycle act once: the second would turn the
// ball again (mask 2 sends 24 on to 22).
TEST_F(BallTest, TwoBouncesInOneCycleActOnce) {
  ObjectHeader* ball = MakeBall({.speed = 16});
  Obstacles(1, [](std::int32_t x, std::int32_t y) { return x >= 108 && y <= 92; });
  BounceIn(ball, 3);
  BounceIn(ball, 3);
  EXPECT_EQ(Motion(ball->number).direction, 24);
  EXPECT_EQ(Ball(ball).lastBounceCycle, 3);
  BounceIn(ball, 4);
  EXPECT_EQ(Motion(ball->number).direction, 22);
}

// Boxed in on every side: back-off mode, and a random direction of the
// angle setting's (seed 1 steps to 31416: 31416 x 32 >> 16 = 15, which
// 8 directions make 12).
TEST_F(BallTest, NoFreeDirectionTakesARandomOneAndIgnoresItsOwnKindNext) {
  ObjectHeader* ball = MakeBall({.speed = 16, .angleSetting = 0}, 0, 1);
  Obstacles(1, [](std::int32_t x, std::int32_t y) { return x != kStart || y != kStart; });
  BounceIn(ball, 1);
  EXPECT_EQ(Ball(ball).backOffMode, 1);
  EXPECT_EQ(Motion(ball->number).direction, 12);
  EXPECT_EQ(frame.runHeader->randomSeed, 31416) << "one draw, none for a deviation";
}

// The anti-lock rule: security 0 to 4 gives a reset value of 12, which
// switches it off; 5 gives 11, counted down by each axis-parallel bounce;
// 100 gives 0, so the first one is nudged by -1 or +1 (a draw below 2:
// seed 0 draws 0, seed 8 draws 1), and the counter is reset.
TEST_F(BallTest, SecurityNudgesAxisParallelBounces) {
  struct Case {
    std::uint16_t security;
    std::uint16_t seed;
    std::int32_t reset;
    std::int32_t direction;
    std::int32_t counter;
  } const cases[] = {{0, 0, 12, 16, 12}, {4, 0, 12, 16, 12}, {5, 0, 11, 16, 10},
                     {100, 0, 0, 15, 0}, {100, 8, 0, 17, 0}};
  std::uint16_t handle = 1;
  for (const Case& c : cases) {
    Define(handle, BuiltIn(4, tools::EncodeBallBody({.speed = 16, .security = c.security})));
    ++handle;
  }
  StartRun();
  handle = 1;
  for (const Case& c : cases) {
    ObjectHeader* ball = Make(static_cast<std::int16_t>(handle), kStart, kStart);
    Obstacles(static_cast<std::int16_t>(handle++), [](std::int32_t x, std::int32_t) { return x >= 108; });
    frame.runHeader->randomSeed = c.seed;
    EXPECT_EQ(Ball(ball).securityReset, c.reset) << "security " << c.security;
    BounceIn(ball, 1);
    EXPECT_EQ(Motion(ball->number).direction, c.direction) << "security " << c.security;
    EXPECT_EQ(Ball(ball).securityCounter, c.counter) << "security " << c.security;
  }
}

// A drawn deviation below the randomizer is the candidate direction
// itself: r = 0 gives 0 / 4 - 12 = -12, which must stay a direction
// (20); taken when free, and then no nudge follows.
TEST_F(BallTest, TheRandomDeviationIsKeptADirection) {
  ObjectHeader* ball = MakeBall({.speed = 16, .randomizer = 100, .security = 100}, 0, 0);
  Obstacles(1, [](std::int32_t x, std::int32_t) { return x >= 108; });
  BounceIn(ball, 1);
  EXPECT_EQ(Motion(ball->number).direction, 20);
  EXPECT_EQ(Ball(ball).securityCounter, 0) << "the anti-lock rule was not reached";
  EXPECT_EQ(frame.runHeader->randomSeed, 1);
}

// Stop keeps the speed in the stopped word; start gives it back; a bounce
// while stopped does nothing; speed rows clamp to 0..250.
TEST_F(BallTest, StopStartAndSpeedRows) {
  Define(1, BuiltIn(4, tools::EncodeBallBody({.speed = 24})));
  Define(2, BuiltIn(4, tools::EncodeBallBody({.speed = 24}), 1, 0));
  StartRun();
  ObjectHeader* ball = Make(1, kStart, kStart);
  Obstacles(1, [](std::int32_t x, std::int32_t) { return x >= 108; });
  Row(ball, kRowStop);
  EXPECT_EQ(Movement(ball->number).stopped, 24 | 0x8000);
  EXPECT_EQ(Motion(ball->number).speed, 0);
  Row(ball, kRowStop);
  EXPECT_EQ(Movement(ball->number).stopped, 24 | 0x8000) << "only when not stopped already";
  BounceIn(ball, 1);
  EXPECT_EQ(Motion(ball->number).direction, 0);
  Cycle(ball);
  EXPECT_EQ(ball->x, kStart);
  Row(ball, kRowStart);
  EXPECT_EQ(Motion(ball->number).speed, 24);
  EXPECT_EQ(Ball(ball).accumulator, 24 * 256);
  EXPECT_EQ(Movement(ball->number).stopped, 0);
  Row(ball, kRowSetSpeed, 300);
  EXPECT_EQ(Motion(ball->number).speed, 250);
  Row(ball, kRowSetMaximumSpeed, -3);
  EXPECT_EQ(Motion(ball->number).speed, 0);
  EXPECT_EQ(Ball(ball).accumulator, 0);

  ObjectHeader* still = Make(2, kStart, kStart);
  EXPECT_EQ(Movement(still->number).stopped, 24 | 0x8000) << "not moving at start";
}

}  // namespace
}  // namespace qvx::player
