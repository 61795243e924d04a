#include "events/selection/handled_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "events/selection/scratch_pool.h"
#include "player/events/selection/selection_fixture.h"
#include "support/counted_heap.h"
#include "support/heap_blocks.h"

namespace qvx::test {
namespace {

using player::AddToHandledList;

class HandledLists : public SelectionFixture {
 protected:
  HandledLists() {
    RunHeaderState& state = *header.state;
    state.scratchKilobytes = 1;
    state.scratchHalves[0] = halves_[0].data();
    state.scratchHalves[1] = halves_[1].data();
    player::SwapScratchHalves(state);
  }
  ~HandledLists() override { player::FreeScratchOverflow(*header.state); }

  // A game cycle starts: the halves swap, the lists move on.
  void NextCycle(ObjectHeader& object) {
    player::SwapScratchHalves(*header.state);
    object.previousHandled = object.currentHandled;
    object.currentHandled = nullptr;
  }

 private:
  std::array<std::array<std::uint8_t, 1024>, 2> halves_{};
};

// A collision of the same pair in cycles 5, 6 and 7 is new in 5 only; after
// a cycle without it, new again. Twice in one cycle: new once.
TEST_F(HandledLists, APairIsNewInItsFirstCycleOnly) {
  ObjectHeader& object = AddInstance(AddInfo(), 1);
  const std::uint32_t pair = 0x00070003;
  std::vector<std::int32_t> seen;
  const bool collides[] = {false, false, false, false, false, true, true, true, false, true};
  for (const bool collision : collides) {
    if (collision) {
      seen.push_back(AddToHandledList(header, pair, object));
      EXPECT_EQ(AddToHandledList(header, pair, object), 0) << "again in the same cycle";
    }
    NextCycle(object);
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0, 0, 1}));
}

// A list holds 127 values at most (one slot ends it): a value past that
// counts as handled before.
TEST_F(HandledLists, AFullListTakesNoMore) {
  ObjectHeader& object = AddInstance(AddInfo(), 1);
  for (std::uint32_t value = 1; value <= 127; ++value) ASSERT_EQ(AddToHandledList(header, value, object), 1) << value;
  EXPECT_EQ(AddToHandledList(header, 500, object), 0);
  EXPECT_EQ(object.currentHandled[127], 0u);
}

// A take the half cannot hold grows the pool; the overflow block lives
// while its half's lists can be read, and when that half comes round again
// (two swaps later) it serves the half's takes again instead of being freed
// and asked for anew: a pool that grew once stays at that size.
TEST_F(HandledLists, ThePoolGrowsOnceAndKeepsItsOverflowForTheHalfsNextTurns) {
  RunHeaderState& state = *header.state;
  const int before = BusyHeapBlocks();
  ASSERT_NE(player::TakeScratch(state, 1000), nullptr);
  std::uint8_t* overflow = player::TakeScratch(state, 100);
  ASSERT_NE(overflow, nullptr);
  EXPECT_NE(state.scratchOverflow[0], nullptr);
  EXPECT_EQ(BusyHeapBlocks(), before + 1);
  overflow[99] = 7;
  player::SwapScratchHalves(state);
  EXPECT_EQ(BusyHeapBlocks(), before + 1) << "still readable in the next cycle";
  EXPECT_EQ(overflow[99], 7);
  // The other half overflows too, in a block of its own.
  ASSERT_NE(player::TakeScratch(state, 1000), nullptr);
  std::uint8_t* otherOverflow = player::TakeScratch(state, 100);
  ASSERT_NE(otherOverflow, nullptr);
  EXPECT_NE(otherOverflow, overflow);
  EXPECT_EQ(BusyHeapBlocks(), before + 2);
  otherOverflow[0] = 9;

  // Round and round: each half's block serves it again, and the heap is
  // asked for nothing more; what the other half wrote in the cycle before
  // stays as it was.
  std::uint8_t previous = 9;
  CountedHeap heap;
  ASSERT_TRUE(heap.counting());
  for (int turn = 0; turn < 4; ++turn) {
    player::SwapScratchHalves(state);
    ASSERT_NE(player::TakeScratch(state, 1000), nullptr);
    std::uint8_t* again = player::TakeScratch(state, 100);
    ASSERT_EQ(again, turn % 2 == 0 ? overflow : otherOverflow) << turn;
    EXPECT_EQ(BusyHeapBlocks(), before + 2) << turn;
    EXPECT_EQ(heap.allocations(), 0) << turn;
    std::uint8_t* other = turn % 2 == 0 ? otherOverflow : overflow;
    EXPECT_EQ(other[0], previous) << turn;
    previous = static_cast<std::uint8_t>(0x40 + turn);
    std::fill_n(again, 100, previous);
    // A second overflowing take of the same turn never shares the room of
    // the first: it gets a block of its own.
    if (turn == 3) {
      std::uint8_t* large = player::TakeScratch(state, 3000);
      ASSERT_NE(large, nullptr);
      EXPECT_NE(large, otherOverflow);
      EXPECT_EQ(BusyHeapBlocks(), before + 3);
      EXPECT_EQ(heap.allocations(), 1);
    }
  }
  player::FreeScratchOverflow(state);
  EXPECT_EQ(BusyHeapBlocks(), before);
  EXPECT_EQ(state.scratchOverflow[0], nullptr);
  EXPECT_EQ(state.scratchOverflow[1], nullptr);
}

// A take larger than a half gets a block of its size.
TEST_F(HandledLists, ATakeLargerThanAHalfFits) {
  RunHeaderState& state = *header.state;
  std::uint8_t* taken = player::TakeScratch(state, 5000);
  ASSERT_NE(taken, nullptr);
  taken[4999] = 1;
  EXPECT_NE(player::TakeScratch(state, 8), nullptr);
}

}  // namespace
}  // namespace qvx::test
