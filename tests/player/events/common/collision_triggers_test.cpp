// The trigger forms of the collision conditions: a pair of objects (or an
// object and the background) answers once per collision that lasts, in
// either order of the condition's objects, unless the group stops or
// bounces on it.
#include <gtest/gtest.h>

#include "events/dispatch/dispatchers.h"
#include "events/selection/scratch_pool.h"
#include "player/events/common/common_fixture.h"

namespace qvx::test {
namespace {

using tools::ObjectParameter;
using tools::Record;

class CollisionTriggers : public CommonFixture {
 protected:
  CollisionTriggers() {
    bullets_ = AddInfo(kActive);
    targets_ = AddInfo(kActive);
    bullet_ = &AddActive(bullets_, 1);
    target_ = &AddActive(targets_, 2);
    auto spec = Record(kActive, -14, {ObjectParameter(101, kActive)});
    spec.objectInfo = 100;
    spec.handledKey = 7;
    record_ = &RecordOf(spec, bullets_, targets_);
    Events().currentGroup = group_;
  }
  // A game cycle starts: the scratch halves swap and the handled lists
  // move on, as the game cycle moves them.
  void NextCycle() {
    player::SwapScratchHalves(*header.state);
    for (ObjectHeader* object : {bullet_, target_}) {
      object->previousHandled = object->currentHandled;
      object->currentHandled = nullptr;
    }
  }
  bool Raise(ObjectHeader& mover, ObjectHeader& other) {
    NextEvent();
    Events().collisionActionsOnly = 0;
    Events().otherObjectNumber = other.number;
    return player::DispatchTriggerCondition(header, record_->data(), reinterpret_cast<Word>(&mover));
  }
  void SetGroupFlags(std::uint16_t flags) { player::Store(group_ + player::kGroupFlags, flags); }

  std::int16_t bullets_ = 0, targets_ = 0;
  ObjectHeader* bullet_ = nullptr;
  ObjectHeader* target_ = nullptr;
  std::vector<std::byte>* record_ = nullptr;
  std::byte group_[player::kEventGroupHeaderSize]{};
};

TEST_F(CollisionTriggers, AMoverInsideATargetForThreeCyclesAnswersOnce) {
  EXPECT_TRUE(Raise(*bullet_, *target_));
  EXPECT_EQ(Selected(bullets_), std::vector<std::int16_t>({1}));
  EXPECT_EQ(Selected(targets_), std::vector<std::int16_t>({2}));
  EXPECT_FALSE(Raise(*target_, *bullet_));  // the same pair, the other way round
  NextCycle();
  EXPECT_FALSE(Raise(*bullet_, *target_));
  NextCycle();
  EXPECT_FALSE(Raise(*bullet_, *target_));
  // Apart for a cycle, then together again: a new collision.
  NextCycle();
  NextCycle();
  EXPECT_TRUE(Raise(*bullet_, *target_));
}

TEST_F(CollisionTriggers, AGroupThatStopsStaysTrueForItsStopAndBounceOnly) {
  SetGroupFlags(player::kGroupStopsOrBounces);
  EXPECT_TRUE(Raise(*bullet_, *target_));
  EXPECT_EQ(Events().collisionActionsOnly, 0);
  NextCycle();
  EXPECT_TRUE(Raise(*bullet_, *target_));
  EXPECT_EQ(Events().collisionActionsOnly, 1);
}

TEST_F(CollisionTriggers, PairsOfOtherObjectsDoNotMatch) {
  const std::int16_t others = AddInfo(kActive);
  ObjectHeader& other = AddActive(others, 3);
  EXPECT_FALSE(Raise(*bullet_, other));
  EXPECT_FALSE(Raise(*bullet_, *bullet_));
  // The other object's number names no object.
  Events().otherObjectNumber = 30;
  EXPECT_FALSE(player::DispatchTriggerCondition(header, record_->data(), reinterpret_cast<Word>(bullet_)));
}

TEST_F(CollisionTriggers, TheMoversStampGoesToTheOther) {
  header.state->cycleStamp = 9;
  MovementOf(bullet_)->stepNumber = 9;
  MovementOf(target_)->stepNumber = 3;
  EXPECT_TRUE(Raise(*target_, *bullet_));
  EXPECT_EQ(MovementOf(target_)->stepNumber, 9);
}

TEST_F(CollisionTriggers, BackgroundCollisionsAnswerOncePerObject) {
  auto spec = Record(kActive, -13);
  spec.handledKey = 4;
  std::vector<std::byte>& record = RecordOf(spec, bullets_);
  const auto raise = [&] {
    NextEvent();
    Events().collisionActionsOnly = 0;
    return player::DispatchTriggerCondition(header, record.data(), reinterpret_cast<Word>(bullet_));
  };
  EXPECT_TRUE(raise());
  EXPECT_FALSE(raise());
  SetGroupFlags(player::kGroupStopsOrBounces);
  Events().otherObjectNumber = 2;
  EXPECT_TRUE(raise());
  EXPECT_EQ(Events().collisionActionsOnly, 1);
  EXPECT_EQ(Events().otherObjectNumber, -1);
}

TEST_F(CollisionTriggers, PlayAreaSidesMustMeetTheConditionsMask) {
  auto spec = Record(kActive, -12, {tools::WordParameter(10, 0x2)});
  spec.handledKey = 5;
  std::vector<std::byte>& record = RecordOf(spec, bullets_);
  NextEvent();
  Events().triggerParameters[0] = 0x1;
  EXPECT_FALSE(player::DispatchTriggerCondition(header, record.data(), reinterpret_cast<Word>(bullet_)));
  Events().triggerParameters[0] = 0x3;
  EXPECT_TRUE(player::DispatchTriggerCondition(header, record.data(), reinterpret_cast<Word>(bullet_)));
}

}  // namespace
}  // namespace qvx::test
