// The actions every object kind shares, run through the kind's
// dispatcher: the object of the pass, the fields they change and the
// values they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "events/common/common_actions.h"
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

}  // namespace
}  // namespace qvx::test
