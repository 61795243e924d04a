/*
 * Checks the reading of application data: the walk over a stream of chunks, the decoding of plain,
 * compressed and enciphered bodies, the file header and the checksum of a file section. The tests
 * build an image in memory, at times damage a few bytes, and put it in a DataFile. At() moves the
 * handle's single position, so it comes right before the read that depends on it. ReadAlloc and
 * ReadInto each read a header and then the body from the same handle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "player/runner/data/data_file.h"
#include "qvx/errors.h"
#include "qvx/memory.h"
#include "runner/data/chunk_reader.h"
#include "runner/data/load_errors.h"
#include "runner/data/memory_checksum.h"

namespace qvx::player {
namespace {

using test::DataFile;
using tools::ApplicationDataWriter;
using tools::StringWidth;

const std::vector<std::uint8_t> kText = {'c', 'h', 'u', 'n', 'k', ' ', 'b', 'o', 'd', 'y', ' ', 't', 'e', 'x', 't'};

// Reads the chunk header at `offset` and the body behind it.
struct ChunkRead {
  std::int32_t result;
  std::vector<std::uint8_t> bytes;
};

// The byte count comes from the size of the allocated block, so comparing `bytes` with kText
// checks the length too. `bytes` stays empty when the read leaves no block.
ChunkRead ReadAlloc(const DataFile& file, std::size_t offset, const std::uint8_t* key) {
  ChunkHeader header;
  EXPECT_EQ(ReadChunkHeader(file.At(static_cast<std::uint32_t>(offset)), header), 0);
  // Starts as a non-null pointer that is no block, so a failing read has to clear it itself; left
  // at 1 it would be handed to GetMemorySize and FreeMemory below.
  void* block = reinterpret_cast<void*>(1);
  ChunkRead read{ReadChunkAlloc(file.handle(), header, &block, key), {}};
  if (block) {
    read.bytes.assign(static_cast<std::uint8_t*>(block), static_cast<std::uint8_t*>(block) + GetMemorySize(block));
    FreeMemory(&block);
  }
  return read;
}

std::int32_t ReadInto(const DataFile& file, std::size_t offset, std::uint32_t maximum, const std::uint8_t* key,
                      std::uint32_t* checksum = nullptr) {
  ChunkHeader header;
  EXPECT_EQ(ReadChunkHeader(file.At(static_cast<std::uint32_t>(offset)), header), 0);
  std::vector<std::uint8_t> buffer(maximum);
  return ReadChunkInto(file.handle(), header, buffer.data(), maximum, checksum, key);
}

TEST(ChunkStream, NextHeaderIsFoundByPositionWhateverTheHandlerRead) {
  ApplicationDataWriter writer(StringWidth::Narrow);
  writer.AddChunk(0x2224, kText);
  writer.AddRawChunk(0x1234, 0, {});  // no body: no seek
  writer.AddChunk(0x2225, kText);
  const std::uint8_t endBody[] = {9, 9, 9};
  writer.AddRawChunk(kEndChunk, 0, endBody);  // skipped, and still the end
  writer.AddChunk(0x2226, kText);
  DataFile file(writer.bytes());
  std::vector<std::uint16_t> seen;
  const std::int32_t result = WalkChunkStream(file.At(sizeof(ApplicationFileHeader)), [&](const ChunkHeader& header) {
    seen.push_back(header.id);
    std::uint8_t first;
    if (header.size) ReadFileBytes(file.handle(), &first, 1);  // reads less than the body
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{0x2224, 0x1234, 0x2225}));
  // Index 3 is the end chunk: its 8-byte header and 3-byte body have both been passed when the
  // walk returns.
  EXPECT_EQ(GetFilePosition(file.handle()), writer.chunks()[3].offset + sizeof(ChunkHeader) + sizeof endBody);
}

TEST(ChunkStream, EndsAtTheFirstErrorAndNeverRereadsTheStream) {
  ApplicationDataWriter writer(StringWidth::Narrow);
  writer.AddChunk(0x2224, kText);
  writer.AddChunk(0x2225, kText);
  writer.End();
  DataFile good(writer.bytes());
  int calls = 0;
  EXPECT_EQ(WalkChunkStream(good.At(sizeof(ApplicationFileHeader)), [&](const ChunkHeader&) { return ++calls == 2 ? 77 : 0; }),
            77);
  EXPECT_EQ(calls, 2);

  // Without an end chunk the stream ends with the file.
  DataFile noEnd(std::span(writer.bytes()).first(writer.chunks()[2].offset));
  // Index 2 is the end chunk, so the file is cut right behind the second body and the walk meets
  // no further header.
  EXPECT_EQ(WalkChunkStream(noEnd.At(sizeof(ApplicationFileHeader)), [](const ChunkHeader&) { return 0; }),
            static_cast<std::int32_t>(LibErrorEndOfFile));

  // A size that would wrap the position round to the same header.
  for (std::uint32_t size : {0xFFFFFFF8u, 0x7FFFFFF0u, 0xFFFFFFFFu}) {
    std::vector<std::uint8_t> bytes = writer.bytes();
    // The size is the second half of the 8-byte header. With 0xFFFFFFF8, which is -8 as a signed
    // number, header start + 8 - 8 is the header start again, and the same chunk would come round
    // without end.
    std::memcpy(bytes.data() + writer.chunks()[0].offset + 4, &size, 4);
    DataFile lying(bytes);
    calls = 0;
    // Giving up on the ninth call keeps a looping walk from hanging the test; the count below
    // tells it from a proper refusal.
    EXPECT_NE(WalkChunkStream(lying.At(sizeof(ApplicationFileHeader)), [&](const ChunkHeader&) { return ++calls > 8; }), 0);
    EXPECT_EQ(calls, 1) << std::hex << size;
  }
}

TEST(ChunkBody, ReadIntoRefusesADecodedSizeBeyondItsRoomAndUpdatesTheChecksum) {
  ApplicationDataWriter writer(StringWidth::Narrow);
  const auto& plain = writer.AddChunk(0x2224, kText);
  const auto& packed = writer.AddChunk(0x2226, kText, tools::kCompressedBody);
  DataFile file(writer.bytes());
  const auto size = static_cast<std::uint32_t>(kText.size());
  for (std::size_t offset : {plain.offset, packed.offset}) {
    // The limit applies to the decoded size, 15 bytes here: room for 14 is refused and room for 15
    // is enough, whether the body is stored plain or compressed.
    EXPECT_EQ(ReadInto(file, offset, size - 1, nullptr), kErrorFile);
    // A start value other than zero shows that the sum goes on from the caller's value; it runs
    // over the decoded text, not the stored bytes.
    std::uint32_t checksum = 5;
    EXPECT_EQ(ReadInto(file, offset, size, nullptr, &checksum), 0);
    EXPECT_EQ(checksum, ChecksumMemory(kText.data(), kText.size(), 5));
  }
}

TEST(ChunkBody, EncipheredBodiesNeedAKeyAndAKeyNeverBuiltLeavesThemAsStored) {
  ApplicationDataWriter writer(StringWidth::Narrow);
  writer.SetKeyTexts(L"Name", L"About", L"C:\\authoring\\game.src");
  const auto& odd = writer.AddChunk(0x2223, kText, tools::kEncipheredBody);
  const auto& both = writer.AddChunk(0x2224, kText, tools::kCompressedEncipheredBody);
  DataFile file(writer.bytes());
  EXPECT_EQ(ReadAlloc(file, odd.offset, nullptr).result, kErrorSilent);
  EXPECT_EQ(ReadAlloc(file, both.offset, nullptr).result, kErrorSilent);
  EXPECT_EQ(ReadAlloc(file, odd.offset, writer.key().data()).bytes, kText);

  const tools::MaskedKey never{};
  const ChunkRead stored = ReadAlloc(file, odd.offset, never.data());
  EXPECT_EQ(stored.result, 0);
  std::vector<std::uint8_t> expected(writer.bytes().begin() + odd.offset + 8, writer.bytes().begin() + odd.offset + 8 + odd.size);
  // 0x22 and 0x23 are the two bytes of the id 0x2223; their xor is 0x01, so the expected body
  // differs from the file in one bit.
  expected[0] ^= 0x22 ^ 0x23;  // the odd-id mask is taken off; the cipher stays
  EXPECT_EQ(stored.bytes, expected);
  EXPECT_EQ(ReadAlloc(file, both.offset, never.data()).result, static_cast<std::int32_t>(LibErrorCompression));
}

TEST(ChunkBody, ShortCompressedEncipheredBodiesAreRefused) {
  ApplicationDataWriter writer(StringWidth::Narrow);
  writer.SetKeyTexts(L"Name", L"", L"");
  std::vector<std::size_t> offsets;
  for (std::uint32_t size = 0; size < 8; ++size) {
    std::vector<std::uint8_t> body(size, 0);
    if (size >= 4) body[0] = 1;  // decoded size 1
    offsets.push_back(writer.AddRawChunk(0x2224, tools::kCompressedEncipheredBody, body).offset);
  }
  writer.End();
  DataFile file(writer.bytes());
  for (std::uint32_t size = 0; size < 8; ++size) {
    // Bodies of 0 to 3 bytes cannot hold the 4-byte decoded size; those of 4 to 7 hold it but have
    // at most 3 bytes behind it.
    const std::int32_t expected = size < 4 ? kErrorNotEnoughMemory : kErrorSilent;
    EXPECT_EQ(ReadAlloc(file, offsets[size], writer.key().data()).result, expected) << size;
  }
}

TEST(ChunkBody, LyingSizesAreRefusedBeforeAnythingIsAllocated) {
  ApplicationDataWriter writer(StringWidth::Wide);
  writer.SetKeyTexts(L"Name", L"", L"");
  const auto& packed = writer.AddChunk(0x2226, kText, tools::kCompressedBody);
  const auto& both = writer.AddChunk(0x2228, kText, tools::kCompressedEncipheredBody);
  const auto& plain = writer.AddChunk(0x222A, kText);
  writer.End();
  const auto decoded = static_cast<std::uint32_t>(kText.size());
  // `field` is the position in the file of a 32-bit value to overwrite: offset + 4 is the size in
  // the chunk header, + 8 the decoded size and + 12 the compressed length.
  const struct {
    std::size_t field;
    std::uint32_t value;
    std::int32_t result;
  } cases[] = {
      // Inflating to fewer or more bytes than declared is an error.
      {packed.offset + 8, decoded + 1, static_cast<std::int32_t>(LibErrorCompression)},
      {packed.offset + 8, decoded - 1, static_cast<std::int32_t>(LibErrorCompression)},
      {both.offset + 8, decoded + 1, static_cast<std::int32_t>(LibErrorCompression)},
      {both.offset + 8, decoded - 1, static_cast<std::int32_t>(LibErrorCompression)},
      // No body of this size could inflate to that much.
      {packed.offset + 8, 0xFFFFFFF0, static_cast<std::int32_t>(LibErrorCompression)},
      {both.offset + 8, 0x7FFFFFFF, static_cast<std::int32_t>(LibErrorCompression)},
      // A compressed length beyond the body.
      {packed.offset + 12, 0x7FFFFFFF, static_cast<std::int32_t>(LibErrorCompression)},
      // A body beyond the end of the file.
      {plain.offset + 4, 0xFFFFFFF0, static_cast<std::int32_t>(LibErrorEndOfFile)},
      {both.offset + 4, 0x7FFFFFFF, static_cast<std::int32_t>(LibErrorEndOfFile)},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes = writer.bytes();
    std::memcpy(bytes.data() + c.field, &c.value, 4);
    DataFile file(bytes);
    // The chunks lie in the order packed, both, plain, so the first chunk start above `field`
    // tells which one was changed: both.offset + 4 is not below both.offset but is below
    // plain.offset, hence `both`.
    const std::size_t chunk = c.field < both.offset ? packed.offset : c.field < plain.offset ? both.offset : plain.offset;
    const ChunkRead read = ReadAlloc(file, chunk, writer.key().data());
    EXPECT_EQ(read.result, c.result) << c.field << " " << std::hex << c.value;
    EXPECT_TRUE(read.bytes.empty());
  }
}

// A header of kind 2 passes with topLevel false and is refused with it true. The magic is compared
// with case, so `pame` is not accepted.
TEST(ApplicationFile, HeaderNamesTheStringWidthAndMustMatchTheRuntime) {
  const struct {
    const char* magic;
    std::uint16_t version;
    std::uint32_t kind;
    bool topLevel;
    std::int32_t result;
    std::uint8_t wide;
  } cases[] = {
      {"PAME", 0x0302, 3, true, 0, 0},
      {"PAMU", 0x0302, 3, true, 0, 1},
      {"PAMU", 0x0302, 2, false, 0, 1},
      {"PAMU", 0x0302, 2, true, kErrorIncompatibleVersion, 1},
      {"PAME", 0x0301, 3, false, kErrorIncompatibleVersion, 0},
      {"PAMX", 0x0302, 3, true, kErrorNotAnApplication, 0},
      {"pame", 0x0302, 3, true, kErrorNotAnApplication, 0},
  };
  for (const auto& c : cases) {
    ApplicationDataWriter writer(StringWidth::Narrow);
    std::memcpy(writer.fileHeader().magic, c.magic, 4);
    writer.fileHeader().runtimeVersion = c.version;
    writer.fileHeader().kind = c.kind;
    DataFile file(writer.bytes());
    ApplicationRecord application{};
    // The 7 shows whether the field was written: an unknown magic leaves it alone, while a wrong
    // version or kind is refused with the width already set.
    application.wideStrings = 7;
    EXPECT_EQ(ReadApplicationFileHeader(file.At(0), application, c.topLevel), c.result) << c.magic;
    EXPECT_EQ(application.wideStrings, c.result == kErrorNotAnApplication ? 7 : c.wide) << c.magic;
  }
  ApplicationDataWriter writer(StringWidth::Narrow);
  DataFile truncated(std::span(writer.bytes()).first(10));
  ApplicationRecord application{};
  EXPECT_EQ(ReadApplicationFileHeader(truncated.At(0), application, true), static_cast<std::int32_t>(LibErrorEndOfFile));
}

TEST(ApplicationFile, FileChecksumCoversBlocksAndStopsAtTheEnd) {
  // Two blocks of 0x8000 bytes and 13 more, so the sum runs over full blocks and a short last one.
  std::vector<std::uint8_t> bytes = test::Pattern(0x8000 * 2 + 13);
  DataFile file(bytes);
  EXPECT_EQ(ChecksumFileSection(file.At(3), static_cast<std::uint32_t>(bytes.size() - 3)),
            ChecksumMemory(bytes.data() + 3, bytes.size() - 3, 0));
  // The request is 100 bytes too long: after two whole blocks the third read asks for 113 bytes,
  // finds 13, and adds none of them.
  EXPECT_EQ(ChecksumFileSection(file.At(0), static_cast<std::uint32_t>(bytes.size() + 100)),
            ChecksumMemory(bytes.data(), 0x10000, 0))
      << "a read past the end leaves the sum of the whole blocks read";
}

}  // namespace
}  // namespace qvx::player
