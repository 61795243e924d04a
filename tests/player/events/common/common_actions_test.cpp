// The actions every object kind shares, run through the kind's
// dispatcher: the object of the pass, the fields they change and the
// values they refuse.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "events/common/common_actions.h"
#include "events/common/swap_positions.h"
#include "appdata/bank_chunks.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/physics_engine.h"
#include "support/media_app_holder.h"
#include "events/dispatch/dispatchers.h"
#include "player/events/common/common_fixture.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::Record;
using tools::Tokens;

class CommonActions : public CommonFixture {
 protected:
  CommonActions() {
    info_ = AddInfo(kActive);
    object_ = &AddActive(info_, 4, 150, 60);
    NextActionRun();
    Events().actionsRunning = 1;
  }
  void Run(const tools::RecordSpec& spec) {
    NextActionRun();
    std::vector<std::byte>& record = RecordOf(spec, info_);
    player::DispatchAction(header, record.data());
    flags_ = player::Load<std::uint8_t>(record.data() + player::kRecordFlags);
  }
  void RunWith(std::int16_t number, const Tokens& first, const Tokens& second = Tokens(L"0")) {
    Run(Record(kActive, number, {ExpressionParameter(22, first), ExpressionParameter(22, second)}));
  }
  void RunWith(std::int16_t number, const wchar_t* first, const wchar_t* second = L"0") {
    RunWith(number, Tokens(first), Tokens(second));
  }
  static Tokens Real(double value) { return std::move(Tokens().Double(value)); }
  std::int16_t info_ = 0;
  ObjectHeader* object_ = nullptr;
  std::uint8_t flags_ = 0;
};

TEST_F(CommonActions, SetXAddsToWhereTheObjectIs) {
  Tokens plusFour;
  plusFour.Object(kActive, 11, 100).Operator(player::kOperatorAdd).Integer(4);
  NextActionRun();
  std::vector<std::byte>& record = RecordOf(Record(kActive, 2, {ExpressionParameter(22, plusFour)}), info_);
  // The token's object reference, as preparation writes it.
  player::Store<std::int16_t>(record.data() + player::kActionHeaderSize + player::kExpressionTokens + 8, info_);
  player::DispatchAction(header, record.data());
  EXPECT_EQ(object_->x, 154);
  RunWith(3, L"77");
  EXPECT_EQ(object_->y, 77);
  EXPECT_EQ(MovementOf(object_)->stopFlag, -1);
  EXPECT_EQ(MotionOf(object_)->changed, 1);
}

TEST_F(CommonActions, AnActionWithoutAnObjectNotesIt) {
  const std::int16_t empty = AddInfo(kActive);
  NextActionRun();
  std::vector<std::byte>& record = RecordOf(Record(kActive, 2, {ExpressionParameter(22, Tokens(L"1"))}), empty);
  player::DispatchAction(header, record.data());
  EXPECT_EQ(player::Load<std::uint8_t>(record.data() + player::kRecordFlags) & player::kActionFoundNoObject,
            player::kActionFoundNoObject);
}

TEST_F(CommonActions, SetDirectionWrapsAnyNumberIntoThirtyTwo) {
  struct Case {
    const wchar_t* value;
    std::int32_t expected;
  } cases[] = {{L"-1", 31}, {L"33", 1}, {L"-32", 0}, {L"8", 8}};
  for (const Case& c : cases) {
    RunWith(23, c.value);
    EXPECT_EQ(MotionOf(object_)->direction, c.expected) << c.value;
  }
  Run(Record(kActive, 23, {tools::WordParameter(29, 1 << 20)}));
  EXPECT_EQ(MotionOf(object_)->direction, 20);
}

TEST_F(CommonActions, AccelerationAboveHundredIsTakenTimes256) {
  RunWith(42, L"150");
  EXPECT_EQ(MovementOf(object_)->acceleration, 150);
  EXPECT_EQ(MovementOf(object_)->accelerationPerCycle, 150 << 8);
  RunWith(43, L"101");
  EXPECT_EQ(MovementOf(object_)->deceleration, 101);
  EXPECT_EQ(MovementOf(object_)->decelerationPerCycle, 101 << 8);
}

