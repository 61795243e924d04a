#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "qvx/memory.h"

namespace {

TEST(Memory, AllocationsStoreTheBlockAndFreeClearsThePointer) {
  void* block = nullptr;
  ASSERT_EQ(AllocZeroedMemory(64, &block), 1);
  EXPECT_EQ(GetMemorySize(block), 64u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(static_cast<unsigned char*>(block)[i], 0);
  std::memset(block, 0x5A, 64);
  ASSERT_EQ(ReallocMemory(4096, &block), 1);
  EXPECT_EQ(static_cast<unsigned char*>(block)[63], 0x5A) << "contents survive a resize";
  FreeMemory(&block);
  EXPECT_EQ(block, nullptr);
  FreeMemory(&block);
}

TEST(Memory, FailureReportsZeroAndKeepsTheOldBlock) {
  void* block = reinterpret_cast<void*>(1);
  EXPECT_EQ(AllocMemory(~std::size_t{0} - 4096, &block), 0);
  EXPECT_EQ(block, nullptr);
  ASSERT_EQ(AllocMemory(16, &block), 1);
  void* const before = block;
  EXPECT_EQ(ReallocMemory(~std::size_t{0} - 4096, &block), 0);
  EXPECT_EQ(block, before);
  FreeMemory(&block);
}

TEST(Memory, ABlockTheHeapDoesNotKnowHasNoSize) {
  // A block of a private heap is unknown to the process heap, which answers
  // all ones for it.
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  void* block = HeapAlloc(heap, 0, 48);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(HeapSize(GetProcessHeap(), 0, block), static_cast<SIZE_T>(-1));
  EXPECT_EQ(GetMemorySize(block), 0u);
  HeapDestroy(heap);
}

TEST(Memory, ReallocatingNothingAllocates) {
  void* block = nullptr;
  ASSERT_EQ(ReallocMemory(8, &block), 1);
  EXPECT_NE(block, nullptr);
  FreeMemory(&block);
}

// Nothing reads the memory counter; what a caller sees of it is that
// lowering it compacts the heap and answers with compaction's result, from
// any count.
TEST(Memory, LoweringTheCounterAnswersWithTheCompaction) {
  EXPECT_EQ(CompactMemory(), 0);
  IncrementMemoryCounter();
  EXPECT_EQ(DecrementMemoryCounter(), 0);
  EXPECT_EQ(DecrementMemoryCounter(), 0) << "from 0 as well";
}

}  // namespace
