// The first-person camera: the step the actions send, the same step as the
// expressions compute it with their cache, gravity and the fall state.
#include <cmath>

#include "extensions/nodes/movement/movement_fixture.h"
#include "qvx/run_header.h"

namespace qvx::test {
namespace {

using Codes = std::vector<std::int32_t>;

constexpr int kStep = 8;
constexpr int kStepWithGravity = 12;
constexpr int kIsFalling = 3;
constexpr int kXPosition = 3;
constexpr int kYPosition = 4;
constexpr int kZPosition = 5;
constexpr int kXTarget = 6;
constexpr int kYTarget = 7;
constexpr int kZTarget = 8;
constexpr int kXFallingVelocity = 13;

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The frame's size, as its record begins.
struct FrameSize {
  std::int32_t width;
  std::int32_t height;
};

struct Mouse {
  std::int32_t oldX, oldY, newX, newY;
};

struct Speeds {
  float rotation, movement, strafing;
};

class FirstPersonTest : public MovementTest {
 protected:
  FirstPersonTest() {
    harness_.runtime().runHeader().frame = reinterpret_cast<FrameRecord*>(&frame_);
    // The step reads the absolute position into the reply of the handle.
    engine_.repliesPassedOn.push_back(kRequestGetAbsolutePosition);
    engine_.OnRequest(kRequestGetCameraTarget, [this](const EngineMessage&, EngineMessage* reply) {
      std::copy(target_.begin(), target_.end(), reply->vector);
    });
    engine_.OnRequest(kRequestGetCameraUpVector, [this](const EngineMessage&, EngineMessage* reply) {
      std::copy(up_.begin(), up_.end(), reply->vector);
    });
    engine_.OnRequest(kRequestGetNodeHandleOfObject, [](const EngineMessage&, EngineMessage* reply) {
      reply->SetValue(MessageSlot::k84, 0x77);
    });
    engine_.OnRequest(kRequestGetAbsolutePosition, [this](const EngineMessage&, EngineMessage* reply) {
      std::copy(absolute_.begin(), absolute_.end(), reply->vector);
    });
  }

  std::vector<Value> StepParameters(Mouse mouse, Speeds speeds, bool vertical) {
    return {FixedValue(camera_), engine_.fixedValue(), mouse.oldX, mouse.oldY, mouse.newX, mouse.newY,
            speeds.rotation, speeds.movement, speeds.strafing, vertical ? 1 : 0};
  }
  void Step(Mouse mouse, Speeds speeds, bool vertical = false) {
    harness_.Act(kStep, mover_, StepParameters(mouse, speeds, vertical));
  }
  float Computed(int expression, Mouse mouse, Speeds speeds, bool vertical = false) {
    const ExpressionResult result = harness_.Evaluate(expression, mover_, StepParameters(mouse, speeds, vertical));
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kFloat);
    return result.AsFloat();
  }
  Vector3 ComputedTarget(Mouse mouse, Speeds speeds, bool vertical = false) {
    return {Computed(kXTarget, mouse, speeds, vertical), Computed(kYTarget, mouse, speeds, vertical),
            Computed(kZTarget, mouse, speeds, vertical)};
  }
  Vector3 ComputedPosition(Mouse mouse, Speeds speeds, bool vertical = false) {
    return {Computed(kXPosition, mouse, speeds, vertical), Computed(kYPosition, mouse, speeds, vertical),
            Computed(kZPosition, mouse, speeds, vertical)};
  }
  static std::int32_t FixedValue(ObjectHeader* object) { return FixedValueOf(*object); }
  Vector3 Sent(std::int32_t code) const {
    const EngineMessage& input = engine_.Last(code).input;
    return {input.vector[0], input.vector[1], input.vector[2]};
  }

