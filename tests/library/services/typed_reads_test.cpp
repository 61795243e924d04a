// Typed reads are shared by every input stream: each runs over a memory
// stream and over a buffered file stream.
#include <gtest/gtest.h>

#include <memory>

#include "qvx/errors.h"
#include "qvx/streams.h"
#include "temp_file.h"

namespace {

using qvx::test::Bytes;
using qvx::test::TempFile;

// Lets one test body run over either kind of stream. The returned stream belongs to the source and
// must not outlive it.
struct Source {
  virtual ~Source() = default;
  virtual CInputFile* Over(const Bytes& bytes) = 0;
};

struct MemorySource : Source {
  // Tests pass temporaries that die at the end of the statement, so the bytes are copied here and
  // the stream is attached to the copy.
  Bytes data;
  CInputMemFile stream;
  CInputFile* Over(const Bytes& bytes) override {
    data = bytes;
    stream.Attach(data.data(), static_cast<std::uint32_t>(data.size()));
    return &stream;
  }
};

struct FileSource : Source {
  // Members are destroyed in reverse order, so the stream goes before the file under it is
  // deleted.
  std::unique_ptr<TempFile> file;
  CInputBufFile stream;
  CInputFile* Over(const Bytes& bytes) override {
    file = std::make_unique<TempFile>(bytes);
    EXPECT_EQ(stream.OpenW(file->path().c_str()), 0u);
    return &stream;
  }
};

// The parameter is true for the file stream and false for the memory stream; each test gets a
// fresh source.
struct TypedReads : ::testing::TestWithParam<bool> {
  std::unique_ptr<Source> source =
      GetParam() ? std::unique_ptr<Source>(new FileSource) : std::unique_ptr<Source>(new MemorySource);
};

TEST_P(TypedReads, ByteOrders) {
  // The same four bytes come twice, to be read once in each byte order; then come -2 and 0x0102,
  // both big-endian.
  CInputFile* in = source->Over({0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFE, 0x01, 0x02});
  std::uint32_t u32 = 0;
  ASSERT_EQ(in->ReadUInt32BE(&u32), 0u);
  EXPECT_EQ(u32, 0x01020304u);
  ASSERT_EQ(in->ReadUInt32(&u32), 0u);
  EXPECT_EQ(u32, 0x04030201u);
  std::int32_t i32 = 0;
  ASSERT_EQ(in->ReadInt32BE(&i32), 0u);
  EXPECT_EQ(i32, -2);
  std::uint16_t u16 = 0;
  ASSERT_EQ(in->ReadUInt16BE(&u16), 0u);
  EXPECT_EQ(u16, 0x0102u);
  // Steps back over the two bytes just read, to read them again in the other order.
  in->Seek(-2, qvx::kSeekFromCurrent);
  ASSERT_EQ(in->ReadUInt16(&u16), 0u);
  EXPECT_EQ(u16, 0x0201u);
  in->Seek(8, qvx::kSeekFromStart);
  ASSERT_EQ(in->ReadInt32(&i32), 0u);
  EXPECT_EQ(i32, static_cast<std::int32_t>(0xFEFFFFFF));
}

TEST_P(TypedReads, AValueThatDoesNotArriveWholeIsNotStored) {
  CInputFile* in = source->Over({0x11, 0x22, 0x33});
  // The odd starting value acts as a marker: three bytes cannot fill four, so it must still be
  // there afterwards.
  std::uint32_t u32 = 0xCAFEF00D;
  EXPECT_EQ(in->ReadUInt32(&u32), qvx::LibErrorEndOfFile);
  EXPECT_EQ(u32, 0xCAFEF00Du);
  in->Seek(0, qvx::kSeekFromStart);
  EXPECT_EQ(in->ReadUInt32BE(&u32), qvx::LibErrorEndOfFile);
  EXPECT_EQ(u32, 0xCAFEF00Du);
  // One byte is left from here, half of what a 16-bit value needs.
  in->Seek(2, qvx::kSeekFromStart);
  std::uint16_t u16 = 0xBEEF;
  EXPECT_EQ(in->ReadUInt16BE(&u16), qvx::LibErrorEndOfFile);
  EXPECT_EQ(u16, 0xBEEFu);
}

TEST_P(TypedReads, ArraysAreSwappedOnlyWhenTheyArrivedWhole) {
  CInputFile* in = source->Over({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09});
  std::uint16_t u16[4] = {};
  ASSERT_EQ(in->ReadUInt16ArrayBE(u16, 2), 0u);
  EXPECT_EQ(u16[0], 0x0102u);
  EXPECT_EQ(u16[1], 0x0304u);
  std::uint32_t u32[2] = {};
  in->Seek(0, qvx::kSeekFromStart);
  ASSERT_EQ(in->ReadUInt32ArrayBE(u32, 2), 0u);
  EXPECT_EQ(u32[0], 0x01020304u);
  EXPECT_EQ(u32[1], 0x05060708u);
  std::int32_t i32[2] = {};
  in->Seek(0, qvx::kSeekFromStart);
  ASSERT_EQ(in->ReadInt32Array(i32, 2), 0u);
  EXPECT_EQ(i32[1], 0x08070605);

  // Five of the eight bytes arrive: they stay as read, unswapped.
  in->Seek(4, qvx::kSeekFromStart);
  // The bytes 05 06 07 08 09 remain. Unswapped, the first pair reads as 0x0605 on a little-endian
  // machine; swapped, it would be 0x0506. The lone 09 is consumed too, so the position ends at 9.
  std::uint16_t partial[4] = {};
  EXPECT_EQ(in->ReadUInt16ArrayBE(partial, 4), qvx::LibErrorEndOfFile);
  EXPECT_EQ(partial[0], 0x0605u);
  EXPECT_EQ(partial[1], 0x0807u);
  EXPECT_EQ(in->GetPosition(), 9u);
  in->Seek(4, qvx::kSeekFromStart);
  // The first element did arrive whole, yet it stays unswapped, because the swap depends on the
  // entire array.
  std::int32_t partial32[2] = {};
  EXPECT_EQ(in->ReadInt32ArrayBE(partial32, 2), qvx::LibErrorEndOfFile);
  EXPECT_EQ(partial32[0], 0x08070605);
}

INSTANTIATE_TEST_SUITE_P(Streams, TypedReads, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BufferedFile" : "Memory"; });

}  // namespace
