#include <gtest/gtest.h>

#include <cmath>

#include "appdata/definition_chunks.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_list.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/movement_types.h"
#include "objects/movements/object_position.h"
#include "player/objects/movements/movement_fixture.h"

namespace qvx::player {
namespace {

using test::MovementFixture;

std::vector<std::uint8_t> Movements(std::vector<tools::MovementSpec> movements) {
  return tools::EncodeMovements(tools::StringWidth::Wide, movements);
}

tools::MovementSpec Static(std::uint32_t initialDirections = 0) {
  tools::MovementSpec movement;
  movement.type = 0;
  movement.initialDirections = initialDirections;
  return movement;
}

class MovementFrameworkTest : public MovementFixture {};

// Without a list, or with an index beyond it, an object stands still: the
// static routine, speed 0, direction 0, one check of its place pending.
TEST_F(MovementFrameworkTest, NoMovementGivesTheStaticMovement) {
  AddMover(1, kMover);
  AddMover(2, kMover, Movements({Static()}));
  RunHeader& header = StartRun();
  const std::int32_t withoutList = CreateObjectInstance(header, -1, 1, 0, 0, 17, 0, 0, -1);
  const std::int32_t beyond = CreateObjectInstance(header, -1, 2, 0, 0, 17, kCreateWithoutMovement, 0, -1);
  ASSERT_GE(withoutList, 0);
  ASSERT_GE(beyond, 0);
  SetObjectMovement(1, Object(beyond), reinterpret_cast<const std::uint8_t*>(Object(beyond)->properties), nullptr);
  for (const std::int32_t number : {withoutList, beyond}) {
    const ObjectMotion& motion = Motion(number);
    EXPECT_EQ(motion.movementType, -1);
    EXPECT_EQ(motion.movementRoutine, StaticMovementStep);
    EXPECT_EQ(motion.speed, 0);
    EXPECT_EQ(motion.direction, 0);
    EXPECT_EQ(motion.checkOnce, 1);
  }
}

// A creation direction of 32 or more takes one of the record's initial
// directions; with none allowed it is 0; a direction below 32 is kept, a
// negative one taken modulo 32.
TEST_F(MovementFrameworkTest, CreationDirectionsFromTheInitialDirections) {
  struct Case {
    std::int32_t direction;
    std::uint32_t mask;
    std::int32_t expected;
  } const cases[] = {{32, 1u << 5, 5}, {99, 1u << 31, 31}, {-1, 1u << 9, 31}, {37 - 64, 0, 5}, {40, 0, 0}, {12, 1u << 5, 12}};
  std::uint16_t handle = 1;
  for (const Case& c : cases) AddMover(handle++, kMover, Movements({Static(c.mask)}));
  RunHeader& header = StartRun();
  handle = 1;
  for (const Case& c : cases) {
    const std::int32_t number = CreateObjectInstance(header, -1, static_cast<std::int16_t>(handle++), 0, 0, c.direction, 0, 0, -1);
    ASSERT_GE(number, 0);
    EXPECT_EQ(Motion(number).direction, c.expected) << "direction " << c.direction << " mask " << c.mask;
    EXPECT_EQ(Motion(number).movementType, 0);
    EXPECT_EQ(Movement(number).index, 0);
  }
}

TEST_F(MovementFrameworkTest, TwoInitialDirectionsGiveOneOfThem) {
  AddMover(1, kMover, Movements({Static((1u << 3) | (1u << 7))}));
  RunHeader& header = StartRun();
  for (int i = 0; i < 8; ++i) {
    const std::int32_t number = CreateObjectInstance(header, -1, 1, 0, 0, 32, 0, 0, -1);
    ASSERT_GE(number, 0);
    const std::int32_t direction = Motion(number).direction;
    EXPECT_TRUE(direction == 3 || direction == 7) << direction;
  }
}

TEST(MovementTables, PerCycleAmountsOfAccelerations) {
  struct Case {
    std::int32_t value;
    std::int32_t amount;
  } const cases[] = {{0, 2}, {9, 24}, {10, 48}, {50, 768}, {80, 4096}, {81, 6544}, {82, 4914},
                     {99, 25600}, {100, 25600}, {101, 25856}, {300, 76800}};
  for (const Case& c : cases) EXPECT_EQ(PerCycleAmount(c.value), c.amount) << c.value;
}

// 256 cos and -256 sin of 11.25 degree steps, truncated, against the
// library's trigonometry.
TEST(MovementTables, DirectionVectorsAreTheTruncatedUnitCircle) {
  for (std::int32_t d = 0; d < 32; ++d) {
    const double radians = d * 11.25 * 3.14159265358979323846 / 180.0;
    EXPECT_EQ(DirectionStepX(d), static_cast<std::int64_t>(std::trunc(256 * std::cos(radians))) * 65536) << d;
    EXPECT_EQ(DirectionStepY(d), -static_cast<std::int64_t>(std::trunc(256 * std::sin(radians))) * 65536) << d;
  }
  EXPECT_EQ(DirectionStepX(0), 1 << 24) << "one 1/256 pixel a unit";
  EXPECT_EQ(DirectionStepY(8), -(1 << 24)) << "up is toward smaller y";
}

TEST(MovementTables, ControlBitsGiveDirections) {
  const std::int32_t expected[16] = {-1, 8, 24, -1, 16, 12, 20, 16, 0, 4, 28, 0, -1, 8, 24, -1};
  for (std::uint8_t bits = 0; bits < 16; ++bits) EXPECT_EQ(DirectionOfControls(bits), expected[bits]) << int{bits};
  EXPECT_EQ(DirectionOfControls(0xF9), 4) << "fire bits do not count";
}

// Slot 23 and the actions move an object through its movement: the move in
// progress stops and the object is redisplayed and checked again.
TEST_F(MovementFrameworkTest, SetPositionOfAStaticObject) {
  AddMover(1, kMover);
  test::DefinitionSpec plain;
  plain.handle = 2;
  plain.objectFlags = kObjectHasValues;
  AddDefinition(plain);
  RunHeader& header = StartRun();
  const std::int32_t mover = Create(1);
  const std::int32_t still = Create(2);
  Motion(mover).checkOnce = 0;
  Motion(mover).changed = 0;
  EXPECT_EQ(header.services.setPosition(Object(mover), 300, -40), 0);
  EXPECT_EQ(Object(mover)->x, 300);
  EXPECT_EQ(Object(mover)->y, -40);
  EXPECT_EQ(Motion(mover).checkOnce, 1) << "position set";
  EXPECT_EQ(Movement(mover).stopFlag, -1);
  EXPECT_EQ(Motion(mover).changed, 1);
  header.services.setPosition(Object(still), 5, 6);
  EXPECT_EQ(Object(still)->x, 5) << "objects without a movement take x and y";
  EXPECT_EQ(Object(still)->y, 6);
}

// The static routine animates every cycle and checks its place once.
TEST_F(MovementFrameworkTest, TheStaticMovementChecksItsPlaceOnce) {
  AddMover(1, kMover);
  RunHeader& header = StartRun();
  const std::int32_t number = Create(1);
  for (int i = 0; i < 3; ++i) Motion(number).movementRoutine(Object(number));
  EXPECT_EQ(checks.checked.size(), 1u);
  SetObjectPosition(Object(number), 50, 60);
  Motion(number).movementRoutine(Object(number));
  EXPECT_EQ(checks.checked.size(), 2u) << "once more after the position was set";
  RunMovementRow(Object(number), kRowSetSpeed, 50);
  EXPECT_EQ(Motion(number).speed, 0) << "the static rows do nothing";
  (void)header;
}

}  // namespace
}  // namespace qvx::player

