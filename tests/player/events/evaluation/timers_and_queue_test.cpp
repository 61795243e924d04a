// Named timers catch up what a late cycle missed and leave the chain when
// done; the deferred queue runs what its callbacks queue in the same call
// and hands on no object destroyed since it was queued.
#include <gtest/gtest.h>

#include <vector>

#include "events/evaluation/deferred_events.h"
#include "events/evaluation/named_timers.h"
#include "qvx/object_slot.h"
#include "player/events/events_fixture.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {
namespace {

class TimersAndQueue : public ::testing::Test, public test::EventStateFixture {
 protected:
  void At(std::uint32_t time) {
    header.state->lastCycleTime = time;
    RunTimerEvents(header);
  }
};

TEST_F(TimersAndQueue, AOneShotTimerFiresOnceWhenDueAndLeaves) {
  ASSERT_NE(AddNamedTimer(events(), L"Once", false, 1000, 0, 0), nullptr);
  At(999);
  ASSERT_NE(events().timers, nullptr);
  At(1000);
  EXPECT_EQ(events().timers, nullptr);
}

TEST_F(TimersAndQueue, ARepeatingTimerCatchesUpEveryMissedFiring) {
  NamedTimer* timer = AddNamedTimer(events(), L"Tick", true, 1000, 100, 0);
  ASSERT_NE(timer, nullptr);
  At(1250);
  EXPECT_EQ(timer->index, 1);  // fired once, with index 0
  EXPECT_EQ(timer->nextDue, 1350u);
  At(1600);  // 1350, 1450 and 1550: indexes 1, 2 and 3
  EXPECT_EQ(timer->index, 4);
  EXPECT_EQ(timer->nextDue, 1650u);
  EXPECT_EQ(events().triggerParameters[1], 3);
  EXPECT_EQ(events().timers, timer);  // no count: it never ends
}

TEST_F(TimersAndQueue, ACountedTimerLeavesAfterItsLastFiringAndNoIntervalFiresOncePerCycle) {
  AddNamedTimer(events(), L"Three", true, 0, 10, 3);
  At(1000);
  ASSERT_NE(events().timers, nullptr);
  At(1020);  // 1010 and 1020: its second and third
  EXPECT_EQ(events().timers, nullptr);
  NamedTimer* busy = AddNamedTimer(events(), L"Busy", true, 0, 0, 0);
  At(2000);
  At(2000);
  EXPECT_EQ(busy->index, 1);
  At(2001);
  EXPECT_EQ(busy->index, 2);
}

std::vector<std::uint32_t> g_ran;
void Record(RunHeader& header, ObjectHeader*, std::uint32_t code) {
  g_ran.push_back(code);
  if (code == 1) QueueDeferredEvent(header, Record, 2, 0, nullptr, 0);
}

TEST_F(TimersAndQueue, EventsQueuedWhileTheQueueRunsRunInTheSameCall) {
  g_ran.clear();
  QueueDeferredEvent(header, Record, 1, 7, nullptr, 3);
  RunDeferredEvents(header);
  EXPECT_EQ(g_ran, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(events().deferredHead, nullptr);
  EXPECT_EQ(events().deferredTail, nullptr);
}

TEST_F(TimersAndQueue, AnObjectDestroyedSinceItWasQueuedIsNotHandedOn) {
  g_ran.clear();
  ObjectHeader object{};
  ObjectSlot slots[4]{};
  object.number = 2;
  object.creationNumber = 5;
  object.runHeader = &header;
  slots[2].object = &object;
  header.objects = slots;
  header.objectCapacity = 4;
  QueueDeferredEvent(header, Record, 9, 0, &object, 0);
  QueueDeferredEvent(header, Record, 8, 0, &object, 0);
  ++object.creationNumber;  // another object now in the slot
  RunDeferredEvents(header);
  EXPECT_TRUE(g_ran.empty());
  header.objects = nullptr;
}

}  // namespace
}  // namespace qvx::player
