#include <gtest/gtest.h>

#include <vector>

#include "appdata/movement_records.h"
#include "objects/movements/types/platform_support.h"
#include "player/objects/movements/types/builtin_fixture.h"

namespace qvx::player {
namespace {

using test::BuiltIn;
using test::kDown;
using test::kFire1;
using test::kFire2;
using test::kLeft;
using test::kRight;
using test::kUp;

using test::kEighth;
// The character: 16 x 32, its hot spot at its feet, so the foot point is
// its position and the platform depth 12.
constexpr std::int32_t kHeight = 32;
constexpr std::int32_t kGround = 100;  // everything below y 100 is floor

bool Floor(std::int32_t, std::int32_t y) { return y > kGround; }

class PlatformTest : public test::BuiltinFixture {
 protected:
  void DefinePlatform(std::uint16_t handle, tools::PlatformBodySpec body, std::vector<std::uint8_t> animations = {}) {
    Define(handle, BuiltIn(9, tools::EncodePlatformBody(body)), animations.empty() ? kMover : kAnimated,
           std::move(animations));
  }
  // A frame of 640 x 480.
  void Start() {
    StartRun();
    State().virtualWidth = 640;
    State().virtualHeight = 480;
  }
  ObjectHeader* MakeCharacter(std::int16_t handle, std::int32_t x, std::int32_t y, bool floor = true) {
    ObjectHeader* object = Make(handle, x, y);
    object->width = 16;
    object->height = kHeight;
    object->hotSpotY = kHeight;
    if (floor) Obstacles(handle, Floor);
    return object;
  }
  ObjectHeader* MakeOne(tools::PlatformBodySpec body, std::int32_t y = kGround, bool floor = true) {
    DefinePlatform(1, body);
    Start();
    return MakeCharacter(1, 100, y, floor);
  }
  PlatformMovementState& Platform(ObjectHeader* object) { return StateOf<PlatformMovementState>(object); }
};

// Golden trajectory on flat ground: acceleration and deceleration 20
// (144/256 a cycle), right held six cycles, released three, then left:
// the speed turns round at once, keeping its size after this cycle's
// deceleration (432 - 144 = 288).
TEST_F(PlatformTest, WalksAcceleratesAndTurnsRound) {
  ObjectHeader* object = MakeOne({.maximumSpeed = 8, .acceleration = 20, .deceleration = 20});
  struct Step {
    std::uint8_t controls;
    std::int32_t horizontal, eighths, direction;
  } const steps[] = {{kRight, 144, 0, 0}, {kRight, 288, 1, 0}, {kRight, 432, 2, 0}, {kRight, 576, 4, 0},
                     {kRight, 720, 6, 0}, {kRight, 864, 9, 0}, {0, 720, 11, 0},     {0, 576, 13, 0},
                     {0, 432, 14, 0},     {kLeft, -288, 13, 16}};
  for (const Step& step : steps) {
    Cycle(object, step.controls);
    EXPECT_EQ(Platform(object).horizontal, step.horizontal);
    EXPECT_EQ(object->x, 100 + step.eighths / 8);
    EXPECT_EQ(object->xFraction, static_cast<std::uint32_t>(step.eighths % 8) * kEighth);
    EXPECT_EQ(object->y, kGround);
    EXPECT_EQ(Motion(object->number).direction, step.direction);
    EXPECT_EQ(Platform(object).state, kPlatformOnGround);
  }
}

// With nothing below, the character falls: 640 more a cycle with gravity
// 20, speeds 2, 5, 7, 10 eighths in the first falling cycles, and the
// vertical speed stops at 64000, speed 250.
TEST_F(PlatformTest, FallingSpeedStopsAt64000) {
  ObjectHeader* object = MakeOne({.gravity = 20}, 50, false);
  Cycle(object);
  EXPECT_EQ(Platform(object).state, kPlatformFalling);
  for (int i = 0; i < 4; ++i) Cycle(object);
  EXPECT_EQ(Platform(object).vertical, 2560);
  EXPECT_EQ(object->y, 53);
  EXPECT_EQ(object->yFraction, 0u);
  EXPECT_EQ(Motion(object->number).direction, 24);
  for (int i = 0; i < 96; ++i) Cycle(object);
  EXPECT_EQ(Platform(object).vertical, 64000);
  EXPECT_EQ(Motion(object->number).speed, 250);
  Cycle(object);
  EXPECT_EQ(Platform(object).vertical, 64000);
}

// Gravity 0: a jump (strength 10: 2560 up) rises for ever, 10 eighths a
// cycle, moving in direction 8; the object keeps facing its way.
TEST_F(PlatformTest, WithoutGravityAJumpRisesForEver) {
  ObjectHeader* object = MakeOne({.jumpControl = 2, .gravity = 0, .jumpStrength = 10});
  Cycle(object, kFire1);
  EXPECT_EQ(Platform(object).state, kPlatformJumping);
  EXPECT_EQ(Platform(object).vertical, -2560);
  for (int i = 0; i < 40; ++i) Cycle(object);
  EXPECT_EQ(object->y, kGround - 50);
  EXPECT_EQ(Platform(object).vertical, -2560);
  EXPECT_EQ(Platform(object).state, kPlatformJumping);
  EXPECT_EQ(Motion(object->number).direction, 0);
}

// The jump keys by jump control; above 3 counts as 1.
TEST_F(PlatformTest, JumpControls) {
  struct Case {
    std::uint16_t control;
    std::uint8_t keys;
    bool jumps;
  } const cases[] = {{7, kUp | kLeft, true},  {7, kFire1, false},    {1, kUp, false},   {1, kUp | kRight, true},
                     {2, kFire1, true},       {2, kUp | kLeft, false}, {3, kFire2, true}, {3, kFire1, false},
                     {0, kUp | kLeft | kFire1 | kFire2, false}};
  std::uint16_t handle = 1;
  for (const Case& c : cases) DefinePlatform(handle++, {.jumpControl = c.control});
  Start();
  handle = 1;
  for (const Case& c : cases) {
    ObjectHeader* object = MakeCharacter(static_cast<std::int16_t>(handle++), 100, kGround);
    Cycle(object, c.keys);
    EXPECT_EQ(Platform(object).state, c.jumps ? kPlatformJumping : kPlatformOnGround)
        << "control " << c.control << " keys " << int{c.keys};
  }
}

// Down crouches only with an animation 10 of the definition's own; on
// release, without an animation 11, the character stands at once.
TEST_F(PlatformTest, CrouchingNeedsItsOwnAnimation) {
  tools::AnimationDirectionSpec still;
  still.images = {1};
  std::vector<tools::AnimationSpec> animations(11);
  animations[0] = {still};
  animations[10] = {still};
  DefinePlatform(1, {}, tools::EncodeAnimationBlock(animations));
  DefinePlatform(2, {}, tools::EncodeAnimationBlock({{still}}));
  Start();
  ObjectHeader* crouching = MakeCharacter(1, 100, kGround);
  ObjectHeader* standing = MakeCharacter(2, 200, kGround);
  Cycle(crouching, kRight);
  Cycle(crouching, kDown | kRight);
  EXPECT_EQ(Platform(crouching).state, kPlatformCrouching);
  EXPECT_EQ(Platform(crouching).horizontal, 0);
  Cycle(crouching, 0);
  EXPECT_EQ(Platform(crouching).state, kPlatformOnGround);
  Cycle(standing, kDown);
  EXPECT_EQ(Platform(standing).state, kPlatformOnGround);
}

// Stopped by leaving the play area on the left, the character is put
// back inside and may not jump until a ground test has cleared the lock.
TEST_F(PlatformTest, LeavingThePlayAreaSideLocksTheJump) {
  ObjectHeader* object = MakeOne({.jumpControl = 2}, kGround);
  object->x = -5;
  Cycle(object);
  HandleEvent(object, -12);
  Row(object, kRowStop);
  EXPECT_EQ(object->x, 0);
  EXPECT_EQ(Platform(object).jumpLock, 1);
  EXPECT_EQ(Platform(object).state, kPlatformOnGround);
  Cycle(object, kFire1);
  EXPECT_EQ(Platform(object).state, kPlatformOnGround) << "locked; the ground test then clears the lock";
  EXPECT_EQ(Platform(object).jumpLock, 0);
  Cycle(object, kFire1);
  EXPECT_EQ(Platform(object).state, kPlatformJumping);
}

// Falling onto the floor, the stop row from the background collision
// puts the character on it and lands it.
TEST_F(PlatformTest, AFallLandsOnTheFloor) {
  ObjectHeader* object = MakeOne({.gravity = 100}, 80);
  OnObstacleRun(kRowStop);
  Cycle(object);
  ASSERT_EQ(Platform(object).state, kPlatformFalling);
  for (int i = 0; i < 10 && Platform(object).state != kPlatformOnGround; ++i) Cycle(object);
  Cycle(object);
  EXPECT_EQ(Platform(object).state, kPlatformOnGround);
  EXPECT_EQ(object->y, kGround);
  EXPECT_EQ(Platform(object).vertical, 0);
}

// A ladder (a zone holding the foot point): up from the ground climbs it
// (maximum speed 80, acceleration 100: 10 pixels a cycle at once); past
// its top the character is put back on its last rung.
TEST_F(PlatformTest, ClimbsALadderToItsTop) {
  ScopedLadderRule ladder([](ObjectHeader*, std::int32_t x, std::int32_t y) {
    return x >= 90 && x < 110 && y >= 60 && y <= kGround;
  });
  ObjectHeader* object = MakeOne({.maximumSpeed = 80, .acceleration = 100});
  const std::int32_t ys[] = {90, 80, 70, 60, 60};
  for (const std::int32_t y : ys) {
    Cycle(object, kUp);
    EXPECT_EQ(object->y, y);
    EXPECT_EQ(Platform(object).state, kPlatformOnLadder);
  }
  EXPECT_EQ(Platform(object).vertical, 0);
  Cycle(object, kDown);
  EXPECT_EQ(object->y, 70);
  EXPECT_EQ(Motion(object->number).direction, 24);
}

// Standing on one object, the character notes its position at the first
// step and is carried by its moves from the second.
TEST_F(PlatformTest, IsCarriedByTheObjectItStandsOn) {
  DefinePlatform(1, {});
  Define(2, BuiltIn(0, {}));
  Start();
  ObjectHeader* character = MakeCharacter(1, 100, kGround);
  ObjectHeader* lift = Make(2, 100, 110);
  checks.touching = [lift](std::int32_t, std::int32_t y) {
    return y > kGround ? std::vector<ObjectHeader*>{lift} : std::vector<ObjectHeader*>{};
  };
  lift->x += 5;
  Cycle(character);
  EXPECT_EQ(Platform(character).platform, lift);
  EXPECT_EQ(character->x, 100) << "the first step only notes the lift";
  lift->x += 5;
  Cycle(character);
  EXPECT_EQ(character->x, 105);
  Cycle(character);
  EXPECT_EQ(character->x, 105);
}

}  // namespace
}  // namespace qvx::player
