/*
 * Exercises a buffered reader over a window of a file: opening by name, attaching a handle,
 * reading, seeking and giving the handle back. Positions and lengths count from the window start,
 * while GetFilePosition on the handle shows where the file itself stands, usually ahead because of
 * the buffer. Comparing the two reveals whether a call was served from memory or went to the file.
 * The later tests cover ownership: the stream closes files it opened by name and leaves attached
 * handles to the caller.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "qvx/errors.h"
#include "qvx/files.h"
#include "qvx/streams.h"
#include "temp_file.h"

namespace {

using qvx::test::Bytes;
using qvx::test::Pattern;
using qvx::test::ScopedHandle;
using qvx::test::TempFile;

constexpr std::uint32_t kBuffer = qvx::kInputBufferSize;

// Copies n bytes starting at from; the caller must keep from + n within the vector, as nothing
// checks it.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t n) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// A window of 100 bytes at offset 50 of a 300-byte file.
struct WindowTest : ::testing::Test {
  Bytes contents = Pattern(300);
  TempFile file{contents};
  CInputBufFile stream;
  void SetUp() override { ASSERT_EQ(stream.OpenRangeW(file.path().c_str(), 50, 100), 0u); }
};

TEST_F(WindowTest, AReadPastTheWindowDeliversTheRestAndReportsEndOfFile) {
  // The one extra byte is a guard: 0xEE still there afterwards shows that the short read stopped
  // at the window end, although the file goes on to offset 300.
  Bytes got(101, 0xEE);
  EXPECT_EQ(stream.Read(got.data(), 101), qvx::LibErrorEndOfFile);
  EXPECT_EQ(Slice(got, 0, 100), Slice(contents, 50, 100));
  EXPECT_EQ(got[100], 0xEE) << "nothing beyond the window";
  EXPECT_EQ(stream.GetPosition(), 100u);
  EXPECT_EQ(stream.GetLength(), 100u);

  // The start value 7 shows that the count is set even when the call fails. From position 90 a
  // request for 20 bytes finds 10.
  std::uint32_t count = 7;
  ASSERT_EQ(stream.Seek(-10, qvx::kSeekFromEnd), 90u);
  EXPECT_EQ(stream.ReadCounted(got.data(), 20, &count), qvx::LibErrorEndOfFile);
  EXPECT_EQ(count, 10u);
  std::uint8_t byte = 0;
  EXPECT_EQ(stream.ReadByte(&byte), qvx::LibErrorEndOfFile);
}

TEST_F(WindowTest, SeeksAreClampedToTheWindow) {
  struct Case {
    std::int32_t offset;
    std::int32_t origin;
    std::uint32_t expected;
  };
  // Each case starts at position 99, so -60 from the current position gives 39. An unknown origin
  // ignores its offset: 7 with origin 9 lands on 0, not 7.
  const Case cases[] = {
      {-10, qvx::kSeekFromStart, 0},  {500, qvx::kSeekFromStart, 100}, {40, qvx::kSeekFromStart, 40},
      {10, qvx::kSeekFromEnd, 100},   {-150, qvx::kSeekFromEnd, 0},    {-1, qvx::kSeekFromEnd, 99},
      {-60, qvx::kSeekFromCurrent, 39}, {7, 9, 0},  // any other origin: the window start
  };
  for (const Case& c : cases) {
    stream.Seek(99, qvx::kSeekFromStart);
    stream.Seek(0, qvx::kSeekFromCurrent);
    const std::uint32_t result = stream.Seek(c.offset, c.origin);
    EXPECT_EQ(result, c.expected) << c.offset << " from " << c.origin;
    EXPECT_EQ(stream.GetPosition(), c.expected);
    std::uint8_t byte = 0;
    // Reading a byte proves that the file really moved and not just the reported number. Window
    // position 39, for instance, must yield byte 89 of the file. At position 100 there is nothing
    // left to read.
    if (c.expected < 100) {
      ASSERT_EQ(stream.ReadByte(&byte), 0u);
      EXPECT_EQ(byte, contents[50 + c.expected]);
    } else {
      EXPECT_EQ(stream.ReadByte(&byte), qvx::LibErrorEndOfFile);
    }
  }
}

struct LargeFileTest : ::testing::Test {
  Bytes contents = Pattern(100000);
  TempFile file{contents};
  ScopedHandle handle{file.Open()};
  CInputBufFile stream;
  void SetUp() override { ASSERT_EQ(stream.AttachHandle(handle.handle), 0u); }
};

TEST_F(LargeFileTest, ALargeReadGoesStraightToTheCallerInWholeBuffersAndRefillsOnceForTheRest) {
  Bytes got(40000);
  ASSERT_EQ(stream.Read(got.data(), 40000), 0u);
  EXPECT_EQ(got, Slice(contents, 0, 40000));
  // Two whole buffers of 16384 bytes go directly to the caller, 32768 in all. The remaining 7232
  // come from a refill of 16384, which leaves 9152 buffered and the file at 49152.
  EXPECT_EQ(stream.bufferedCount, 9152u);
  EXPECT_EQ(GetFilePosition(handle.handle), 3 * kBuffer) << "two direct reads and one refill";
  EXPECT_EQ(stream.GetPosition(), 40000u);

  ASSERT_EQ(stream.Read(got.data(), 9152), 0u);
  EXPECT_EQ(Slice(got, 0, 9152), Slice(contents, 40000, 9152));
  EXPECT_EQ(GetFilePosition(handle.handle), 3 * kBuffer) << "served from the buffer";
}

TEST_F(LargeFileTest, ShortSeeksStayInsideTheBytesAlreadyBuffered) {
  std::uint8_t got[3];
  ASSERT_EQ(stream.Read(got, 3), 0u);
  ASSERT_EQ(GetFilePosition(handle.handle), kBuffer);

  EXPECT_EQ(stream.Seek(-3, qvx::kSeekFromCurrent), 0u);
  // Three bytes were taken, so stepping back 3 restores the full count. The skipped bytes are
  // still in the buffer and need no new read.
  EXPECT_EQ(stream.bufferedCount, kBuffer) << "moved back inside the buffer";
  EXPECT_EQ(stream.Seek(1000, qvx::kSeekFromCurrent), 1000u);
  EXPECT_EQ(GetFilePosition(handle.handle), kBuffer) << "no system call for either move";
  std::uint8_t byte = 0;
  ASSERT_EQ(stream.ReadByte(&byte), 0u);
  EXPECT_EQ(byte, contents[1000]);

  // Only the bytes taken from the buffer can be stepped back over.
  ASSERT_EQ(stream.Seek(0, qvx::kSeekFromStart), 0u);
  ASSERT_EQ(stream.Read(got, 3), 0u);
  // Only 3 bytes were taken since the refill, so a step of -5 is more than the buffer can give
  // back, even though the clamped target 0 is where the buffer starts.
  EXPECT_EQ(stream.Seek(-5, qvx::kSeekFromCurrent), 0u) << "clamped to the window start";
  EXPECT_EQ(stream.bufferedCount, 0u) << "went through the file";
  EXPECT_EQ(GetFilePosition(handle.handle), 0u);

  // A forward move beyond the buffered bytes goes through the file.
  ASSERT_EQ(stream.Read(got, 3), 0u);
  // After 3 bytes the buffer holds kBuffer - 3, fewer than the move asks for. The file must go to
  // 3 + kBuffer, not to kBuffer past its own read-ahead position.
  EXPECT_EQ(stream.Seek(kBuffer, qvx::kSeekFromCurrent), kBuffer + 3);
  EXPECT_EQ(GetFilePosition(handle.handle), kBuffer + 3);
  ASSERT_EQ(stream.ReadByte(&byte), 0u);
  EXPECT_EQ(byte, contents[kBuffer + 3]);
}

TEST_F(LargeFileTest, DetachGivesTheHandleBackAtTheNextUnreadByte) {
  std::uint8_t got[10];
  ASSERT_EQ(stream.Read(got, 10), 0u);
  // The read of 10 bytes left the file at kBuffer because of the refill. Detaching moves it back
  // over the unread bytes, so the caller can go on reading from offset 10. The stream then holds
  // no handle, and a second call returns the invalid one.
  EXPECT_EQ(stream.DetachHandle(), handle.handle);
  EXPECT_EQ(GetFilePosition(handle.handle), 10u);
  EXPECT_EQ(stream.handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(stream.DetachHandle(), INVALID_HANDLE_VALUE);
}

TEST_F(LargeFileTest, ReadAllocRefusesMoreThanTheStreamHolds) {
  ASSERT_EQ(stream.Seek(-100, qvx::kSeekFromEnd), 99900u);
  EXPECT_EQ(stream.ReadAlloc(0), nullptr);
  // The size is compared with the 100 bytes left before anything is read, so the refused calls
  // leave the position unchanged.
  EXPECT_EQ(stream.ReadAlloc(0x7FFFFFF0), nullptr);
  EXPECT_EQ(stream.GetPosition(), 99900u);
  auto* block = static_cast<std::uint8_t*>(stream.ReadAlloc(100));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Bytes(block, block + 100), Slice(contents, 99900, 100));
  // The block was handed out by the stream and goes back through its own FreeAlloc.
  stream.FreeAlloc(block);
}

TEST(InputBufFile, AttachingAtAFilePositionStartsTheWindowThere) {
  const Bytes contents = Pattern(64);
  TempFile file(contents);
  ScopedHandle handle(file.Open());
  SeekFileFromStart(handle.handle, 20);
  CInputBufFile stream;
  ASSERT_EQ(stream.Attach(handle.handle), 0u);
  std::uint8_t byte = 0;
  ASSERT_EQ(stream.ReadByte(&byte), 0u);
  EXPECT_EQ(byte, contents[20]);
  EXPECT_EQ(stream.GetPosition(), 1u);
  // Seeking to the start returns to file offset 20, where the handle stood when it was attached,
  // and not to the start of the file.
  EXPECT_EQ(stream.Seek(0, qvx::kSeekFromStart), 0u);
  ASSERT_EQ(stream.ReadByte(&byte), 0u);
  EXPECT_EQ(byte, contents[20]);
}

TEST(InputBufFile, AStreamWithoutItsBufferRefusesToRead) {
  CInputBufFile stream;
  std::uint8_t got[4];
  EXPECT_EQ(stream.Read(got, 4), qvx::LibErrorCompression);
  // Attaching an invalid handle reports success but creates no buffer, so a 0 from this call does
  // not mean that the stream can be read.
  EXPECT_EQ(stream.AttachHandle(INVALID_HANDLE_VALUE), 0u);
  EXPECT_EQ(stream.buffer, nullptr);
}

TEST(InputBufFile, OpeningAMissingFileLeavesTheStreamEmpty) {
  TempFile earlier(Pattern(10)), other(Pattern(10));
  ScopedHandle attached(other.Open());
  // The failed open must drop whatever the stream held before, whether it was opened by name or
  // attached, and through both the wide and the ANSI call.
  const struct {
    const char* what;
    bool byName;  // the earlier file was opened by name, else attached
    bool wide;
  } cases[] = {{"opened, then wide", true, true}, {"opened, then ANSI", true, false}, {"attached", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CInputBufFile stream;
    ASSERT_EQ(c.byName ? stream.OpenA(earlier.ansiPath().c_str()) : stream.AttachHandle(attached.handle), 0u);
    const std::uint32_t code = c.wide ? stream.OpenW(L"C:\\no such folder\\nothing.bin")
                                      : stream.OpenRangeA("C:\\no such folder\\nothing.bin", 0, 4);
    EXPECT_EQ(code, qvx::LibErrorOpen);
    EXPECT_EQ(stream.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(stream.GetFileNameA(), nullptr);
    EXPECT_EQ(stream.GetFileNameW(), nullptr);
    EXPECT_TRUE(earlier.IsClosedByOthers()) << "the stream's own file is closed";
  }
  // The attached case reuses this handle after the failed open. Asking for its position works as a
  // probe, since a closed handle would give INVALID_SET_FILE_POINTER.
  EXPECT_NE(GetFilePosition(attached.handle), INVALID_SET_FILE_POINTER) << "an attached file stays open";
}

TEST(InputBufFile, AFileOpenedByNameIsClosedByTheStreamAndAnAttachedOneIsNot) {
  TempFile file(Pattern(10));
  {
    CInputBufFile stream;
    ASSERT_EQ(stream.OpenA(file.ansiPath().c_str()), 0u);
    EXPECT_FALSE(file.IsClosedByOthers());
  }
  EXPECT_TRUE(file.IsClosedByOthers());

  // A plain handle is used because its lifetime is under test; it has to outlast two streams and
  // is closed by hand at the end.
  HANDLE handle = file.Open();
  {
    CInputBufFile stream;
    ASSERT_EQ(stream.AttachHandle(handle), 0u);
  }
  EXPECT_NE(GetFilePosition(handle), INVALID_SET_FILE_POINTER) << "still open";
  {
    // A file opened by name and then replaced by an attached one: the
    // stream closes its own and leaves the caller's.
    CInputBufFile stream;
    TempFile own(Pattern(4));
    ASSERT_EQ(stream.OpenW(own.path().c_str()), 0u);
    // Replacing the file closes the one opened by name at once, not when the stream is destroyed,
    // and forgets its name as well.
    ASSERT_EQ(stream.AttachRange(handle, 2, 4), 0u);
    EXPECT_TRUE(own.IsClosedByOthers());
    EXPECT_EQ(stream.GetFileNameW(), nullptr);
  }
  EXPECT_NE(GetFilePosition(handle), INVALID_SET_FILE_POINTER) << "still open";
  CloseHandle(handle);
}

TEST(InputBufFile, TheAnsiNameOfAWideOpenedFileCarriesTheWideNameBehindIt) {
  TempFile file(Pattern(10));
  CInputBufFile stream;
  ASSERT_EQ(stream.OpenW(file.path().c_str()), 0u);
  EXPECT_STREQ(stream.GetFileNameW(), file.path().c_str());
  const char* ansi = stream.GetFileNameA();
  ASSERT_NE(ansi, nullptr);
  EXPECT_EQ(std::string(ansi), file.ansiPath());
  // The wide name follows the terminator of the ANSI one in the same memory. That address may be
  // odd, so its bytes are copied out and not read through a wchar_t pointer.
  std::wstring behind(file.path().size(), L'\0');
  std::memcpy(behind.data(), ansi + std::strlen(ansi) + 1, behind.size() * sizeof(wchar_t));
  EXPECT_EQ(behind, file.path());
  // The same address must come back on a second call, so a caller can keep the pointer while the
  // stream keeps the file.
  EXPECT_EQ(stream.GetFileNameA(), ansi) << "made once and kept";

  CInputBufFile byAnsi;
  ASSERT_EQ(byAnsi.OpenA(file.ansiPath().c_str()), 0u);
  EXPECT_STREQ(byAnsi.GetFileNameW(), file.path().c_str());
  EXPECT_EQ(std::string(byAnsi.GetFileNameA()), file.ansiPath());
}

}  // namespace
