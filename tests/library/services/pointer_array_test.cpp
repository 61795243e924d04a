/*
 * Exercises a growable array of words through its free functions, and looks straight at items and
 * count for what those functions do not report. The fixture initialises an empty array before each
 * test and frees it afterwards, and most tests first fill it with 100, 101, 102 and so on, so that
 * a value tells where it came from. Capacity is worked out from the size of the memory block,
 * which is how growth in steps of 16 becomes visible.
 */
#include <gtest/gtest.h>

#include "qvx/containers.h"
#include "qvx/memory.h"

namespace {

// Capacity is never stored; the block's size shows it.
std::size_t CapacityOf(const PointerArray& array) {
  return array.items ? GetMemorySize(array.items) / sizeof(qvx::Word) : 0;
}

struct PointerArrayTest : ::testing::Test {
  PointerArray array{};
  void SetUp() override { PointerArray_Init(&array); }
  void TearDown() override { PointerArray_Free(&array); }
  // Append returns the index of the new item, so a nonzero n needs an empty array: the first
  // append must give 0.
  void Fill(std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) ASSERT_EQ(PointerArray_Append(&array, 100 + i), i);
  }
};

TEST_F(PointerArrayTest, StoreFarBehindTheEndGrowsToTheNextMultipleOf16WithZeroGaps) {
  // Index 40 needs 41 items, and 41 rounded up to a multiple of 16 is 48.
  ASSERT_EQ(PointerArray_Store(&array, 40, 5), 1);
  EXPECT_EQ(array.count, 41);
  EXPECT_EQ(CapacityOf(array), 48u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(array.items[i], 0) << i;
  for (int i = 41; i < 48; ++i) EXPECT_EQ(array.items[i], 0) << i;
  EXPECT_EQ(PointerArray_Get(&array, 40), 5);
}

TEST_F(PointerArrayTest, RangeChecks) {
  Fill(3);
  EXPECT_EQ(PointerArray_Get(&array, -1), 0);
  EXPECT_EQ(PointerArray_Get(&array, 3), 0);
  EXPECT_EQ(PointerArray_Get(&array, 2), 102);
  EXPECT_EQ(PointerArray_UncheckedGet(&array, 1), 101);
  EXPECT_EQ(PointerArray_Store(&array, -1, 9), 0);
  // Out of range, Replace hands back the value passed in, so 9 here means nothing was stored.
  EXPECT_EQ(PointerArray_Replace(&array, 3, 9), 9);
  EXPECT_EQ(array.count, 3) << "Replace never grows";
  EXPECT_EQ(PointerArray_Replace(&array, -2, 9), 9);
  PointerArray_ClearSlot(&array, 1);
  PointerArray_ClearSlot(&array, 7);
  EXPECT_EQ(PointerArray_Get(&array, 1), 0);
  EXPECT_EQ(PointerArray_GetCount(&array), 3);
}

TEST_F(PointerArrayTest, ResizeZeroFreesAndShrinkingInsideTheCapacityKeepsItems) {
  Fill(10);
  ASSERT_EQ(PointerArray_Resize(&array, 4), 1);
  // Raising count again within the 16 slots uncovers the old items, so the tenth is still 109.
  ASSERT_EQ(PointerArray_Resize(&array, 10), 1);
  EXPECT_EQ(array.items[9], 109) << "lowering count inside one capacity leaves the items";
  ASSERT_EQ(PointerArray_Resize(&array, 0), 1);
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(array.items, nullptr);
  EXPECT_EQ(PointerArray_Resize(&array, -1), 0);
}

TEST_F(PointerArrayTest, InsertAtTheEndAppendsCopiesAndPastTheEndChangesNothing) {
  Fill(2);
  ASSERT_EQ(PointerArray_Insert(&array, 2, 7, 3), 1);
  EXPECT_EQ(array.count, 5);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(array.items[i], 7);
  // Index 5 would still append; 6 would leave a gap and is refused.
  EXPECT_EQ(PointerArray_Insert(&array, 6, 8, 1), 0);
  EXPECT_EQ(array.count, 5);
  ASSERT_EQ(PointerArray_Insert(&array, 0, 9, 1), 1);
  const qvx::Word expected[] = {9, 100, 101, 7, 7, 7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(array.items[i], expected[i]) << i;
}

TEST_F(PointerArrayTest, EraseMovesTheTailDownAndZeroesWhatItVacates) {
  Fill(6);
  PointerArray_Erase(&array, 1, 2);
  ASSERT_EQ(array.count, 4);
  const qvx::Word expected[] = {100, 103, 104, 105, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(array.items[i], expected[i]) << i;
  PointerArray_Erase(&array, 4, 1);
  EXPECT_EQ(array.count, 4) << "an index not below count erases nothing";
}

TEST_F(PointerArrayTest, EraseOfARunPastTheEndStopsAtTheEnd) {
  Fill(5);
  // Only two items, 103 and 104, lie from index 3 on, so the run of 10 is cut to 2.
  PointerArray_Erase(&array, 3, 10);
  EXPECT_EQ(array.count, 3);
  EXPECT_EQ(array.items[3], 0);
  EXPECT_EQ(array.items[4], 0);
}

TEST_F(PointerArrayTest, GrowthAcrossAMultipleOf16ZeroFillsTheNewBlock) {
  Fill(16);
  EXPECT_EQ(CapacityOf(array), 16u);
  Fill(0);
  ASSERT_EQ(PointerArray_Append(&array, 1), 16);
  EXPECT_EQ(CapacityOf(array), 32u);
  for (int i = 17; i < 32; ++i) EXPECT_EQ(array.items[i], 0);
}

}  // namespace
