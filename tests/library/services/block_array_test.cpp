/*
 * Checks how an array of pointers grows, is resized and shrinks in steps of 16 items. Each test
 * fills the fixture's array through Grow, then calls the library on the same items, count and
 * capacity. The items hold their own position plus one, so a moved or lost item shows.
 */
#include <gtest/gtest.h>

#include "qvx/containers.h"
#include "qvx/memory.h"

namespace {

struct BlockArrayTest : ::testing::Test {
  BlockArray array{};
  void TearDown() override { qvx::FreeBlock(array.items); }
  void Grow(std::int32_t count) {
    // The call only makes room; count is set by hand once the new slots are filled.
    ASSERT_EQ(GrowBlockArray(&array.items, &array.count, &array.capacity, count), 1);
    for (std::int32_t i = 0; i < count; ++i) array.items[i] = reinterpret_cast<void*>(static_cast<qvx::Word>(i + 1));
    array.count = count;
  }
};

TEST_F(BlockArrayTest, GrowRoundsUpTo16AndReturnsAtOnceWhenRoomIsLeft) {
  Grow(20);
  EXPECT_EQ(array.capacity, 32);
  void** before = array.items;
  EXPECT_EQ(GrowBlockArray(&array.items, &array.count, &array.capacity, 31), 1);
  EXPECT_EQ(array.items, before);
  EXPECT_EQ(array.capacity, 32);
}

TEST_F(BlockArrayTest, ResizeFollowsTheNewCountRoundedUp) {
  Grow(20);
  EXPECT_EQ(ResizeBlockArray(&array.items, &array.count, &array.capacity, 40), 1);
  EXPECT_EQ(array.capacity, 48);
  EXPECT_EQ(ResizeBlockArray(&array.items, &array.count, &array.capacity, 3), 1);
  // Count is still 20 here, above the capacity, so only the first 16 items may be read.
  EXPECT_EQ(array.capacity, 16);
  EXPECT_EQ(array.items[2], reinterpret_cast<void*>(3));
}

// (count before the removal, capacity after)
struct ShrinkCase {
  std::int32_t count;
  std::int32_t capacity;
};

class BlockArrayShrink : public BlockArrayTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(BlockArrayShrink, RemovalShrinksByOneStepWhenMoreThan16AreSpare) {
  Grow(GetParam().count);
  ASSERT_EQ(ResizeBlockArray(&array.items, &array.count, &array.capacity, 48), 1);
  ASSERT_EQ(array.capacity, 48);
  RemoveBlockArrayItem(&array.items, &array.count, &array.capacity, 0);
  EXPECT_EQ(array.count, GetParam().count - 1);
  EXPECT_EQ(array.capacity, GetParam().capacity);
  EXPECT_EQ(array.items[0], reinterpret_cast<void*>(2)) << "the items behind move down";
}

// From capacity 48, 32 items become 31 with 17 spare, so one step goes. 33 become 32 with exactly
// 16 spare, so nothing does. 5 become 4 with 44 spare, yet still only one step goes.
INSTANTIATE_TEST_SUITE_P(Counts, BlockArrayShrink,
                         ::testing::Values(ShrinkCase{32, 32}, ShrinkCase{33, 48}, ShrinkCase{5, 32}));

TEST_F(BlockArrayTest, RemovalOutsideTheCountChangesNothing) {
  Grow(3);
  RemoveBlockArrayItem(&array.items, &array.count, &array.capacity, 3);
  RemoveBlockArrayItem(&array.items, &array.count, &array.capacity, -1);
  EXPECT_EQ(array.count, 3);
}

}  // namespace
