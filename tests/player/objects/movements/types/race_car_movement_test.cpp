/*
 * Drives cars through scripted controls, one cycle at a time, and checks steering, pedals,
 * reversing, bouncing and the action rows. A body spec is encoded and defined under a handle, an
 * object is made from that handle, and then Cycle steps it while Row applies an action between
 * steps. The accumulator holds the speed in 256ths, and its whole part is the number of eighths of
 * a pixel moved in a cycle. Accumulator, fine direction and previous pedals carry over between
 * steps, so the expected values depend on the exact order of calls.
 */
#include <gtest/gtest.h>

#include "appdata/movement_records.h"
#include "player/objects/movements/types/builtin_fixture.h"

namespace qvx::player {
namespace {

using test::BuiltIn;
using test::kDown;
using test::kLeft;
using test::kRight;
using test::kUp;

using test::kEighth;

class RaceCarTest : public test::BuiltinFixture {
 protected:
  // The definition takes handle 1, so tests that need several definitions call Define and Make
  // themselves.
  ObjectHeader* MakeCar(tools::RaceCarBodySpec body, std::int32_t direction = 0) {
    Define(1, BuiltIn(2, tools::EncodeRaceCarBody(body)));
    return Make(1, 100, 100, direction);
  }
  RaceCarState& Car(ObjectHeader* object) { return StateOf<RaceCarState>(object); }
};

// Rotation 50 turns one direction every other cycle; 100 every cycle but
// the first (100 is not above 100). Left turns counter-clockwise.
TEST_F(RaceCarTest, TheRotationAccumulatorTurnsTheCar) {
  struct Case {
    std::uint16_t rotation;
    std::uint8_t controls;
    // The part above 100 carries over: at rotation 50 the sums run 50, 100, 150, and the turn in
    // the third cycle leaves 50, so the next one comes in the fifth.
    std::int32_t directions[6];
  } const cases[] = {
      {50, kLeft, {0, 0, 1, 1, 2, 2}},
      {100, kLeft, {0, 1, 2, 3, 4, 5}},
      {100, kRight, {0, 31, 30, 29, 28, 27}},
      {100, kLeft | kRight, {0, 1, 2, 3, 4, 5}},  // left wins
  };
  std::uint16_t handle = 1;
  for (const Case& c : cases) {
    Define(handle, BuiltIn(2, tools::EncodeRaceCarBody({.rotationSpeed = c.rotation})));
    ++handle;
  }
  StartRun();
  // The second pass restarts at 1 and walks the cases in the same order, so each object gets the
  // definition of its own case and starts with an empty accumulator.
  handle = 1;
  for (const Case& c : cases) {
    ObjectHeader* object = Make(static_cast<std::int16_t>(handle++), 100, 100);
    for (const std::int32_t direction : c.directions) {
      Cycle(object, c.controls);
      EXPECT_EQ(Car(object).fineDirection, direction) << "rotation " << c.rotation;
      EXPECT_EQ(Motion(object->number).direction, direction);
    }
  }
}

// With 8 directions the visible direction is the fine one rounded down to
// a multiple of 4.
TEST_F(RaceCarTest, TheDirectionMaskRoundsTheVisibleDirection) {
  // At 101 the first cycle already exceeds 100, so the fine direction equals the number of cycles
  // run, and the visible one changes at 4 and 8.
  ObjectHeader* object = MakeCar({.rotationSpeed = 101, .directions = 1});
  const std::int32_t visible[] = {0, 0, 0, 4, 4, 4, 4, 8};
  for (const std::int32_t direction : visible) {
    Cycle(object, kLeft);
    EXPECT_EQ(Motion(object->number).direction, direction);
  }
  EXPECT_EQ(Car(object).fineDirection, 8);
  Row(object, kRowSetDirection, 13);
  EXPECT_EQ(Car(object).fineDirection, 13);
  EXPECT_EQ(Motion(object->number).direction, 12);
}

// Golden trajectory: up accelerates (20: 144 a cycle, at most 4 x 256),
// no pedal rolls on, down brakes.
TEST_F(RaceCarTest, PedalsAccelerateRollAndBrake) {
  ObjectHeader* object = MakeCar({.maximumSpeed = 4, .acceleration = 20, .deceleration = 20});
  struct Step {
    std::uint8_t controls;
    // Eighths are a running total: 432 / 256 gives 1, taking 1 to 2, then 576 / 256 gives 2,
    // taking 2 to 4.
    std::int32_t accumulator, eighths;
  } const steps[] = {{kUp, 144, 0},  {kUp, 288, 1},  {kUp, 432, 2},  {kUp, 576, 4},   {kUp, 720, 6},
                     {kUp, 864, 9},  {kUp, 1008, 12}, {kUp, 1024, 16}, {0, 1024, 20},   {0, 1024, 24},
                     {kDown, 880, 27}, {kDown, 736, 29}};
  for (const Step& step : steps) {
    Cycle(object, step.controls);
    EXPECT_EQ(Car(object).accumulator, step.accumulator);
    EXPECT_EQ(object->x, 100 + step.eighths / 8);
    EXPECT_EQ(object->xFraction, static_cast<std::uint32_t>(step.eighths % 8) * kEighth);
  }
  EXPECT_EQ(Movement(object->number).reversing, 0);
}

// Down from a standstill reverses only when the step before had neither
// pedal; then down accelerates backwards and up brakes.
TEST_F(RaceCarTest, ReversingStartsOnlyFromNeitherPedal) {
  Define(1, BuiltIn(2, tools::EncodeRaceCarBody({.acceleration = 20, .deceleration = 20, .reverseAllowed = 1})));
  Define(2, BuiltIn(2, tools::EncodeRaceCarBody({.acceleration = 20, .deceleration = 20})));
  StartRun();
  ObjectHeader* car = Make(1, 100, 100);
  Cycle(car, kUp);
  Cycle(car, kDown);  // brakes to 0
  EXPECT_EQ(Car(car).accumulator, 0);
  Cycle(car, kDown);  // the step before had down
  EXPECT_EQ(Movement(car->number).reversing, 0);
  EXPECT_EQ(Car(car).accumulator, 0);
  // This step without pedals is what allows the next down to reverse, and that same step already
  // accelerates to 144.
  Cycle(car, 0);
  Cycle(car, kDown);
  EXPECT_EQ(Movement(car->number).reversing, 1);
  EXPECT_EQ(Car(car).accumulator, 144);
  Cycle(car, kDown);
  // The first reversing step has a whole part of 0 and moves nothing; 288 gives the first eighth
  // backwards, which takes x below 100.
  EXPECT_EQ(Car(car).accumulator, 288);
  EXPECT_LT(car->x, 100) << "backwards";
  Cycle(car, kUp | kDown);  // down decides: faster backwards
  EXPECT_EQ(Car(car).accumulator, 432);
  Cycle(car, kUp);
  EXPECT_EQ(Car(car).accumulator, 288);

  ObjectHeader* forwardsOnly = Make(2, 100, 100);
  Cycle(forwardsOnly, 0);
  Cycle(forwardsOnly, kDown);
  EXPECT_EQ(Movement(forwardsOnly->number).reversing, 0);
  EXPECT_EQ(Car(forwardsOnly).accumulator, 0);
}

// A bounce pushes the car back while the accumulator lasts; the speed
// field is left alone meanwhile.
TEST_F(RaceCarTest, TheBouncePhaseLeavesTheSpeedField) {
  ObjectHeader* object = MakeCar({.maximumSpeed = 20, .deceleration = 20});
  Row(object, kRowSetSpeed, 4);
  Cycle(object, 0);
  EXPECT_EQ(object->x, 100);
  EXPECT_EQ(object->xFraction, 4 * kEighth);
  State().cycleCounter = 40;
  Row(object, kRowBounce);
  EXPECT_NE(Car(object).bounceCount, 0);
  Cycle(object, kUp);
  EXPECT_EQ(Car(object).accumulator, 880);
  EXPECT_EQ(object->xFraction, 1 * kEighth) << "3/8 back";
  EXPECT_EQ(Motion(object->number).speed, 4);
  // Up is held but adds nothing: 880 falls by 144 a cycle to 16 after six cycles, and the seventh
  // ends at 0 instead of going negative.
  for (int i = 0; i < 7; ++i) Cycle(object, kUp);
  EXPECT_EQ(Car(object).bounceCount, 0);
  EXPECT_EQ(Car(object).accumulator, 0);
}

// No cycle is run, so each row must change the accumulator itself: speed 50 is limited to 10 x
// 256, and lowering the maximum to 5 cuts it at once to 5 x 256.
TEST_F(RaceCarTest, StopAndSpeedRows) {
  ObjectHeader* object = MakeCar({.maximumSpeed = 10, .reverseAllowed = 1});
  Row(object, kRowSetSpeed, 50);
  EXPECT_EQ(Car(object).accumulator, 2560);
  Row(object, kRowSetMaximumSpeed, 5);
  EXPECT_EQ(Car(object).accumulator, 1280);
  Movement(object->number).reversing = 1;
  Row(object, kRowStop);
  EXPECT_EQ(Car(object).accumulator, 0);
  EXPECT_EQ(Movement(object->number).reversing, 0);
  EXPECT_EQ(Motion(object->number).speed, 0) << "set by the row's speed: the step updates it";
}

}  // namespace
}  // namespace qvx::player
