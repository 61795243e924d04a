/*
 * Checks zlib compression and decompression between memory streams, plain memory and file handles.
 * Expected bytes come from calling zlib directly through ZlibCompress, so the library is measured
 * against zlib's own output and not only against itself. The Compress and Decompress helpers wrap
 * a call on memory streams and return its code with whatever was written, while InflateFrom also
 * records where the input stopped. The remaining tests cover damaged input, limited destinations,
 * error codes from the streams below, and handles that start partway into a file.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "qvx/compressed_streams.h"
#include "qvx/errors.h"
#include "qvx/files.h"
#include "qvx/streams.h"
#include "temp_file.h"

namespace {

using qvx::test::Bytes;
using qvx::test::Pattern;
using qvx::test::ScopedHandle;
using qvx::test::TempFile;

// Compressible data with some noise: words from a small vocabulary.
Bytes Text(std::size_t n) {
  static const char* const kWords[] = {"stream ", "window ", "buffer ", "frame ", "sprite ", "zlib "};
  const Bytes noise = Pattern(n);
  Bytes text;
  // The loop adds whole words, so the text can overshoot n and is cut back afterwards. For n = 0
  // the body is skipped, and with it the modulo by zero.
  for (std::size_t i = 0; text.size() < n; ++i) {
    const char* word = kWords[noise[i % n] % 6];
    text.insert(text.end(), word, word + std::strlen(word));
    if (noise[i % n] < 8) text.push_back(noise[(i * 7) % n]);
  }
  text.resize(n);
  return text;
}

Bytes ZlibCompress(const Bytes& data, int level) {
  // compressBound gives room for the worst case; compress2 then replaces size with the length it
  // really wrote.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level), Z_OK);
  out.resize(size);
  return out;
}

struct Result {
  std::uint32_t code;
  Bytes bytes;
};

Result Compress(const Bytes& data, std::int32_t level, std::uint32_t n = qvx::kWholeStream) {
  CInputMemFile in;
  in.Attach(data.data(), static_cast<std::uint32_t>(data.size()));
  COutputMemFile out;
  const std::uint32_t code = CompressStream(&out, &in, n, level);
  // The bytes are copied while the output stream still exists, and on failure too, so a failed
  // result can hold partial output.
  return {code, Bytes(out.block, out.block + out.length)};
}

Result Decompress(const Bytes& data, std::uint32_t n = qvx::kWholeStream) {
  CInputMemFile in;
  in.Attach(data.data(), static_cast<std::uint32_t>(data.size()));
  COutputMemFile out;
  const std::uint32_t code = DecompressStream(&out, &in, n);
  return {code, Bytes(out.block, out.block + out.length)};
}

TEST(CompressedStreams, RoundTripAtEveryLevelWritesWhatZlibWrites) {
  const Bytes data = Text(200000);
  // Pairs of the level passed to the library and the zlib level whose output it must equal. Level
  // 12 lies above zlib's range and has to act as 9.
  const std::int32_t levels[][2] = {{-1, Z_DEFAULT_COMPRESSION}, {1, 1}, {6, 6}, {9, 9}, {12, 9}};
  for (const auto& [level, zlibLevel] : levels) {
    const Result packed = Compress(data, level);
    ASSERT_EQ(packed.code, 0u) << level;
    EXPECT_EQ(packed.bytes, ZlibCompress(data, zlibLevel)) << level;
    const Result unpacked = Decompress(packed.bytes);
    ASSERT_EQ(unpacked.code, 0u) << level;
    EXPECT_EQ(unpacked.bytes, data) << level;
  }
  // Level 0 stores; where the stored blocks split depends on the feeding,
  // so only the round trip and the lack of compression are fixed.
  const Result stored = Compress(data, 0);
  ASSERT_EQ(stored.code, 0u);
  // Stored blocks carry headers and a checksum around unchanged data, so the result must be longer
  // than the input.
  EXPECT_GT(stored.bytes.size(), data.size());
  EXPECT_EQ(Decompress(stored.bytes).bytes, data);
  EXPECT_EQ(Compress(data, -7).bytes, stored.bytes) << "negative levels other than -1 store";
}

TEST(CompressedStreams, NothingCompressesToACompleteEmptyStream) {
  const Result packed = Compress({}, 6);
  ASSERT_EQ(packed.code, 0u);
  // Even empty input yields a zlib header, an empty final block and a checksum, which is why the
  // output is compared with zlib's and not with nothing.
  EXPECT_EQ(packed.bytes, ZlibCompress({}, 6));
  const Result unpacked = Decompress(packed.bytes);
  EXPECT_EQ(unpacked.code, 0u);
  EXPECT_TRUE(unpacked.bytes.empty());
}

TEST(CompressedStreams, InflatingStopsAtTheEndOfTheStream) {
  const Bytes data = Text(30000);
  Bytes packed = ZlibCompress(data, 9);
  // The extra bytes after the stream must neither reach the output nor turn success into an error.
  const Bytes trailing = Pattern(20000);
  packed.insert(packed.end(), trailing.begin(), trailing.end());
  const Result unpacked = Decompress(packed);
  EXPECT_EQ(unpacked.code, 0u);
  EXPECT_EQ(unpacked.bytes, data);
}

TEST(CompressedStreams, TruncatedOrCorruptDataIsACompressionError) {
  const Bytes data = Text(50000);
  const Bytes packed = ZlibCompress(data, 6);
  // The cuts fall inside the two-byte zlib header, right after it, in the middle of the data, and
  // one byte before the end of the checksum. The last one shows that complete data without a
  // complete checksum still fails.
  for (std::size_t cut : {std::size_t{1}, std::size_t{2}, packed.size() / 2, packed.size() - 1}) {
    EXPECT_EQ(Decompress(Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut))).code,
              qvx::LibErrorCompression)
        << "cut at " << cut;
    // Here the input is whole and n alone ends it early; the outcome must be the same as for a
    // truncated input.
    EXPECT_EQ(Decompress(packed, static_cast<std::uint32_t>(cut)).code, qvx::LibErrorCompression)
        << "n = " << cut;
  }
  // Bytes 0 and 1 are the zlib header, a third of the way in is compressed data, and the second to
  // last byte belongs to the four-byte Adler-32 checksum.
  for (std::size_t at : {std::size_t{0}, std::size_t{1}, packed.size() / 3, packed.size() - 2}) {
    Bytes corrupt = packed;
    corrupt[at] ^= 0x5A;
    EXPECT_EQ(Decompress(corrupt).code, qvx::LibErrorCompression) << "byte " << at;
  }
  EXPECT_EQ(Decompress(Pattern(1000)).code, qvx::LibErrorCompression);
}

TEST(CompressedStreams, StreamErrorsPassThrough) {
  const Bytes data = Text(1000);
  // The input holds 1000 bytes but 2000 are asked for, so the input's own end-of-file code must
  // come back instead of a compression error.
  EXPECT_EQ(Compress(data, 6, 2000).code, qvx::LibErrorEndOfFile) << "the input ends before n bytes";

  const Bytes packed = ZlibCompress(data, 6);
  std::uint8_t small[100];
  CInputMemFile in;
  in.Attach(packed.data(), static_cast<std::uint32_t>(packed.size()));
  COutputMemFile out;
  out.AttachBuffer(small, sizeof(small));
  // The 1000 bytes of text can't fit in the 100-byte buffer. The packed data is sound, so the
  // output stream's code is expected, not the compression one.
  EXPECT_EQ(DecompressStream(&out, &in, qvx::kWholeStream), qvx::LibErrorStreamFull);
}

TEST(CompressedStreams, ABoundedDestinationTakesExactlyItsSize) {
  const Bytes data = Text(70000);
  const Bytes packed = ZlibCompress(data, 6);
  struct Case {
    std::uint32_t size;
    std::uint32_t code;
  };
  const std::uint32_t exact = static_cast<std::uint32_t>(data.size());
  // Too large a destination fails like too small a one: at exact + 1 the stream ends with one byte
  // still unfilled. Only an exact match succeeds.
  for (const Case c : {Case{exact, 0}, Case{exact - 1, qvx::LibErrorCompression},
                       Case{exact / 2, qvx::LibErrorCompression}, Case{exact + 1, qvx::LibErrorCompression}}) {
    // The 64 bytes of 0xEE behind the destination reveal any write past c.size, also in the cases
    // that fail.
    Bytes destination(c.size + 64, 0xEE);
    CInputMemFile in;
    in.Attach(packed.data(), static_cast<std::uint32_t>(packed.size()));
    EXPECT_EQ(qvx::InflateToMemory(destination.data(), c.size, &in, qvx::kWholeStream), c.code) << c.size;
    for (std::size_t i = c.size; i < destination.size(); ++i) {
      ASSERT_EQ(destination[i], 0xEE) << "written past a destination of " << c.size;
    }
    if (c.code == 0) {
      EXPECT_EQ(Bytes(destination.begin(), destination.begin() + c.size), data);
    }
  }
}

// A memory input of a class of its own: inflated through 8192-byte reads,
// as every input but the library's own memory input is.
class ReadByReadMemFile : public CInputMemFile {};

struct Inflated {
  std::uint32_t code;
  Bytes bytes;
  std::uint32_t inputPosition;
  // Equality covers all three fields, so two runs agree only if the code, the whole destination
  // and the final input position match.
  bool operator==(const Inflated&) const = default;
};

// n bytes from `at` of `input` inflated into exactly `size` bytes.
template <class Input>
Inflated InflateFrom(const Bytes& input, std::uint32_t at, std::uint32_t n, std::uint32_t size) {
  Input in;
  in.Attach(input.data(), static_cast<std::uint32_t>(input.size()));
  in.Seek(static_cast<std::int32_t>(at), qvx::kSeekFromStart);
  // The buffer starts zeroed, so bytes that a failed run leaves untouched compare equal between
  // the two ways of reading.
  Bytes destination(size);
  const std::uint32_t code = qvx::InflateToMemory(destination.data(), size, &in, n);
  return {code, destination, in.GetPosition()};
}

// From the library's own memory input into a fixed buffer the bytes are
// inflated where they lie, all at once; the code, the output and where the
// input stops must be those of the 8192-byte reads, whatever the data, the
// start, n (short, exact, with trailing data, past the end, the whole
// stream) and the destination's size.
TEST(CompressedStreams, FromMemoryIntoMemoryAsTheReadsDo) {
  // The fixed seed repeats the same trials on each run, so the trial number in a failure message
  // is enough to find the case again.
  std::mt19937 random(61);
  for (int trial = 0; trial < 40; ++trial) {
    // At least one byte of data keeps exact above zero, which the random() % exact below depends
    // on.
    const Bytes data = Text(1 + random() % 100000);
    const Bytes packed = ZlibCompress(data, static_cast<int>(random() % 7));
    const auto size = static_cast<std::uint32_t>(packed.size());
    Bytes input = Pattern(random() % 3 == 0 ? random() % 20000 : 0, trial);
    const auto at = static_cast<std::uint32_t>(input.size());
    input.insert(input.end(), packed.begin(), packed.end());
    // About one trial in four damages a single byte within the packed part, never in the bytes
    // before or after it.
    if (random() % 4 == 0) input[at + random() % size] ^= 0x5A;
    const Bytes trailing = Pattern(random() % 2 == 0 ? random() % 30000 : 0, trial + 100);
    input.insert(input.end(), trailing.begin(), trailing.end());
    // The third choice runs from 0 to size - 1 and cuts the stream short. The fourth starts at
    // size and may reach past the trailing bytes, beyond the end of the input.
    const std::uint32_t ns[] = {qvx::kWholeStream, size, size - 1 - random() % size,
                                size + static_cast<std::uint32_t>(random() % (trailing.size() + 20000))};
    const std::uint32_t n = ns[random() % 4];
    const auto exact = static_cast<std::uint32_t>(data.size());
    // The exact size is listed twice so that about half of the trials can succeed; the others are
    // 0 to exact - 1, or 1 to 100 bytes too large.
    const std::uint32_t sizes[] = {exact, exact, static_cast<std::uint32_t>(random() % exact), exact + 1 + random() % 100};
    const std::uint32_t destinationSize = sizes[random() % 4];
    const Inflated inPlace = InflateFrom<CInputMemFile>(input, at, n, destinationSize);
    const Inflated readByRead = InflateFrom<ReadByReadMemFile>(input, at, n, destinationSize);
    EXPECT_EQ(inPlace, readByRead) << "trial " << trial << " n " << n << " packed " << size << " at " << at
                                   << " destination " << destinationSize << " codes " << inPlace.code << " "
                                   << readByRead.code << " positions " << inPlace.inputPosition << " "
                                   << readByRead.inputPosition;
    // Agreement alone would let both ways be wrong together, so a success is also checked against
    // the original data.
    if (inPlace.code == 0) {
      EXPECT_EQ(inPlace.bytes, data) << "trial " << trial;
    }
  }
}

TEST(CompressedStreams, FromAHandleIntoMemoryAtTheFilePointer) {
  const Bytes data = Text(90000);
  const Bytes packed = ZlibCompress(data, 6);
  Bytes contents = Pattern(7);
  contents.insert(contents.end(), packed.begin(), packed.end());
  const Bytes trailing = Pattern(40000, 3);
  contents.insert(contents.end(), trailing.begin(), trailing.end());
  TempFile file(contents);
  const auto n = static_cast<std::uint32_t>(packed.size());

  ScopedHandle handle(file.Open());
  // Decompression starts at the file pointer, so the 7 leading bytes are skipped here. Each call
  // moves the pointer, hence the same seek before the later ones.
  SeekFileFromStart(handle.handle, 7);
  Bytes unsized(data.size());
  // No destination size is passed, so the caller must supply a buffer large enough for the whole
  // output.
  ASSERT_EQ(DecompressHandleToMemory(unsized.data(), handle.handle, n), 0u);
  EXPECT_EQ(unsized, data);
  EXPECT_GE(GetFilePosition(handle.handle), 7 + n) << "read ahead, never behind";

  SeekFileFromStart(handle.handle, 7);
  Bytes sized(data.size());
  ASSERT_EQ(qvx::InflateHandleToMemory(sized.data(), static_cast<std::uint32_t>(sized.size()), handle.handle, n), 0u);
  EXPECT_EQ(sized, data);
  SeekFileFromStart(handle.handle, 7);
  // With a stated size, output that doesn't fit is a compression error, unlike the stream-full
  // code of the unsized call.
  EXPECT_EQ(qvx::InflateHandleToMemory(sized.data(), 1000, handle.handle, n), qvx::LibErrorCompression);
}

// A zlib stream of n zero bytes, made without holding them all.
Bytes PackedZeros(std::uint64_t n) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, MAX_WBITS, 8, Z_RLE), Z_OK);
  const Bytes zeros(1 << 20, 0);
  Bytes packed;
  std::uint8_t out[1 << 16];
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    // New input is handed over only once deflate has used up the last piece, always from the same
    // 1 MiB of zeros. For n of 2.5 MiB the pieces are 1, 1 and 0.5 MiB.
    if (z.avail_in == 0 && n != 0) {
      const auto chunk = static_cast<uInt>(std::min<std::uint64_t>(n, zeros.size()));
      z.next_in = const_cast<Bytef*>(zeros.data());
      z.avail_in = chunk;
      n -= chunk;
    }
    z.next_out = out;
    z.avail_out = sizeof out;
    // n reaches 0 as the last piece is handed over, so Z_FINISH goes with that piece and with each
    // later call, as zlib requires, until the stream ends.
    result = deflate(&z, n == 0 ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR means only that deflate could make no progress in this call; the loop can carry
    // on.
    EXPECT_TRUE(result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR);
    packed.insert(packed.end(), out, out + (sizeof out - z.avail_out));
  }
  deflateEnd(&z);
  return packed;
}

TEST(CompressedStreams, IntoUnsizedMemoryTheStreamsOwnFullCodeComesBack) {
  // One byte more than the fixed capacity: the memory stream refuses the
  // last write, and that refusal is what the caller hears.
  TempFile file(PackedZeros(std::uint64_t{qvx::kUnsizedMemoryCapacity} + 1));
  ScopedHandle handle(file.Open());
  // The buffer has the full fixed capacity because every byte up to that limit may really be
  // written before the refusal.
  void* destination = VirtualAlloc(nullptr, qvx::kUnsizedMemoryCapacity, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(DecompressHandleToMemory(destination, handle.handle, qvx::kWholeStream), qvx::LibErrorStreamFull);
  VirtualFree(destination, 0, MEM_RELEASE);
}

TEST(CompressedStreams, BetweenHandles) {
  const Bytes data = Text(100000);
  TempFile packedFile, unpackedFile, repackedFile;
  {
    ScopedHandle out(packedFile.Open(GENERIC_WRITE));
    // Level 12 must give level 9 output through the handle functions too, as the comparison below
    // shows.
    ASSERT_EQ(CompressMemoryToHandle(out.handle, data.data(), static_cast<std::uint32_t>(data.size()), 12), 0u);
  }
  const Bytes packed = packedFile.Read();
  EXPECT_EQ(packed, ZlibCompress(data, 9));
  {
    // The inner blocks limit the handles' lifetimes, so each file is finished with before the next
    // step reads it.
    ScopedHandle in(packedFile.Open());
    ScopedHandle out(unpackedFile.Open(GENERIC_WRITE));
    ASSERT_EQ(DecompressHandleToHandle(out.handle, in.handle, static_cast<std::uint32_t>(packed.size())), 0u);
  }
  EXPECT_EQ(unpackedFile.Read(), data);
  {
    ScopedHandle in(unpackedFile.Open());
    ScopedHandle out(repackedFile.Open(GENERIC_WRITE));
    ASSERT_EQ(CompressHandleToHandle(out.handle, in.handle, static_cast<std::uint32_t>(data.size()), 1), 0u);
  }
  EXPECT_EQ(repackedFile.Read(), ZlibCompress(data, 1));
  {
    ScopedHandle out(unpackedFile.Open(GENERIC_WRITE));
    ASSERT_EQ(DecompressMemoryToHandle(out.handle, packed.data(), static_cast<std::uint32_t>(packed.size())), 0u);
  }
  EXPECT_EQ(unpackedFile.Read(), data);
}

TEST(CompressedStreams, LosingTheLastBufferIsReportedNotHidden) {
  TempFile file;
  ScopedHandle readOnly(file.Open(GENERIC_READ));
  const Bytes data = Text(100);
  // The output is so small that a buffering writer may not touch the read-only handle until its
  // final flush. A failure that late must still become the returned code.
  EXPECT_EQ(CompressMemoryToHandle(readOnly.handle, data.data(), 100, 6), qvx::LibErrorWrite);
  const Bytes packed = ZlibCompress(data, 6);
  EXPECT_EQ(DecompressMemoryToHandle(readOnly.handle, packed.data(), static_cast<std::uint32_t>(packed.size())),
            qvx::LibErrorWrite);
}

}  // namespace
