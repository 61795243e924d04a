/*
 * Exercises the handle-based file functions against real temporary files: measuring, seeking,
 * reading, writing, opening, creating, and reading blocks that carry their own length. Expected
 * bytes are taken from the Pattern contents the file was filled with. The calls on one handle
 * share its file pointer, so the order of seeks and reads within a test matters. Error paths are
 * checked beside the successful ones, with an invalid handle, a missing folder or a file that is
 * too short.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "qvx/errors.h"
#include "qvx/files.h"
#include "qvx/memory.h"
#include "temp_file.h"

namespace {

using qvx::test::Bytes;
using qvx::test::Pattern;
using qvx::test::ScopedHandle;
using qvx::test::TempFile;

TEST(FileHandles, ReadsReportShortAndFailedReads) {
  const Bytes contents = Pattern(10);
  TempFile file(contents);
  ScopedHandle handle(OpenExistingFileW(file.path().c_str(), 0));
  ASSERT_NE(handle.handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileLength(handle.handle), 10u);
  Bytes got(16);
  EXPECT_EQ(SeekFileFromStart(handle.handle, 4), 4u);
  EXPECT_EQ(GetFileLength(handle.handle), 10u);
  EXPECT_EQ(GetFilePosition(handle.handle), 4u) << "measuring keeps the file pointer";
  // From offset 4 of a 10-byte file only 6 bytes remain. The raw read returns that count, while
  // ReadFileBytes below turns a short count into an error code.
  EXPECT_EQ(ReadFileBytesRaw(handle.handle, got.data(), 16), 6);
  EXPECT_EQ(SeekFileFromEnd(handle.handle, -3), 7u);
  EXPECT_EQ(ReadFileBytes(handle.handle, got.data(), 4), qvx::LibErrorEndOfFile);
  // The failed read still consumed the 3 bytes from offset 7, so the pointer stands at 10 and
  // stepping back 8 gives 2.
  EXPECT_EQ(SeekFileFromCurrent(handle.handle, -8), 2u);
  EXPECT_EQ(ReadFileBytes(handle.handle, got.data(), 2), 0u);
  EXPECT_EQ(got[1], contents[3]);
  EXPECT_EQ(ReadFileBytesRaw(INVALID_HANDLE_VALUE, got.data(), 1), -1);
  EXPECT_EQ(ReadFileBytes(INVALID_HANDLE_VALUE, got.data(), 1), qvx::LibErrorRead);
  EXPECT_EQ(WriteFileBytes(handle.handle, got.data(), 1), qvx::LibErrorWrite) << "opened for reading";
}

TEST(FileHandles, MeasuringKeepsThePointerAtAnyPosition) {
  // A pointer may stand beyond the end; these lie about 2 and 4 GB and far
  // beyond, where a 32-bit signed offset cannot carry them back.
  TempFile file(Pattern(10));
  ScopedHandle handle(file.Open());
  // 0x7FFFFFFF is the largest 32-bit signed offset and 0x80000000 the first that would turn
  // negative. 0x100000005 needs its high half kept, since the low half alone would restore the
  // pointer to 5.
  for (std::int64_t at : {std::int64_t{10}, std::int64_t{0x7FFFFFFF}, std::int64_t{0x80000000},
                          std::int64_t{0xFFFFFFFF}, std::int64_t{0x100000005}, std::int64_t{0x10000000000}}) {
    LARGE_INTEGER position{};
    position.QuadPart = at;
    ASSERT_TRUE(SetFilePointerEx(handle.handle, position, nullptr, FILE_BEGIN)) << at;
    EXPECT_EQ(GetFileLength(handle.handle), 10u) << at;
    LARGE_INTEGER now{};
    ASSERT_TRUE(SetFilePointerEx(handle.handle, LARGE_INTEGER{}, &now, FILE_CURRENT));
    EXPECT_EQ(now.QuadPart, at);
  }
}

TEST(FileHandles, OpenModesChooseAccessAndSharing) {
  TempFile file(Pattern(4));
  struct Case {
    std::uint32_t mode;
    bool reads, writes, othersMayRead, othersMayWrite;
  };
  // Modes 0, 1 and 2 choose reading, writing or both. 0x10 and 0x20 shut other openers out and
  // 0x40 admits readers and writers. Mode 0x12 is expected to read but not write, unlike plain 2.
  const Case cases[] = {
      {0, true, false, true, false},    {1, false, true, false, false},   {2, true, true, true, false},
      {0x10, true, false, false, false}, {0x20, true, false, false, false}, {0x40, true, false, true, true},
      {0x12, true, false, false, false},
  };
  for (const Case& c : cases) {
    ScopedHandle handle(OpenExistingFileA(file.ansiPath().c_str(), c.mode));
    ASSERT_NE(handle.handle, INVALID_HANDLE_VALUE) << c.mode;
    std::uint8_t byte = 0;
    SeekFileFromStart(handle.handle, 0);
    EXPECT_EQ(ReadFileBytes(handle.handle, &byte, 1) == 0, c.reads) << c.mode;
    SeekFileFromStart(handle.handle, 0);
    EXPECT_EQ(WriteFileBytes(handle.handle, &byte, 1) == 0, c.writes) << c.mode;
    // Both probes share reading and writing themselves, so only the sharing granted by the handle
    // under test can refuse them, and the open reader does not block the writer.
    ScopedHandle reader(CreateFileW(file.path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(reader.handle != INVALID_HANDLE_VALUE, c.othersMayRead) << c.mode;
    ScopedHandle writer(CreateFileW(file.path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(writer.handle != INVALID_HANDLE_VALUE, c.othersMayWrite) << c.mode;
  }
  EXPECT_EQ(OpenExistingFileW(L"C:\\no such folder\\x.bin", 0), INVALID_HANDLE_VALUE);
}

TEST(FileHandles, CreateTruncatesAndExistenceTestsAcceptPatterns) {
  TempFile file(Pattern(40));
  {
    // Creating over the existing 40-byte file empties it. The scope ends the handle before the
    // contents are read back.
    ScopedHandle handle(CreateNewFileW(file.path().c_str()));
    ASSERT_NE(handle.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileLength(handle.handle), 0u);
    EXPECT_EQ(WriteFileBytes(handle.handle, "abc", 3), 0u);
  }
  EXPECT_EQ(file.Read(), (Bytes{'a', 'b', 'c'}));
  EXPECT_EQ(TestFileExistsW(file.path().c_str()), 1);
  std::string pattern = file.ansiPath();
  // Replacing the last character with a wildcard leaves a pattern that still matches the file.
  pattern.back() = '?';
  EXPECT_EQ(TestFileExistsA(pattern.c_str()), 1);
  EXPECT_EQ(TestFileExistsA("C:\\no such folder\\*"), 0);
  EXPECT_EQ(CreateNewFileA("C:\\no such folder\\x.bin"), INVALID_HANDLE_VALUE);
}

// Builds a file image: the low lengthBytes bytes of declared, least significant first, then actual
// bytes of payload. The two sizes may disagree on purpose. For example, 300 in 2 bytes is stored
// as 0x2C, 0x01.
Bytes SizedBlock(std::uint32_t declared, std::size_t lengthBytes, std::size_t actual) {
  Bytes bytes = Pattern(lengthBytes + actual);
  for (std::size_t i = 0; i < lengthBytes; ++i) bytes[i] = static_cast<std::uint8_t>(declared >> (8 * i));
  return bytes;
}

TEST(FileHandles, SizedBlocksAreReadWhenTheFileHoldsThem) {
  TempFile file(SizedBlock(5, 4, 5));
  {
    ScopedHandle handle(file.Open());
    void* block = nullptr;
    ASSERT_EQ(ReadSizedBlock32(handle.handle, &block), 0u);
    EXPECT_EQ(GetMemorySize(block), 5u);
    EXPECT_EQ(std::memcmp(block, Pattern(9).data() + 4, 5), 0);
    FreeMemory(&block);
  }
  file.Write(SizedBlock(3, 2, 3));
  ScopedHandle again(file.Open());
  char* text = nullptr;
  ASSERT_EQ(ReadSizedString16(again.handle, &text), 0u);
  EXPECT_EQ(std::memcmp(text, Pattern(5).data() + 2, 3), 0);
  EXPECT_EQ(text[3], '\0');
  // A char** does not convert to void**, so the pointer is passed through a copy. Only the copy is
  // cleared, and text must not be used afterwards.
  void* freeMe = text;
  FreeMemory(&freeMe);
}

TEST(FileHandles, SizedBlocksLongerThanTheFileAreRefusedBeforeAllocating) {
  struct Case {
    std::uint32_t declared;
    std::size_t lengthBytes, actual;
  };
  // The declared length has to be compared with the bytes after the prefix, not with the file
  // size: 9 is more than the 8 payload bytes but less than the 12 bytes of the whole file.
  const Case cases[] = {{0xFFFFFFF0u, 4, 8}, {9, 4, 8}, {300, 2, 10}, {5, 2, 0}};
  for (const Case& c : cases) {
    TempFile file(SizedBlock(c.declared, c.lengthBytes, c.actual));
    ScopedHandle handle(file.Open());
    // A non-null start value shows that the refusal itself clears the pointer.
    void* block = reinterpret_cast<void*>(1);
    const std::uint32_t code =
        c.lengthBytes == 4 ? ReadSizedBlock32(handle.handle, &block) : ReadSizedBlock16(handle.handle, &block);
    EXPECT_EQ(code, qvx::LibErrorEndOfFile) << c.declared;
    EXPECT_EQ(block, nullptr);
  }
  // Three bytes cannot even fill the 4-byte length, which reports the same error as a missing
  // payload.
  TempFile shortLength(Bytes{1, 0, 0});
  ScopedHandle handle(shortLength.Open());
  void* block = nullptr;
  EXPECT_EQ(ReadSizedBlock32(handle.handle, &block), qvx::LibErrorEndOfFile);
}

}  // namespace