TEST_F(CommonActions, AnglesWrapIntoAFullTurnAndNoNumberChangesNothing) {
  RunWith(88, L"-90", L"0");
  EXPECT_EQ(MotionOf(object_)->angle, 270.0f);
  RunWith(88, L"725.5", L"1");
  EXPECT_EQ(MotionOf(object_)->angle, 5.5f);
  EXPECT_EQ(SpriteOf(object_)->visibility & kVisibleAntialias, kVisibleAntialias);
  RunWith(88, Real(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(MotionOf(object_)->angle, 5.5f);
  RunWith(88, Real(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(MotionOf(object_)->angle, 5.5f);
}

TEST_F(CommonActions, ScalesTakeNumbersAndRefuseNoNumber) {
  RunWith(85, L"2.5", L"1");
  EXPECT_EQ(MotionOf(object_)->scaleX, 2.5f);
  EXPECT_EQ(MotionOf(object_)->scaleY, 2.5f);
  EXPECT_EQ(SpriteOf(object_)->visibility & kVisibleResample, kVisibleResample);
  RunWith(86, L"3", L"1");
  EXPECT_EQ(MotionOf(object_)->scaleX, 3.0f);
  EXPECT_EQ(MotionOf(object_)->scaleY, 2.5f);
  RunWith(87, Real(-std::numeric_limits<double>::infinity()), Tokens(L"1"));
  EXPECT_EQ(MotionOf(object_)->scaleY, 2.5f);
  player::ApplyObjectScale(*object_, true, std::numeric_limits<float>::quiet_NaN(), 1.0f);
  EXPECT_EQ(MotionOf(object_)->scaleX, 3.0f);
}

TEST_F(CommonActions, SetPositionTakesTheAbsolutePointAndItsDirection) {
  tools::PositionSpec spec;
  spec.x = 40;
  spec.y = -7;
  spec.direction = 1u << 16;
  Run(Record(kActive, 1, {tools::PositionParameter(9, spec)}));
  EXPECT_EQ(object_->x, 40);
  EXPECT_EQ(object_->y, -7);
  EXPECT_EQ(MotionOf(object_)->direction, 16);
}

TEST_F(CommonActions, AShotParameterTooShortToNameTheShotShootsNothing) {
  // A position block alone (22 bytes), then one holding the frame
  // instance but not the definition.
  for (const std::size_t bytes : {std::size_t{22}, std::size_t{24}, std::size_t{25}}) {
    std::vector<std::uint8_t> data(bytes, 0);
    data[0] = data[1] = 0xFF;  // an absolute position
    Run(Record(kActive, 29, {tools::RawParameter(21, data)}));
    EXPECT_EQ(header.liveObjects, 0) << bytes;
  }
}

// A physics movement's link that notes the angles it is turned to and
// reports `reported` as its body's angle.
class TurningLink final : public CPhysicsMovementLink {
 public:
  void SetAngle(float degrees) override { turns.push_back(degrees); }
  float GetAngle(float) override { return reported; }
  std::vector<float> turns;
  float reported = kNoPhysicsAngle;
};

TEST_F(CommonActions, AnActionPointOfAPhysicsParentTurnsWithItsBody) {
  MediaAppHolder app;
  SetMediaAppDisplayMode(app, kMode32Bit);
  header.mediaApp = app;
  // 8 x 6, hot spot at the corner, action point 6 to its right.
  const std::vector<std::uint8_t> pixels = tools::SolidPixels(8, 6, RGB(0x10, 0x20, 0x30));
  const std::int32_t image = AddImage(app, 8, 6, 0, 0, 6, 0, RGB(1, 2, 3), kMode24Bit, pixels.data(), nullptr);
  ASSERT_GT(image, 0);
  const std::int16_t parentInfo = AddInfo(kActive);
  ObjectHeader& parent = AddActive(parentInfo, 7, 300, 200);
  Motion(parent).image = image;
  auto place = [&] {
    tools::PositionSpec spec;
    spec.parent = Info(parentInfo).number;
    spec.parentIndex = parentInfo;
    spec.flags = 0x02 | 0x08;  // at the action point, no direction
    Run(Record(kActive, 1, {tools::PositionParameter(9, spec)}));
    return std::make_pair(object_->x, object_->y);
  };
  const auto unturned = place();
  EXPECT_EQ(unturned, std::make_pair(306, 200));
  Motion(parent).angle = 90.0f;
  const auto turned = place();
  EXPECT_NE(turned, unturned);
  // A physics body unturned by its own angle but reported at 90 degrees
  // by its link gives the turned point; with no answer, its own angle.
  Motion(parent).angle = 0.0f;
  TurningLink link;
  link.reported = 90.0f;
  MoveWithPhysics(parent, &link);
  EXPECT_EQ(place(), turned);
  link.reported = kNoPhysicsAngle;
  EXPECT_EQ(place(), unturned);
  DeleteImage(app, image);
  header.mediaApp = nullptr;
}

TEST_F(CommonActions, APhysicsBodyTurnsThroughItsLinkAndTheObjectKeepsItsOwnAngle) {
  // The object at (150, 60); angles counter-clockwise from the right,
  // screen y downward.
  TurningLink link;
  MoveWithPhysics(*object_, &link);
  auto lookAt = [&](std::int16_t x, std::int16_t y) {
    tools::PositionSpec spec;
    spec.x = x;
    spec.y = y;
    Run(Record(kActive, 14, {tools::PositionParameter(9, spec)}));
  };
  lookAt(150, 0);    // straight above: 90
  lookAt(100, 110);  // down and left at 45 degrees: -135 + 360
  lookAt(200, 60);   // to the right: 0
  RunWith(88, L"-90", L"1");
  RunWith(88, L"725.5", L"0");
  ASSERT_EQ(link.turns.size(), 5u);
  const float expected[] = {90.0f, 225.0f, 0.0f, 270.0f, 5.5f};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(link.turns[i], expected[i]) << i;
  // The object itself is not turned: neither its angle, nor its
  // direction, nor its antialias bit.
  EXPECT_EQ(MotionOf(object_)->angle, 0.0f);
  EXPECT_EQ(MotionOf(object_)->direction, 0);
  EXPECT_EQ(SpriteOf(object_)->visibility & kVisibleAntialias, 0);
}

TEST_F(CommonActions, APhysicsLinkWithoutOperationsTurnsNothing) {
  // A link whose table word is 0: nothing is called on it, and the
  // object, being moved by the physics movement, is not turned either.
  const std::uint32_t bare[8] = {};
  MoveWithPhysics(*object_, bare);
  RunWith(88, L"45", L"0");
  EXPECT_EQ(MotionOf(object_)->angle, 0.0f);
  tools::PositionSpec spec;
  spec.y = 60;
  Run(Record(kActive, 14, {tools::PositionParameter(9, spec)}));
  EXPECT_EQ(MotionOf(object_)->direction, 0);
}

TEST_F(CommonActions, PhysicsCommandsForwardTheirCodeAndArguments) {
  TurningLink link;
  PhysicsInstance& instance = MoveWithPhysics(*object_, &link);
  RunWith(68, L"5");
  RunWith(70, L"-2", L"300");
  RunWith(74, L"1.5", L"-7");
  RunWith(75, L"2.9");  // an integer: truncated
  Run(Record(kActive, 79, {}));
  ASSERT_EQ(instance.commands.size(), 5u);
  EXPECT_EQ(instance.commands[0].code, 0x4400u);
  EXPECT_EQ(instance.commands[0].argument, 5u);
  // Two 32-bit integers.
  EXPECT_EQ(instance.commands[1].code, 0x4600u);
  EXPECT_EQ(instance.commands[1].pointed,
            (std::array<std::uint8_t, 8>{0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0x00, 0x00}));
  // A 32-bit float (1.5 is 0x3FC00000), then a 32-bit integer.
  EXPECT_EQ(instance.commands[2].code, 0x4A00u);
  EXPECT_EQ(instance.commands[2].pointed,
            (std::array<std::uint8_t, 8>{0x00, 0x00, 0xC0, 0x3F, 0xF9, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(instance.commands[3].code, 0x4B00u);
  EXPECT_EQ(instance.commands[3].argument, 2u);
  EXPECT_EQ(instance.commands[4].code, 0x4F00u);
  EXPECT_EQ(instance.commands[4].argument, 0u);
  // Not moved by a physics movement: nothing is forwarded.
  MotionOf(object_)->movementType = -1;
  RunWith(68, L"5");
  EXPECT_EQ(instance.commands.size(), 5u);
}

class SwapPositions : public CommonActions {
 protected:
  SwapPositions() {
    slice_.fill(kGuard);
    Events().swapSlice = slice_.data();
    Events().swapSliceCursor = slice_.data();
    Events().swapSliceUsed = 0;
  }
  // Action 25 over every object of the list, a pass each, as evaluation
  // runs it; the number of passes.
  int SwapAll() {
    std::vector<std::byte>& record = RecordOf(Record(kActive, 25, {}), info_);
    NextActionRun();
    int passes = 0;
    for (; passes < 8; ++passes) {
      NextPass();
      Events().repeatRequest = 0;
      player::DispatchAction(header, record.data());
      if (!Events().repeatRequest) break;
    }
    return passes + 1;
  }
  static std::uint32_t Fixed(const ObjectHeader& object) {
    return static_cast<std::uint32_t>(object.creationNumber) << 16 | static_cast<std::uint32_t>(object.number);
  }
  static constexpr std::uint32_t kGuard = 0xDEADBEEF;
  std::array<std::uint32_t, kObjects + 1> slice_{};
};

TEST_F(SwapPositions, TwoOfTheNotedObjectsDrawnWithTheSeedExchangePlaces) {
  ObjectHeader& second = AddActive(info_, 5, 10, 20);
  ObjectHeader& third = AddActive(info_, 6, 30, 40);
  EXPECT_EQ(SwapAll(), 3);
  ASSERT_EQ(Events().swapSliceUsed, 3);
  const std::vector<std::uint32_t> noted(slice_.begin(), slice_.begin() + 3);
  EXPECT_EQ(std::set<std::uint32_t>(noted.begin(), noted.end()),
            (std::set<std::uint32_t>{Fixed(*object_), Fixed(second), Fixed(third)}));
  EXPECT_EQ(slice_[3], kGuard);
  ASSERT_EQ(Events().afterActions, &player::SwapGatheredPositions);
  // Seed 0 steps to 1 (index 1 * 3 >> 16 = 0), then to 31416 (index
  // 31416 * 3 >> 16 = 1): the first and second noted objects swap.
  header.randomSeed = 0;
  std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> before;
  for (ObjectHeader* o : {object_, &second, &third}) before[Fixed(*o)] = {o->x, o->y};
  for (ObjectHeader* o : {object_, &second, &third}) MotionOf(o)->changed = 0;
  Events().afterActions(header);
  EXPECT_EQ(header.randomSeed, 31416);
  EXPECT_EQ(Events().afterActions, nullptr);
  EXPECT_EQ(Events().swapSliceUsed, 0);
  for (ObjectHeader* o : {object_, &second, &third}) {
    const std::uint32_t fixed = Fixed(*o);
    const std::uint32_t partner = fixed == noted[0] ? noted[1] : fixed == noted[1] ? noted[0] : fixed;
    EXPECT_EQ(std::make_pair(o->x, o->y), before[partner]) << o->number;
    EXPECT_EQ(MotionOf(o)->changed, partner == fixed ? 0 : 1) << o->number;
  }
}

TEST_F(SwapPositions, TheSecondDrawIsRepeatedUntilItDiffers) {
  // Two objects, seed 5: the indexes drawn are 0, 0, 0, 0, 0, 1, the seed
  // ends at 60893.
  AddActive(info_, 5, 10, 20);
  SwapAll();
  header.randomSeed = 5;
  Events().afterActions(header);
  EXPECT_EQ(header.randomSeed, 60893);
  EXPECT_EQ(std::make_pair(object_->x, object_->y), std::make_pair(10, 20));
  EXPECT_EQ(std::make_pair(Object(5).x, Object(5).y), std::make_pair(150, 60));
}

TEST_F(SwapPositions, ASingleObjectStaysWhereItIsAndDrawsNothing) {
  EXPECT_EQ(SwapAll(), 1);
  header.randomSeed = 77;
  ASSERT_NE(Events().afterActions, nullptr);
  Events().afterActions(header);
  EXPECT_EQ(header.randomSeed, 77);
  EXPECT_EQ(std::make_pair(object_->x, object_->y), std::make_pair(150, 60));
}

TEST_F(SwapPositions, AFullSliceTakesNoMoreAndAnObjectGoneSinceMovesNoOne) {
  AddActive(info_, 5, 10, 20);
  AddActive(info_, 6, 30, 40);
  // One slot left of the frame's slots: one object noted, nothing past it.
  Events().swapSliceUsed = kObjects - 1;
  Events().swapSliceCursor = slice_.data() + kObjects - 1;
  SwapAll();
  EXPECT_EQ(Events().swapSliceUsed, kObjects);
  EXPECT_EQ(slice_[kObjects], kGuard);
  // Without a slice nothing is noted.
  Events().swapSlice = Events().swapSliceCursor = nullptr;
  Events().swapSliceUsed = 0;
  Events().afterActions = nullptr;
  SwapAll();
  EXPECT_EQ(Events().swapSliceUsed, 0);
  EXPECT_EQ(Events().afterActions, nullptr);
  // Two noted objects, one destroyed before the swap: no one moves.
  Events().swapSlice = Events().swapSliceCursor = slice_.data();
  slice_[0] = Fixed(*object_);
  slice_[1] = (std::uint32_t{9} << 16) | 5;  // slot 5 went to another object since
  Events().swapSliceUsed = 2;
  header.randomSeed = 0;
  player::SwapGatheredPositions(header);
  EXPECT_EQ(std::make_pair(object_->x, object_->y), std::make_pair(150, 60));
  EXPECT_EQ(std::make_pair(Object(5).x, Object(5).y), std::make_pair(10, 20));
}

}  // namespace
}  // namespace qvx::test
