// How the common actions destroy, hide, show and flash objects and move
// them to another layer: the bits of the visibility word, the flash times,
// the destroy-later set and the layer's counter.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "events/dispatch/dispatchers.h"
#include "objects/display_flags.h"
#include "player/events/common/common_fixture.h"
#include "qvx/object_slot.h"
#include "runner/frames/frame_record.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::Record;
using tools::Tokens;
using tools::WordParameter;

class DisplayActions : public CommonFixture {
 protected:
  DisplayActions() {
    info_ = AddInfo(kActive);
    object_ = &AddActive(info_, 4);
    header.state->destroyLater = destroyLater_.data();
    Events().actionsRunning = 1;
  }
  void Run(const tools::RecordSpec& spec, std::int16_t list) {
    NextActionRun();
    std::vector<std::byte>& record = RecordOf(spec, list);
    player::DispatchAction(header, record.data());
  }
  void Run(const tools::RecordSpec& spec) { Run(spec, info_); }
  bool MarkedForDestruction(std::int16_t number) const {
    return (destroyLater_[static_cast<std::size_t>(number / 32)] >> (number % 32) & 1u) != 0;
  }
  void ClearMarks() {
    destroyLater_.fill(0);
    header.state->destroyLaterPending = 0;
  }
  static ObjectSprite& Sprite(ObjectHeader& object) { return *SpriteOf(&object); }

  std::int16_t info_ = 0;
  ObjectHeader* object_ = nullptr;
  std::array<std::uint32_t, 4> destroyLater_{};
};

std::int32_t QVX_STDCALL FrameRoutine(ObjectHeader*) { return 0; }

TEST_F(DisplayActions, DestroyingTwiceInACycleDestroysOnce) {
  // An object without animation or sprite: its frame routine goes and it
  // waits for the end of the cycle.
  const std::int16_t plain = AddInfo(kActive);
  ObjectHeader& object = AddInstance(plain, 6);
  header.objects[6].frameRoutine = FrameRoutine;
  Run(Record(kActive, 24), plain);
  EXPECT_EQ(object.state & kStateDestroying, kStateDestroying);
  EXPECT_EQ(header.objects[6].frameRoutine, nullptr);
  EXPECT_TRUE(MarkedForDestruction(6));
  EXPECT_EQ(header.state->destroyLaterPending, 1);
  // The second destroy finds it being destroyed and does nothing.
  ClearMarks();
  header.objects[6].frameRoutine = FrameRoutine;
  Run(Record(kActive, 24), plain);
  EXPECT_FALSE(MarkedForDestruction(6));
  EXPECT_EQ(header.objects[6].frameRoutine, &FrameRoutine);
}

TEST_F(DisplayActions, AnAnimatedObjectDisappearsThroughItsDestructionOnce) {
  // Without a disappear transition or animation it is marked at once.
  Run(Record(kActive, 24));
  EXPECT_EQ(object_->state & kStateDestroying, kStateDestroying);
  EXPECT_TRUE(MarkedForDestruction(4));
  ClearMarks();
  Run(Record(kActive, 24));
  EXPECT_FALSE(MarkedForDestruction(4));
}

TEST_F(DisplayActions, ATextObjectIsMarkedEveryTime) {
  const std::int16_t texts = AddInfo(kKindText);
  ObjectHeader& text = AddInstance(texts, 7);
  Run(Record(kKindText, 24), texts);
  EXPECT_EQ(text.state & kStateDestroying, kStateDestroying);
  EXPECT_TRUE(MarkedForDestruction(7));
  ClearMarks();
  Run(Record(kKindText, 24), texts);
  EXPECT_TRUE(MarkedForDestruction(7));
}

