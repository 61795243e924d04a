/*
 * Checks the reader that serves bytes from a memory block, either the caller's or one it
 * allocated, through the same calls as the file reader. Reads and seeks work on a position clamped
 * between 0 and the block length. ReadAlloc lends a pointer into the block instead of copying. The
 * last test covers objects made by the New functions, which are released through the class's
 * virtual table.
 */
#include <gtest/gtest.h>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "qvx/streams.h"
#include "support/slot_zero_recorder.h"
#include "temp_file.h"

namespace {

using qvx::test::Bytes;
using qvx::test::Pattern;

struct InputMemFileTest : ::testing::Test {
  Bytes data = Pattern(10);
  CInputMemFile stream;
  void SetUp() override { ASSERT_EQ(stream.Attach(data.data(), 10), 0u); }
};

TEST_F(InputMemFileTest, AShortReadDeliversTheRestThenNothingIsLeft) {
  Bytes got(16, 0xEE);
  ASSERT_EQ(stream.Read(got.data(), 4), 0u);
  // Six of the 8 bytes asked for remain, so they are copied before the error is returned; the
  // guard at index 6 shows that nothing more was written.
  EXPECT_EQ(stream.Read(got.data(), 8), qvx::LibErrorEndOfFile);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 6), Bytes(data.begin() + 4, data.end()));
  EXPECT_EQ(got[6], 0xEE);
  EXPECT_EQ(stream.GetPosition(), 10u);
  EXPECT_EQ(stream.GetLength(), 10u);
  std::uint32_t count = 5;
  EXPECT_EQ(stream.ReadCounted(got.data(), 1, &count), qvx::LibErrorEndOfFile);
  EXPECT_EQ(count, 0u);
  // At the end of the block even a request for 0 bytes reports the end of file, so callers cannot
  // treat an empty read as always succeeding.
  EXPECT_EQ(stream.Read(got.data(), 0), qvx::LibErrorEndOfFile) << "nothing left at all";
}

TEST_F(InputMemFileTest, SeeksAreClampedToTheBlock) {
  EXPECT_EQ(stream.Seek(-3, qvx::kSeekFromStart), 0u);
  EXPECT_EQ(stream.Seek(30, qvx::kSeekFromStart), 10u);
  EXPECT_EQ(stream.Seek(-4, qvx::kSeekFromEnd), 6u);
  EXPECT_EQ(stream.Seek(2, qvx::kSeekFromCurrent), 8u);
  // This differs from CInputBufFile, where an unknown origin goes to the window start.
  EXPECT_EQ(stream.Seek(5, 3), 8u) << "other origins keep the position";
  std::uint8_t byte = 0;
  ASSERT_EQ(stream.ReadByte(&byte), 0u);
  EXPECT_EQ(byte, data[8]);
  EXPECT_EQ(stream.GetLength(), 10u);
}

TEST_F(InputMemFileTest, ReadAllocPointsIntoTheBlockOnlyForBytesThatAreThere) {
  stream.Seek(2, qvx::kSeekFromStart);
  // From position 2 only 8 bytes are left, so 9 is refused without moving; the request for 8 below
  // still succeeds.
  EXPECT_EQ(stream.ReadAlloc(9), nullptr);
  EXPECT_EQ(stream.ReadAlloc(0), nullptr);
  EXPECT_EQ(stream.ReadAlloc(8), data.data() + 2);
  EXPECT_EQ(stream.GetPosition(), 10u);
  stream.FreeAlloc(data.data() + 2);  // nothing to free: the block is the caller's
}

TEST(InputMemFile, AllocateGivesTheStreamABlockOfItsOwn) {
  CInputMemFile stream;
  ASSERT_EQ(stream.Allocate(64), 0u);
  EXPECT_EQ(stream.owned, 1u);
  EXPECT_EQ(stream.GetLength(), 64u);
  EXPECT_EQ(GetMemorySize(stream.block), 64u);
  // The block is filled directly, and reading starts from its first byte without another seek.
  stream.block[0] = 0x5A;
  std::uint8_t byte = 0;
  ASSERT_EQ(stream.ReadByte(&byte), 0u);
  EXPECT_EQ(byte, 0x5A);
  // There is no file behind this stream, so attaching a handle reports success without replacing
  // the block, and detaching has none to return.
  EXPECT_EQ(stream.AttachHandle(INVALID_HANDLE_VALUE), 0u);
  EXPECT_EQ(stream.DetachHandle(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(stream.GetFileNameA(), nullptr);
  EXPECT_EQ(stream.GetFileNameW(), nullptr);
}

TEST(InputMemFile, NewObjectsAreReleasedThroughTheirTable) {
  CInputMemFile* stream = NewInputMemFile();
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(stream->Allocate(16), 0u);
  CInputBufFile* buffered = NewInputBufFile();
  ASSERT_NE(buffered, nullptr);
  EXPECT_EQ(buffered->handle, INVALID_HANDLE_VALUE);
  for (CInputFile* object : {static_cast<CInputFile*>(stream), static_cast<CInputFile*>(buffered)}) {
    // The recorder has to be in place before the release to see the call. Afterwards the object
    // pointer is only compared, not followed.
    qvx::test::SlotZeroRecorder recorder(object);
    object->ReleaseObject();
    ASSERT_EQ(recorder.calls.size(), 1u) << "deleted through slot 0";
    EXPECT_EQ(recorder.calls[0].object, object);
    EXPECT_EQ(recorder.calls[0].flags, 1u) << "destroyed and freed";
  }
}

}  // namespace
