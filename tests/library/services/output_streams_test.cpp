/*
 * Checks the writers that collect bytes in memory or send them to a file through a buffer. The
 * memory writer grows a block of its own or fills a fixed one, and hands it over on Detach. The
 * file writer buffers while it appends at the end; a seek into the middle first writes the buffer
 * out and then lets writes go directly to the file. The tests compare the logical length with the
 * size on disk to see where bytes are, and follow failed writes and the ownership of files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "qvx/errors.h"
#include "qvx/files.h"
#include "qvx/memory.h"
#include "qvx/streams.h"
#include "temp_file.h"

namespace {

using qvx::test::Bytes;
using qvx::test::Pattern;
using qvx::test::ScopedHandle;
using qvx::test::TempFile;

// Copies only the written length; the block may have spare capacity behind it.
Bytes Contents(const COutputMemFile& stream) { return Bytes(stream.block, stream.block + stream.length); }

TEST(COutputMemFile, GrowsInStepsAndDetachTrimsTheBlockToTheLength) {
  COutputMemFile stream;
  const Bytes data = Pattern(600);
  ASSERT_EQ(stream.Write(data.data(), 600), 0u);
  EXPECT_EQ(GetMemorySize(stream.block), 1024u);
  EXPECT_EQ(stream.GetLength(), 600u);
  EXPECT_EQ(stream.GetPosition(), 600u);
  // Detach trims the 1024-byte block to the 600 bytes written and passes it to the caller, who
  // must free it. The stream is left empty, so it cannot free the block as well.
  void* block = stream.Detach();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetMemorySize(block), 600u);
  EXPECT_EQ(std::memcmp(block, data.data(), 600), 0);
  EXPECT_EQ(stream.block, nullptr);
  EXPECT_EQ(stream.GetLength(), 0u);
  EXPECT_EQ(stream.capacity, 0u);
  FreeMemory(&block);
}

TEST(COutputMemFile, AFixedBufferRefusesAWriteThatDoesNotFitAndWritesNothingOfIt) {
  std::uint8_t buffer[10];
  std::memset(buffer, 0xEE, sizeof(buffer));
  COutputMemFile stream;
  // The stream is told of 8 of the 10 bytes, and the last two serve as guards against writing too
  // far.
  ASSERT_EQ(stream.AttachBuffer(buffer, 8), 0u);
  const Bytes data = Pattern(8);
  ASSERT_EQ(stream.Write(data.data(), 5), 0u);
  // 5 + 4 would need 9 bytes. The write is refused as a whole, so the length stays 5 and the 3
  // bytes written next still fit exactly.
  EXPECT_EQ(stream.Write(data.data(), 4), qvx::LibErrorStreamFull);
  EXPECT_EQ(buffer[5], 0xEE);
  EXPECT_EQ(stream.GetLength(), 5u);
  ASSERT_EQ(stream.Write(data.data(), 3), 0u);
  EXPECT_EQ(buffer[8], 0xEE);
  EXPECT_EQ(stream.Detach(), buffer) << "the caller's buffer comes back as it was";
}

TEST(COutputMemFile, SeeksStayWithinWhatWasWrittenAndOverwritesKeepTheLength) {
  COutputMemFile stream;
  ASSERT_EQ(stream.Allocate(4), 0u);
  const Bytes data = Pattern(10);
  ASSERT_EQ(stream.Write(data.data(), 10), 0u);
  // Ten bytes need three steps of 4, hence 12.
  EXPECT_EQ(stream.capacity, 12u) << "the allocated size is the growth step";
  EXPECT_EQ(stream.Seek(2, qvx::kSeekFromStart), 2u);
  const std::uint8_t patch[3] = {1, 2, 3};
  ASSERT_EQ(stream.Write(patch, 3), 0u);
  EXPECT_EQ(stream.GetPosition(), 5u);
  EXPECT_EQ(stream.GetLength(), 10u);
  // The patch covers indexes 2 to 4, so index 3 holds its second byte.
  EXPECT_EQ(stream.block[3], 2);
  EXPECT_EQ(stream.Seek(5, qvx::kSeekFromEnd), 10u);
  EXPECT_EQ(stream.Seek(-20, qvx::kSeekFromCurrent), 0u);
  EXPECT_EQ(stream.Seek(4, 7), 0u) << "other origins keep the position";
  EXPECT_EQ(stream.Flush(), 0u);
  EXPECT_EQ(stream.GetFileNameA(), nullptr);
}

TEST(COutputMemFile, AllocateOfNothingKeepsAStepThatCanGrow) {
  COutputMemFile stream;
  // A growth step of 0 could never reach the 3 bytes needed, so the stream must not take the size
  // as its step here.
  ASSERT_EQ(stream.Allocate(0), 0u);
  const Bytes data = Pattern(3);
  ASSERT_EQ(stream.Write(data.data(), 3), 0u);
  EXPECT_EQ(Contents(stream), data);
}

TEST(COutputFile, TypedWritesInBothByteOrders) {
  COutputMemFile stream;
  const std::uint32_t u32 = 0x01020304;
  const std::uint16_t u16 = 0x0506;
  stream.WriteUInt32(&u32);
  stream.WriteUInt32BE(&u32);
  stream.WriteUInt16(&u16);
  stream.WriteUInt16BE(&u16);
  // The plain writes put the least significant byte first and the BE ones the most significant, so
  // 0x0506 appears as 6, 5 and then as 5, 6.
  EXPECT_EQ(Contents(stream), (Bytes{4, 3, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6}));
}

// The stream is declared after the file and is therefore destroyed first, while the temporary file
// still exists. OnDisk asks the handle, so bytes still in the buffer are not counted.
struct OutputBufFileTest : ::testing::Test {
  TempFile file;
  COutputBufFile stream;
  std::uint32_t OnDisk() { return GetFileLength(stream.handle); }
};

TEST_F(OutputBufFileTest, SeeksSwitchBufferingOffInTheMiddleAndOnAtTheEnd) {
  ASSERT_EQ(stream.CreateW(file.path().c_str(), 4096), 0u);
  const Bytes head = Pattern(100);
  ASSERT_EQ(stream.Write(head.data(), 100), 0u);
  EXPECT_EQ(OnDisk(), 0u) << "collected while appending";
  EXPECT_EQ(stream.GetLength(), 100u);
  EXPECT_EQ(stream.GetPosition(), 100u);

  // The buffer holds bytes meant for the end of the file. They must be written before the pointer
  // moves, or they would land on top of the start.
  EXPECT_EQ(stream.Seek(0, qvx::kSeekFromStart), 0u);
  EXPECT_EQ(OnDisk(), 100u) << "flushed before leaving the end";
  EXPECT_EQ(stream.buffering, 0u);
  const std::uint8_t patch[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  ASSERT_EQ(stream.Write(patch, 10), 0u);
  EXPECT_EQ(stream.bufferedCount, 0u);
  EXPECT_EQ(GetFilePosition(stream.handle), 10u) << "written straight to the file";

  EXPECT_EQ(stream.Seek(0, qvx::kSeekFromEnd), 100u);
  EXPECT_EQ(stream.buffering, 1u);
  ASSERT_EQ(stream.Write(patch, 5), 0u);
  EXPECT_EQ(stream.bufferedCount, 5u);
  EXPECT_EQ(OnDisk(), 100u);
  // The length adds the 5 buffered bytes to the 100 on disk.
  EXPECT_EQ(stream.GetLength(), 105u);
  EXPECT_EQ(stream.Seek(-10, qvx::kSeekFromCurrent), 95u);
  EXPECT_EQ(OnDisk(), 105u);

  // Running the destructor writes out and closes the file so that it can be read back. A new
  // object is built in the same place because the fixture will destroy the member again.
  stream.~COutputBufFile();
  new (&stream) COutputBufFile;
  Bytes expected = head;
  std::memset(expected.data(), 9, 10);
  for (int i = 0; i < 5; ++i) expected.push_back(patch[i]);
  EXPECT_EQ(file.Read(), expected);
}

TEST_F(OutputBufFileTest, LargeWritesGoOutInWholeBuffersAndTheTailStaysBuffered) {
  ScopedHandle handle(file.Open(GENERIC_READ | GENERIC_WRITE));
  ASSERT_EQ(stream.AttachHandle(handle.handle, 16), 0u);
  const Bytes data = Pattern(43);
  ASSERT_EQ(stream.Write(data.data(), 3), 0u);
  ASSERT_EQ(stream.Write(data.data() + 3, 40), 0u);
  // The first 3 bytes and 13 of the next 40 fill one buffer of 16. Of the remaining 27 another 16
  // go out, which makes 32 on disk and 11 buffered.
  EXPECT_EQ(OnDisk(), 32u);
  EXPECT_EQ(stream.bufferedCount, 11u);
  // The stream is a fixture member and outlives the local handle, so the tail is flushed here
  // while the handle is still there. A second flush with nothing buffered succeeds.
  ASSERT_EQ(stream.Flush(), 0u);
  EXPECT_EQ(file.Read(), data);
  EXPECT_EQ(stream.Flush(), 0u);
}

TEST_F(OutputBufFileTest, ABufferOfNoBytesWritesStraightThrough) {
  ScopedHandle handle(file.Open(GENERIC_READ | GENERIC_WRITE));
  ASSERT_EQ(stream.AttachHandle(handle.handle, 0), 0u);
  const Bytes data = Pattern(20);
  ASSERT_EQ(stream.Write(data.data(), 20), 0u);
  EXPECT_EQ(OnDisk(), 20u);
  EXPECT_EQ(stream.Seek(0, qvx::kSeekFromEnd), 20u);
  EXPECT_EQ(stream.buffering, 0u) << "no buffer to switch on";
}

TEST_F(OutputBufFileTest, WriteErrorsAreReported) {
  ScopedHandle readOnly(file.Open(GENERIC_READ));
  ASSERT_EQ(stream.AttachHandle(readOnly.handle, 8), 0u);
  const Bytes data = Pattern(20);
  // Four bytes fit into the buffer of 8, so this write succeeds although the file cannot take
  // them. The error appears only at the flush, which is why a caller has to check that result too.
  EXPECT_EQ(stream.Write(data.data(), 4), 0u);
  EXPECT_EQ(stream.Flush(), qvx::LibErrorWrite);
  EXPECT_EQ(stream.Write(data.data(), 20), qvx::LibErrorWrite);
}

TEST_F(OutputBufFileTest, ASeekWhoseFlushFailsReportsItAndKeepsTheBytesForTheEnd) {
  file.Write(Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
  ScopedHandle readOnly(file.Open(GENERIC_READ));
  ScopedHandle writable(file.Open(GENERIC_WRITE));
  // Both handles are placed at the end. The stream appends where its handle stands, so the
  // writable one must already be at 10 when it is swapped in.
  ASSERT_EQ(SeekFileFromEnd(writable.handle, 0), 10u);
  ASSERT_EQ(SeekFileFromEnd(readOnly.handle, 0), 10u);
  ASSERT_EQ(stream.AttachHandle(readOnly.handle, 64), 0u);
  const std::uint8_t tail[3] = {'A', 'B', 'C'};
  ASSERT_EQ(stream.Write(tail, 3), 0u);

  // The failed seek must leave everything as it was: still buffering, 3 bytes held, position 10 +
  // 3. Moving anyway would later write those bytes in the wrong place.
  EXPECT_EQ(stream.Seek(0, qvx::kSeekFromStart), qvx::kSeekFailed) << "the buffered bytes cannot be written";
  EXPECT_EQ(stream.buffering, 1u);
  EXPECT_EQ(stream.bufferedCount, 3u);
  EXPECT_EQ(stream.GetPosition(), 13u) << "still appending";

  // Once the file takes writes, the same seek puts the bytes at the end
  // and only then moves into the middle.
  stream.handle = writable.handle;
  EXPECT_EQ(stream.Seek(0, qvx::kSeekFromStart), 0u);
  const std::uint8_t head = 'X';
  ASSERT_EQ(stream.Write(&head, 1), 0u);
  // The flush put A, B and C at offsets 10 to 12, and the X written after the seek replaced only
  // the first byte.
  EXPECT_EQ(file.Read(), (Bytes{'X', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C'}));
}

TEST(COutputBufFile, CreatingInAMissingFolderFailsAndGivesUpTheEarlierFile) {
  TempFile earlier;
  COutputBufFile stream;
  ASSERT_EQ(stream.CreateW(earlier.path().c_str(), 4096), 0u);
  const Bytes data = Pattern(5);
  ASSERT_EQ(stream.Write(data.data(), 5), 0u);
  // The earlier file is written out and closed although the new one cannot be created, so the
  // stream ends with neither file nor name.
  EXPECT_EQ(stream.CreateA("C:\\no such folder\\out.bin", 4096), qvx::LibErrorCreate);
  EXPECT_EQ(stream.handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(stream.GetFileNameW(), nullptr);
  EXPECT_EQ(stream.GetFileNameA(), nullptr);
  EXPECT_TRUE(earlier.IsClosedByOthers());
  EXPECT_EQ(earlier.Read(), data) << "its buffered bytes were written out";
  // Failing again from the already empty stream gives the same result through the wide call.
  EXPECT_EQ(stream.CreateW(L"C:\\no such folder\\out.bin", 4096), qvx::LibErrorCreate);
  EXPECT_EQ(stream.handle, INVALID_HANDLE_VALUE);
}

TEST(COutputBufFile, AFileCreatedByNameIsWrittenOutAndClosedByTheStream) {
  TempFile file;
  const Bytes data = Pattern(50);
  {
    COutputBufFile stream;
    ASSERT_EQ(stream.CreateA(file.ansiPath().c_str(), 4096), 0u);
    // Fifty bytes stay far below the buffer of 4096, so it is the destructor at the end of this
    // scope that writes them and closes the file.
    ASSERT_EQ(stream.Write(data.data(), 50), 0u);
    EXPECT_EQ(std::string(stream.GetFileNameA()), file.ansiPath());
    EXPECT_STREQ(stream.GetFileNameW(), file.path().c_str());
  }
  EXPECT_TRUE(file.IsClosedByOthers());
  EXPECT_EQ(file.Read(), data);
}

}  // namespace
