/*
 * Checks a doubly linked list whose items live in one growing array and are named by their index,
 * the handle. Index 0 stands for no item, so handles start at 1 and a 0 ends each chain. Unused
 * items form a second chain through the same next field: insertions take from its head and
 * removals add to its tail. The tests compare the order seen by walking the list both ways, and
 * look at the free chain directly to prove that refused calls left it alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qvx/containers.h"

namespace {

struct HandleListTest : ::testing::Test {
  HandleList list{};
  void SetUp() override { HandleList_Init(&list); }
  void TearDown() override { HandleList_Free(&list); }

  // Next returns the data under the cursor and advances it, so the loop ends when the cursor
  // becomes 0. Testing the cursor and not the data lets an item hold 0.
  std::vector<qvx::Word> Forward() const {
    std::vector<qvx::Word> out;
    for (std::int32_t cursor = list.first; cursor;) out.push_back(HandleList_Next(&list, &cursor));
    return out;
  }
  std::vector<qvx::Word> Backward() const {
    std::vector<qvx::Word> out;
    for (std::int32_t cursor = list.last; cursor;) out.push_back(HandleList_Previous(&list, &cursor));
    return out;
  }
  // Collects free handles from head to tail by following the links themselves, without using
  // freeCount or freeTail.
  std::vector<std::int32_t> FreeChain() const {
    std::vector<std::int32_t> out;
    for (std::int32_t h = list.freeHead; h; h = list.items[h].next) out.push_back(h);
    return out;
  }
  // Walking both ways checks the next and the previous links; a relinking that repairs only one
  // direction fails here.
  void ExpectOrder(std::vector<qvx::Word> expected) const {
    EXPECT_EQ(Forward(), expected);
    std::vector<qvx::Word> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(Backward(), reversed);
  }
};

TEST_F(HandleListTest, HandsOutOneTo31ThenGrowsOnThe32ndInsertion) {
  EXPECT_EQ(list.growStep, 32);
  EXPECT_EQ(list.items, nullptr);
  // Nothing is allocated before the first insertion. The first growth makes 32 items, of which
  // index 0 is not handed out, leaving handles 1 to 31.
  for (std::int32_t i = 1; i <= 31; ++i) ASSERT_EQ(HandleList_Append(&list, i * 10), i);
  EXPECT_EQ(list.capacity, 32);
  EXPECT_EQ(list.freeHead, 0);
  ASSERT_EQ(HandleList_Append(&list, 320), 32);
  EXPECT_EQ(list.capacity, 64);
  EXPECT_EQ(list.freeHead, 33);
  EXPECT_EQ(list.freeTail, 63);
  // The free chain from 33 to 63 has 31 items while freeCount is 32, because the count includes
  // the index 0 that came with the first growth.
  EXPECT_EQ(list.freeCount, 64 - 32) << "two growths of 32, less 32 insertions";
  // Handles taken before the reallocation still name their items.
  for (std::int32_t i = 1; i <= 32; ++i) EXPECT_EQ(HandleList_Get(&list, i), i * 10);
  EXPECT_EQ(Forward().size(), 32u);
}

TEST_F(HandleListTest, IterationOfAnEmptyListReturnsNothing) {
  std::int32_t cursor = list.first;
  EXPECT_EQ(HandleList_Next(&list, &cursor), 0);
  EXPECT_EQ(cursor, 0);
}

TEST_F(HandleListTest, RemovedItemsJoinTheEndOfTheFreeChain) {
  const std::int32_t a = HandleList_Append(&list, 1);
  const std::int32_t b = HandleList_Append(&list, 2);
  HandleList_Append(&list, 3);
  EXPECT_EQ(FreeChain().front(), 4);
  HandleList_Remove(&list, b);
  HandleList_Remove(&list, a);
  ExpectOrder({3});
  const std::vector<std::int32_t> chain = FreeChain();
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain[chain.size() - 2], b);
  EXPECT_EQ(chain.back(), a);
  // The chain now runs 4 to 31, then 2, then 1, so a removed handle is reused only after the older
  // free ones.
  EXPECT_EQ(HandleList_Append(&list, 4), 4) << "older free items come first";
}

TEST_F(HandleListTest, ReuseOrderAfterTheFreeChainRunsOut) {
  for (int i = 0; i < 31; ++i) HandleList_Append(&list, i);
  // All 31 handles are in use, so the free chain is empty and these removals must start it anew.
  // It becomes 7, 3, and once both are taken the next insertion grows the array.
  HandleList_Remove(&list, 7);
  HandleList_Remove(&list, 3);
  EXPECT_EQ(HandleList_Append(&list, 100), 7);
  EXPECT_EQ(HandleList_Append(&list, 101), 3);
  EXPECT_EQ(HandleList_Append(&list, 102), 32);
}

TEST_F(HandleListTest, RemovingAFreeHandleOnlyClearsItsData) {
  HandleList_Append(&list, 1);
  // Set stores data even in a free item. Remove then clears it but must not link the item a second
  // time, which would let one handle be given out twice. The handles 999 and -1 lie outside the
  // array and are ignored.
  HandleList_Set(&list, 5, 55);
  const std::vector<std::int32_t> before = FreeChain();
  HandleList_Remove(&list, 5);
  EXPECT_EQ(list.items[5].data, 0);
  EXPECT_EQ(FreeChain(), before);
  HandleList_Remove(&list, 999);
  HandleList_Remove(&list, -1);
}

TEST_F(HandleListTest, InsertionPlaces) {
  const std::int32_t a = HandleList_Append(&list, 'a');
  const std::int32_t c = HandleList_Append(&list, 'c');
  EXPECT_NE(HandleList_InsertAfter(&list, a, 'b'), 0);
  EXPECT_NE(HandleList_PushFront(&list, '0'), 0);
  EXPECT_NE(HandleList_InsertBefore(&list, a, '-'), 0);
  // Handle 0 means in front of the first item, and a handle beyond the array means behind the
  // last. InsertBefore has no such reading of 0 and returns 0 without inserting.
  EXPECT_NE(HandleList_InsertAfter(&list, 0, '<'), 0);
  EXPECT_NE(HandleList_InsertAfter(&list, 1000, '>'), 0);
  EXPECT_NE(HandleList_InsertBefore(&list, c, '+'), 0);
  ExpectOrder({'<', '0', '-', 'a', 'b', '+', 'c', '>'});
  EXPECT_EQ(HandleList_InsertBefore(&list, 0, 'x'), 0);
  EXPECT_EQ(HandleList_Find(&list, 'c'), c);
  EXPECT_EQ(HandleList_Find(&list, 'z'), 0);
}

TEST_F(HandleListTest, InsertAfterAnyHandleOfAnEmptyListMakesTheOnlyItem) {
  // Reserving first puts handle 9 inside the array as a free item. With no item linked it is
  // accepted as a position, whereas a list that has items refuses a free handle.
  ASSERT_EQ(HandleList_Reserve(&list), 1);
  const std::int32_t h = HandleList_InsertAfter(&list, 9, 'x');
  ASSERT_NE(h, 0);
  EXPECT_EQ(list.first, h);
  EXPECT_EQ(list.last, h);
  ExpectOrder({'x'});
}

TEST_F(HandleListTest, FreeHandlesAreRefusedByInsertAfterAndMove) {
  const std::int32_t a = HandleList_Append(&list, 'a');
  HandleList_Append(&list, 'b');
  const std::vector<std::int32_t> freeBefore = FreeChain();
  // Handles 1 and 2 are in use, so the chain starts at 3 and its fourth entry is 6.
  const std::int32_t freeHandle = freeBefore[3];
  EXPECT_EQ(HandleList_InsertAfter(&list, freeHandle, 'x'), 0);
  HandleList_Move(&list, freeHandle, a);
  HandleList_Move(&list, a, freeHandle);
  HandleList_Move(&list, freeHandle, 0);
  ExpectOrder({'a', 'b'});
  EXPECT_EQ(FreeChain(), freeBefore);
}

TEST_F(HandleListTest, MoveRelinksBehindAnotherItemOrToTheFront) {
  const std::int32_t a = HandleList_Append(&list, 'a');
  const std::int32_t b = HandleList_Append(&list, 'b');
  const std::int32_t c = HandleList_Append(&list, 'c');
  HandleList_Move(&list, a, c);
  ExpectOrder({'b', 'c', 'a'});
  HandleList_Move(&list, a, 0);
  ExpectOrder({'a', 'b', 'c'});
  // These three moves ask for the place the item already has, or put it behind itself. Unlinking
  // without care for that case would lose the item or tie it to itself.
  HandleList_Move(&list, a, 0);
  HandleList_Move(&list, b, a);
  HandleList_Move(&list, c, c);
  ExpectOrder({'a', 'b', 'c'});
  HandleList_Move(&list, c, a);
  ExpectOrder({'a', 'c', 'b'});
  EXPECT_EQ(list.last, b);
}

TEST_F(HandleListTest, GrowStepHasAFloorAndFreeKeepsIt) {
  EXPECT_EQ(HandleList_SetGrowStep(&list, 1), 3);
  EXPECT_EQ(HandleList_SetGrowStep(&list, 8), 8);
  HandleList_Append(&list, 1);
  EXPECT_EQ(list.capacity, 8);
  // TearDown frees the list again, so Free also has to accept a list that is already empty.
  HandleList_Free(&list);
  EXPECT_EQ(list.items, nullptr);
  EXPECT_EQ(list.capacity, 0);
  EXPECT_EQ(list.first, 0);
  EXPECT_EQ(list.growStep, 8);
}

}  // namespace