  FrameSize frame_{640, 480};
  FakeEngine& engine_ = NewEngine();
  ObjectHeader* mover_ = NewMover();
  ObjectHeader* camera_ = NewNode({0, 0, 0});
  Vector3 target_{0, 0, 1};
  Vector3 up_{0, 1, 0};
  Vector3 absolute_{0, 0, 0};
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

// Eight requests, the camera named by its run data; the node handle comes
// back at +84, and the absolute position is read into the handle's reply.
TEST_F(FirstPersonTest, StepSendsPositionTargetAndDirection) {
  positions_[camera_] = {300, 0, 400};
  target_ = {300, 0, 401};
  // Off the line of sight: the angles sent are those from here.
  absolute_ = {0, 300, 600};
  std::vector<bool> absoluteReplyKeptHandle;
  engine_.OnRequest(kRequestGetAbsolutePosition, [&](const EngineMessage& input, EngineMessage* reply) {
    EXPECT_EQ(input.Value(MessageSlot::k88), 0x77u);
    absoluteReplyKeptHandle.push_back(reply->Value(MessageSlot::k84) == 0x77u);
  });
  Step({0, 0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(engine_.Codes(), (Codes{kRequestGetNodePositionOfObject, kRequestGetCameraTarget, kRequestGetCameraUpVector,
                                    kRequestSetNodePositionOfObject, kRequestSetCameraTargetOfObject,
                                    kRequestGetNodeHandleOfObject, kRequestGetAbsolutePosition, kRequestSetNodeDirection}));
  EXPECT_EQ(absoluteReplyKeptHandle, std::vector<bool>{true});
  for (std::int32_t code : {kRequestSetNodePositionOfObject, kRequestSetCameraTargetOfObject}) {
    const EngineCall& call = engine_.Last(code);
    EXPECT_EQ(call.input.Address(MessageSlot::k84), engine_.object());
    EXPECT_EQ(call.input.Address(MessageSlot::k88), camera_);
    EXPECT_FALSE(call.replyPassed);
  }
  EXPECT_EQ(engine_.Last(kRequestGetNodeHandleOfObject).input.Address(MessageSlot::k84), camera_);
  // Zero speeds, unchanged mouse: the camera's own position, and the target
  // straight ahead at the camera's distance from the origin (straight ahead
  // is a hair below level: the factor to degrees is not exactly 180 / pi).
  EXPECT_EQ(Sent(kRequestSetNodePositionOfObject), (Vector3{300, 0, 400}));
  EXPECT_EQ(Sent(kRequestSetCameraTargetOfObject), (Vector3{300, -0x1.81a85ep-26f, 900}));
  // The direction from the absolute position to the new target, as angles:
  // (300, -300, 300) looks 45 degrees right and atan(1 / sqrt 2) down.
  EXPECT_EQ(Sent(kRequestSetNodeDirection), (Vector3{0x1.1a1d78p+5f, 45, 0}));
}

// The mouse turns the view 90 degrees right and 30 down at once, and the
// camera moves and strafes; every value is held to the bit, computed apart
// from the plug-in with the float and double steps of the camera's
// description done by hand.
TEST_F(FirstPersonTest, TurningRightAndDownTogetherToTheBit) {
  struct Case {
    bool vertical;
    Vector3 position;
    Vector3 target;
    Vector3 direction;
  };
  const Case cases[] = {
      {false, {15.5f, 4, 12.5f}, {0x1.3d4834p+4f, 1.5f, 12.5f}, {0x1.5ba97cp+0f, 0x1.f9d41cp+5f, 0}},
      {true, {0x1.ba69p+3f, -2.25f, 12.5f}, {0x1.227cb4p+4f, -4.75f, 12.5f}, {0x1.2fe718p+4f, 0x1.e8314ap+5f, 0}},
  };
  for (const Case& c : cases) {
    positions_[camera_] = {3, 4, 0};  // 5 from the origin
    target_ = {3, 4, 1};              // looking along +z
    absolute_ = {1, 2, 3};
    engine_.Forget();
    // Across 3/4 of the frame's width and 1/4 of its height at speed 120.
    Step({0, 0, 480, 120}, {120, 100, 100}, c.vertical);
    EXPECT_EQ(Sent(kRequestSetNodePositionOfObject), c.position) << c.vertical;
    EXPECT_EQ(Sent(kRequestSetCameraTargetOfObject), c.target) << c.vertical;
    EXPECT_EQ(Sent(kRequestSetNodeDirection), c.direction) << c.vertical;
    // The expressions compute the same step.
    positions_[camera_] = {3, 4, 0};
    EXPECT_EQ(ComputedTarget({0, 0, 480, 120}, {120, 100, 100}, c.vertical), c.target) << c.vertical;
  }
}

TEST_F(FirstPersonTest, TargetLiesAtTheCamerasDistanceFromTheOriginOneAtLeast) {
  struct Case {
    Vector3 position;
    Vector3 target;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0.5f, 0, 0}, {0.5f, 0, 1}},
      {{300, 0, 400}, {300, 0, 900}},
  };
  std::int32_t mouse = 0;  // a new key each time: no answer from the cache
  for (const Case& c : cases) {
    positions_[camera_] = c.position;
    target_ = {c.position[0], c.position[1], c.position[2] + 1};
    ++mouse;
    ExpectNear(ComputedTarget({mouse, mouse, mouse, mouse}, {0, 0, 0}), c.target);
  }
}

// The mouse turns the view by the fraction of the frame it moved across.
TEST_F(FirstPersonTest, MouseAcrossTheFrameWidthTurnsByTheRotationSpeed) {
  ExpectNear(ComputedTarget({0, 0, 640, 0}, {90, 0, 0}), {1, 0, 0});
  ExpectNear(ComputedTarget({640, 0, 0, 0}, {90, 0, 0}), {-1, 0, 0});
  // A frame of no size turns nothing.
  frame_ = {0, 0};
  ExpectNear(ComputedTarget({0, 0, 640, 10}, {90, 0, 0}), {0, 0, 1});
}

// Moving the mouse down by half the frame's height at speed s pitches by
// s / 2; the view is kept from turning over.
TEST_F(FirstPersonTest, PitchIsLimitedWhenTheMouseMoves) {
  struct Case {
    float rotation;
    std::int32_t newY;
    float pitch;
  };
  const Case cases[] = {
      {100, 240, 50}, {176, 240, 88},   {200, 240, 88},  {400, 240, 272},
      {352, 240, 88}, {100, -240, -50}, {600, 240, 300},
  };
  std::int32_t x = 0;  // a new key each time: no answer from the cache
  for (const Case& c : cases) {
    ++x;
    const Vector3 target = ComputedTarget({x, 0, x, c.newY}, {c.rotation, 0, 0});
    ExpectNear(target, {0, -std::sin(c.pitch * kDegrees), std::cos(c.pitch * kDegrees)}, 1e-3f);
  }
}

// Unchanged mouse values apply no limit: a camera looking 89 degrees down
// keeps doing so.
TEST_F(FirstPersonTest, UnchangedMouseKeepsTheViewUnlimited) {
  target_ = {0, -std::sin(89 * kDegrees), std::cos(89 * kDegrees)};
  ExpectNear(ComputedTarget({5, 5, 5, 5}, {100, 0, 0}), target_, 1e-3f);
}

TEST_F(FirstPersonTest, VerticalOffKeepsTheHeight) {
  positions_[camera_] = {0, 10, 0};
  target_ = {0, 9, 1};  // 45 degrees down
  const Vector3 level = ComputedPosition({0, 0, 0, 0}, {0, 100, 100}, false);
  EXPECT_NEAR(level[1], 10.0f, 1e-4f);
  const Vector3 pitched = ComputedPosition({0, 0, 0, 0}, {0, 100, 0}, true);
  EXPECT_NEAR(pitched[1], 10.0f - 12.5f * std::sin(45 * kDegrees), 1e-3f);
  EXPECT_NEAR(pitched[2], 12.5f * std::cos(45 * kDegrees), 1e-3f);
}

// Looking along +z with up +y, strafing goes along the view × up, -x.
TEST_F(FirstPersonTest, StrafingGoesSideways) {
  ExpectNear(ComputedPosition({0, 0, 0, 0}, {0, 0, 100}), {-12.5f, 0, 0});
  // A zero up vector gives no sideways movement.
  up_ = {0, 0, 0};
  ExpectNear(ComputedPosition({0, 0, 0, 0}, {0, 0, 100}), {0, 0, 0});
}

// With the same mouse values and zero speeds the expressions answer from
// the last step computed, without a request, even though the camera moved.
TEST_F(FirstPersonTest, ExpressionsAnswerFromTheLastStep) {
  positions_[camera_] = {3, 4, 5};
  target_ = {3, 4, 6};
  Step({10, 20, 10, 20}, {0, 50, 0});
  const Vector3 sentPosition = Sent(kRequestSetNodePositionOfObject);
  const Vector3 sentTarget = Sent(kRequestSetCameraTargetOfObject);
  positions_[camera_] = {100, 100, 100};
  engine_.Forget();
  EXPECT_EQ(ComputedPosition({10, 20, 10, 20}, {33, 0, 0}), sentPosition);
  EXPECT_EQ(ComputedTarget({10, 20, 10, 20}, {33, 0, 0}), sentTarget);
  EXPECT_TRUE(engine_.calls.empty());

  // A miss computes (three requests) and sends nothing; six expressions with
  // the same values cost one computation.
  ComputedPosition({1, 2, 3, 4}, {10, 0, 0});
  ComputedTarget({1, 2, 3, 4}, {10, 0, 0});
  EXPECT_EQ(engine_.Codes(), (Codes{kRequestGetNodePositionOfObject, kRequestGetCameraTarget, kRequestGetCameraUpVector}));

  // Without a camera, or one the engine does not know: 0, cache kept.
  engine_.Forget();
  EXPECT_EQ(harness_.Evaluate(kXPosition, mover_, {0, engine_.fixedValue(), 9, 9, 9, 9, 1.0f, 1.0f, 1.0f, 0})
                .AsFloat(),
            0.0f);
  positions_.erase(camera_);
  EXPECT_EQ(Computed(kXPosition, {7, 7, 7, 7}, {0, 0, 0}), 0.0f);
  positions_[camera_] = {100, 100, 100};
  EXPECT_NE(Computed(kXTarget, {1, 2, 3, 4}, {10, 0, 0}), 0.0f);
  EXPECT_EQ(engine_.Codes(), Codes{kRequestGetNodePositionOfObject});
}

// The action step ends a node movement of the camera; the expressions do not.
TEST_F(FirstPersonTest, ActionStepEndsTheCamerasMovement) {
  harness_.Act(kMoveToPoint, mover_, {FixedValue(camera_), 0.0f, 0.0f, 100.0f, 10.0f, engine_.fixedValue()});
  ComputedPosition({1, 1, 2, 2}, {1, 1, 1});
  EXPECT_EQ(harness_.Test(kHasMovement, mover_, {FixedValue(camera_)}), 1);
  Step({1, 1, 2, 2}, {1, 1, 1});
  EXPECT_EQ(harness_.Test(kHasMovement, mover_, {FixedValue(camera_)}), 0);

  // A camera the engine does not know: nothing changes.
  harness_.Act(kMoveToPoint, mover_, {FixedValue(camera_), 0.0f, 0.0f, 100.0f, 10.0f, engine_.fixedValue()});
  positions_.erase(camera_);
  engine_.Forget();
  Step({1, 1, 2, 2}, {1, 1, 1});
  EXPECT_EQ(engine_.Codes(), Codes{kRequestGetNodePositionOfObject});
  EXPECT_EQ(harness_.Test(kHasMovement, mover_, {FixedValue(camera_)}), 1);
}

TEST_F(FirstPersonTest, GravityIsHandedOverBeforeTheStep) {
  std::vector<Value> parameters = StepParameters({0, 0, 0, 0}, {0, 0, 0}, false);
  parameters.insert(parameters.end(), {2, 7.5f, 0.0f, -9.0f, 0.5f});
  harness_.Act(kStepWithGravity, mover_, parameters);
  ASSERT_EQ(engine_.calls.size(), 9u);
  const EngineCall& gravity = engine_.calls[0];
  EXPECT_EQ(gravity.code, kRequestSetFirstPersonGravity);
  EXPECT_EQ(gravity.input.flag, 1);
  EXPECT_EQ(gravity.input.vector[1], -9.0f);
  EXPECT_EQ(gravity.input.vector[2], 0.5f);
  EXPECT_EQ(gravity.input.wide, 7.5);
  EXPECT_EQ(gravity.input.Address(MessageSlot::k88), camera_);
  EXPECT_FALSE(gravity.replyPassed);
  EXPECT_EQ(engine_.calls[1].code, kRequestGetNodePositionOfObject);

  // Without an engine every parameter is still read and nothing is sent.
  engine_.Forget();
  parameters[1] = FixedValue(camera_);
  harness_.Act(kStepWithGravity, mover_, parameters);
  EXPECT_TRUE(engine_.calls.empty());
  EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u);
}

TEST_F(FirstPersonTest, FallStateIsTheEnginesAnswer) {
  engine_.ReplyVector(kRequestGetFirstPersonFallState, 1.5f, -2.0f, 0.0f, 1);
  EXPECT_EQ(harness_.Test(kIsFalling, mover_, {FixedValue(camera_), engine_.fixedValue()}), 1);
  EXPECT_EQ(harness_.Evaluate(kXFallingVelocity, mover_, {FixedValue(camera_), engine_.fixedValue()}).AsFloat(), 1.5f);
  EXPECT_EQ(engine_.Last(kRequestGetFirstPersonFallState).input.Address(MessageSlot::k88), camera_);
  engine_.Forget();
  EXPECT_EQ(harness_.Test(kIsFalling, mover_, {0, engine_.fixedValue()}), 0);
  EXPECT_EQ(harness_.Evaluate(kXFallingVelocity, mover_, {FixedValue(camera_), 0}).AsFloat(), 0.0f);
  EXPECT_TRUE(engine_.calls.empty());
}

}  // namespace
}  // namespace qvx::test