TEST_F(DisplayActions, HidingShowingAndFlashingSetTheVisibilityWord) {
  struct Case {
    std::int16_t number;
    std::uint16_t before;
    std::uint16_t after;
    std::int32_t interval;
    std::int32_t countdown;
  } const cases[] = {
      // Make invisible: hidden, out of the visible phase, no flashing.
      {26, kVisibleFlashPhase, kVisibleHidden, 0, 40},
      // Reappear: shown, in the visible phase.
      {27, kVisibleHidden, kVisibleFlashPhase, 0, 40},
      {27, kVisibleHidden | kVisibleFlashPhase, kVisibleFlashPhase, 0, 40},
      // Flash: from the hidden phase, both times from the parameter.
      {28, kVisibleFlashPhase, kVisibleHidden, 250, 250},
      {28, kVisibleHidden, kVisibleHidden, 250, 250},
  };
  for (const Case& c : cases) {
    Sprite(*object_).visibility = c.before;
    Sprite(*object_).flashInterval = 100;
    Sprite(*object_).flashCountdown = 40;
    if (c.number == 28) {
      Run(Record(kActive, 28, {WordParameter(2, 250)}));
    } else {
      Run(Record(kActive, c.number));
    }
    EXPECT_EQ(Sprite(*object_).visibility, c.after) << c.number << " " << c.before;
    EXPECT_EQ(Sprite(*object_).flashInterval, c.interval) << c.number;
    EXPECT_EQ(Sprite(*object_).flashCountdown, c.countdown) << c.number;
  }
  // The flash time as an expression.
  Run(Record(kActive, 28, {ExpressionParameter(22, Tokens(L"60 * 5"))}));
  EXPECT_EQ(Sprite(*object_).flashInterval, 300);
  EXPECT_EQ(Sprite(*object_).flashCountdown, 300);
}

TEST_F(DisplayActions, OrderActionsWithoutSpritesChangeNothingAndNoteAMissingPartner) {
  const std::int16_t others = AddInfo(kActive);
  for (std::int16_t number : {57, 58, 59, 60}) {
    std::vector<std::byte>& record =
        RecordOf(number >= 59 ? Record(kActive, number, {tools::ObjectParameter(Info(others).number, kActive)})
                              : Record(kActive, number),
                 info_, others);
    NextActionRun();
    player::DispatchAction(header, record.data());
    const auto flags = player::Load<std::uint8_t>(record.data() + player::kRecordFlags);
    // The partner's list holds nobody.
    EXPECT_EQ(flags & player::kActionFoundNoObject, number >= 59 ? player::kActionFoundNoObject : 0) << number;
  }
}

class LayerActions : public DisplayActions {
 protected:
  LayerActions() {
    frame_.layerCount = 3;
    frame_.layers = layers_.data();
    for (FrameLayer& layer : layers_) layer.stored.flags = player::kLayerVisible;
    layers_[1].objectCounter = 6;
    header.frame = &frame_;
    object_->layer = 0;
  }
  void SetLayer(const wchar_t* value) { Run(Record(kActive, 61, {ExpressionParameter(22, Tokens(value))})); }

  FrameRecord frame_{};
  std::array<FrameLayer, 3> layers_{};
};

TEST_F(LayerActions, ANewLayerGivesTheObjectItsNextZOrder) {
  SetLayer(L"2");
  EXPECT_EQ(object_->layer, 1);
  EXPECT_EQ(Sprite(*object_).layer, 1);
  EXPECT_EQ(Sprite(*object_).zOrder, 7);
  EXPECT_EQ(layers_[1].objectCounter, 7);
  // The layer it is on already, and layers the frame does not have.
  for (const wchar_t* value : {L"2", L"0", L"4", L"-2147483647 - 1"}) {
    SetLayer(value);
    EXPECT_EQ(object_->layer, 1) << value;
    EXPECT_EQ(layers_[1].objectCounter, 7) << value;
  }
  SetLayer(L"3");
  EXPECT_EQ(object_->layer, 2);
  EXPECT_EQ(Sprite(*object_).zOrder, 1);
  EXPECT_EQ(layers_[2].objectCounter, 1);
}

TEST_F(LayerActions, WithoutAFrameNothingMoves) {
  header.frame = nullptr;
  SetLayer(L"2");
  EXPECT_EQ(object_->layer, 0);
}

}  // namespace
}  // namespace qvx::test