namespace qvx::player {
namespace {

// The movement list is read data: a count beyond the block counts the
// entries that fit, and a record that reaches past the block is no
// movement at all.
TEST_F(MovementFrameworkTest, TheListIsCheckedAgainstThePropertyBlock) {
  std::vector<std::uint8_t> overcounted = Movements({Static(1u << 6)});
  overcounted[0] = 0xE8;  // 1000 entries
  overcounted[1] = 0x03;
  std::vector<std::uint8_t> overlong = Movements({Static(1u << 6)});
  overlong[4 + 12] = 0xFF;  // the record's size
  overlong[4 + 13] = 0x7F;
  const ObjectDefinition& counted = AddMover(1, kMover, overcounted);
  AddMover(2, kMover, overlong);
  RunHeader& header = StartRun();
  EXPECT_EQ(MovementCount(counted.properties), 2) << "46 bytes follow the count: room for two entries";
  const std::int32_t fitting = CreateObjectInstance(header, -1, 1, 0, 0, 32, 0, 0, -1);
  const std::int32_t beyond = CreateObjectInstance(header, -1, 2, 0, 0, 32, 0, 0, -1);
  EXPECT_EQ(Motion(fitting).movementType, 0);
  EXPECT_EQ(Motion(fitting).direction, 6);
  EXPECT_EQ(Motion(beyond).movementType, -1) << "the record reaches past the block";
  EXPECT_EQ(Motion(beyond).direction, 0);
}

}  // namespace
}  // namespace qvx::player
