/*
 * One mover, stopped at (200, 200) with a different remembered place, is pushed out of a
 * collision, and the tests check where it lands. The event code in the run state selects the
 * behaviour, so it is set before each back-off; the direction selects which offsets are tried, and
 * the obstacle callback decides which candidate places are blocked. When no place is free, the
 * values remembered in the object's motion are the fallback.
 */
#include <gtest/gtest.h>

#include "objects/movements/back_off.h"
#include "player/objects/movements/movement_fixture.h"

namespace qvx::player {
namespace {

// These codes share the low word 2 and differ in the high word: -14, -13 and -12 when read as
// signed. The unrelated event used further down has -11.
constexpr std::int32_t kTouchedObject = static_cast<std::int32_t>(0xFFF20002u);
constexpr std::int32_t kTouchedBackdrop = static_cast<std::int32_t>(0xFFF30002u);
constexpr std::int32_t kLeftPlayArea = static_cast<std::int32_t>(0xFFF40002u);
using test::kStopAtBackdrops;

class BackOffTest : public test::MovementFixture {
 protected:
  BackOffTest() {
    AddMover(1, kMover);
    StartRun();
    number = Create(1, -1, 200, 200);
    Object(number)->width = 32;
    Object(number)->height = 16;
    Info(1)->eventFlags = kStopAtBackdrops;
    ObjectMotion& motion = Motion(number);
    // The remembered place, image and angle differ from the current ones, so a restore can be told
    // from an object that never moved.
    motion.previousX = 180;
    motion.previousY = 190;
    motion.previousImage = 4;
    motion.previousAngle = 45.0f;
  }
  ObjectHeader* Mover() { return Object(number); }
  void At(std::int32_t x, std::int32_t y) {
    Mover()->x = x;
    Mover()->y = y;
  }

  std::int32_t number = -1;
};

// Each direction group tries its own offsets first: where every place is
// free the first one is taken.
TEST_F(BackOffTest, EachDirectionGroupTriesItsOwnOffsets) {
  // Directions 11 and 12 stand on either side of a group border: the first still gives the (-2, 0)
  // that direction 8 starts with, the second already gives (-2, 2).
  struct Case {
    std::int32_t direction;
    std::int32_t dx, dy;
  } const cases[] = {{0, 0, -2}, {5, -2, -2}, {11, -2, 0}, {12, -2, 2}, {16, 0, 2},
                     {23, 2, 2}, {24, 2, 0},  {31, 2, -2}};
  State().eventCode = kTouchedBackdrop;
  for (const Case& c : cases) {
    // Each back-off moves the object, so it is put back before the next case.
    At(200, 200);
    Motion(number).direction = c.direction;
    BackOffAfterCollision(Mover(), false);
    EXPECT_EQ(Mover()->x, 200 + c.dx) << "direction " << c.direction;
    EXPECT_EQ(Mover()->y, 200 + c.dy) << "direction " << c.direction;
  }
}

// Blocked places are passed over in the group's order.
TEST_F(BackOffTest, BlockedOffsetsArePassedOver) {
  State().eventCode = kTouchedObject;
  Motion(number).direction = 8;  // (-2,0) (2,0) (-4,0) (4,0) (-8,0) (8,0) (0,4) (0,8)
  // The six horizontal offsets all stay on row 200 and fail; the seventh, (0, 4), gives 204.
  checks.obstacle = [](std::int32_t x, std::int32_t y) { return y == 200; };
  BackOffAfterCollision(Mover(), false);
  EXPECT_EQ(Mover()->x, 200);
  EXPECT_EQ(Mover()->y, 204) << "the first offset off the blocked row";
}

TEST_F(BackOffTest, NoFreeOffsetRestoresThePlaceBeforeTheStep) {
  State().eventCode = kTouchedBackdrop;
  checks.obstacle = [](std::int32_t, std::int32_t) { return true; };
  // The image is changed from the remembered 4 so that its return is visible along with the place
  // and angle.
  Motion(number).image = 9;
  BackOffAfterCollision(Mover(), false);
  EXPECT_EQ(Mover()->x, 180);
  EXPECT_EQ(Mover()->y, 190);
  EXPECT_EQ(Motion(number).image, 4);
  EXPECT_EQ(Motion(number).angle, 45.0f);
}

// Leaving the play area puts the object back inside on the sides crossed.
TEST_F(BackOffTest, LeavingThePlayAreaPutsItBackInside) {
  State().eventCode = kLeftPlayArea;
  Mover()->hotSpotX = 4;
  Mover()->hotSpotY = 3;
  struct Case {
    // Positions are those of the hot spot, so the edges are shifted by it. At x = 630 the right
    // edge is 630 - 4 + 32 = 658, past 640, and x becomes 640 + 4 - 32 = 612. An axis that crossed
    // nothing keeps its value.
    std::int32_t x, y, expectedX, expectedY;
  } const cases[] = {{630, 100, 640 + 4 - 32, 100}, {-5, 100, 4, 100}, {100, -20, 100, 3},
                     {100, 475, 100, 480 + 3 - 16}, {-5, 475, 4, 480 + 3 - 16}};
  for (const Case& c : cases) {
    At(c.x, c.y);
    BackOffAfterCollision(Mover(), false);
    EXPECT_EQ(Mover()->x, c.expectedX) << c.x << "," << c.y;
    EXPECT_EQ(Mover()->y, c.expectedY) << c.x << "," << c.y;
  }
}

TEST_F(BackOffTest, OtherEventsLeaveTheObjectAlone) {
  State().eventCode = static_cast<std::int32_t>(0xFFF50002u);
  BackOffAfterCollision(Mover(), false);
  BackOffAfterCollision(Mover(), true);
  EXPECT_EQ(Mover()->x, 200);
  EXPECT_EQ(Mover()->y, 200);
}

// The precise back-off halves the way back to the place before the step.
TEST_F(BackOffTest, PreciselyToTheLastFreePlaceOnTheWayBack) {
  State().eventCode = kTouchedBackdrop;
  // A shifted display must not leak into the result: the answer stays 187 in the object's own
  // coordinates.
  frame.runHeader->displayOriginX = 40;
  checks.obstacle = [](std::int32_t x, std::int32_t) { return x > 187; };
  // With both rows equal, the way back is purely horizontal, from 200 to 180, and 187 is the last
  // free x on it.
  Motion(number).previousY = 200;
  BackOffAfterCollision(Mover(), true);
  EXPECT_EQ(Mover()->x, 187);
  EXPECT_EQ(Mover()->y, 200);
}

// When the way back is blocked everywhere the offsets are tried; with the
// ignore argument an exhausted list restores nothing.
TEST_F(BackOffTest, PreciselyWithNothingFree) {
  State().eventCode = kTouchedBackdrop;
  checks.obstacle = [](std::int32_t, std::int32_t) { return true; };
  // The ignoring call comes first because it leaves the object at (200, 200), the start the second
  // call needs. That one restores (180, 190) although the callback reports this place as blocked
  // too.
  BackOffPrecisely(Mover(), true);
  EXPECT_EQ(Mover()->x, 200);
  EXPECT_EQ(Mover()->y, 200);
  BackOffPrecisely(Mover(), false);
  EXPECT_EQ(Mover()->x, 180);
  EXPECT_EQ(Mover()->y, 190);
}

}  // namespace
}  // namespace qvx::player
