/*
 * Checks the chunk writer against the runtime's own readers. Each round trip writes the three key
 * texts first, then bodies in every form, and reads the stream back with a key the reader builds
 * for itself. The other tests look at stored bytes: string encoding, the file magic, enciphered
 * bodies and the data checksum. Chunk records returned by the writer give the offsets at which a
 * test finds its chunk again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "player/runner/data/data_file.h"
#include "runner/data/chunk_reader.h"
#include "runner/data/memory_checksum.h"
#include "tools/appdata_reader.h"

namespace qvx::tools {
namespace {

using test::DataFile;

// Callers pass a new seed for each body, so that chunks swapped or read twice would show.
std::vector<std::uint8_t> Body(std::size_t size, std::uint32_t seed) { return test::Pattern(size, seed); }

// Every body form, with odd and even ids and bodies of 0, 1 and many bytes,
// in both string widths, comes back from the reader as it went in.
TEST(ApplicationDataWriter, EveryBodyFormRoundTripsThroughTheReader) {
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    ApplicationDataWriter writer(width);
    writer.AddString(test::kNameChunk, L"Caf\u00E9 Game");
    writer.AddString(test::kAboutLineChunk, L"About \u4E2D");
    writer.AddString(test::kAuthoringFilePathChunk, L"C:\\Dev\\game.src");
    // These must be the same three texts as the chunks above, and set before any enciphered body
    // is added. The reader takes its key from those chunks and uses it for whatever follows the
    // path chunk.
    writer.SetKeyTexts(L"Caf\u00E9 Game", L"About \u4E2D", L"C:\\Dev\\game.src");
    std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> expected;
    std::uint32_t seed = 1;
    for (std::uint16_t form : kBodyForms) {
      for (std::uint16_t id : {0x3334, 0x3337}) {
        for (std::size_t size : {0, 1, 5000}) {
          expected.emplace_back(id, Body(size, seed++));
          writer.AddChunk(id, expected.back().second, form);
        }
      }
    }
    // Closes the stream. What it writes does not appear among the chunks read back, so the count
    // below is the bodies plus the three texts.
    writer.End();
    DataFile file(writer.bytes());
    const test::ReadBack back = test::ReadApplicationData(file.At(0));
    ASSERT_EQ(back.result, 0);
    EXPECT_EQ(back.key, writer.key()) << "the reader builds the same key from the texts it read";
    // Stops here on a wrong count, because the loop indexes the chunks read back.
    ASSERT_EQ(back.chunks.size(), expected.size() + 3);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Compares id and decoded body together; the first three chunks are the key texts.
      EXPECT_EQ(back.chunks[i + 3], expected[i]) << "chunk " << i << (width == StringWidth::Wide ? " wide" : " narrow");
    }
  }
}

TEST(ApplicationDataWriter, StringsAreWrittenInTheDataWidth) {
  // Both widths store the terminator, one zero byte here and two in the wide form, where U+4E2D
  // becomes 2D 4E, low byte first.
  EXPECT_EQ(EncodeString(StringWidth::Narrow, L"Ab\u00E9"), (std::vector<std::uint8_t>{'A', 'b', 0xE9, 0}));
  EXPECT_EQ(EncodeString(StringWidth::Wide, L"A\u4E2D"), (std::vector<std::uint8_t>{'A', 0, 0x2D, 0x4E, 0, 0}));
  ApplicationDataWriter narrow(StringWidth::Narrow);
  ApplicationDataWriter wide(StringWidth::Wide);
  // The magic is there as soon as the writer is made, before any chunk is added.
  EXPECT_EQ(std::memcmp(narrow.bytes().data(), "PAME", 4), 0);
  EXPECT_EQ(std::memcmp(wide.bytes().data(), "PAMU", 4), 0);
}

TEST(ApplicationDataWriter, EncipheredBodiesDoNotShowTheirData) {
  ApplicationDataWriter writer(StringWidth::Narrow);
  writer.SetKeyTexts(L"Name", L"About", L"Path");
  const std::vector<std::uint8_t> data(64, 'A');
  const ChunkRecord chunk = writer.AddChunk(0x3334, data, kEncipheredBody);
  // Runs to the end of the data, which is right only while this is the last chunk and End has not
  // been called.
  const std::vector<std::uint8_t> stored(writer.bytes().begin() + chunk.offset + 8, writer.bytes().end());
  EXPECT_NE(stored, data);
  // Same data and key, but the id is 0x3335 instead of 0x3334, so a difference in the first byte
  // comes from the id alone.
  EXPECT_NE(EncodeChunkBody(0x3335, data, kEncipheredBody, writer.key())[0], stored[0])
      << "an odd id masks the first byte";
}

// The data checksum covers the bytes from the start of the checked region
// to the checksum chunk's header; the reader recomputes it from the file.
TEST(ApplicationDataWriter, DataChecksumMatchesTheFileChecksumOfItsRegion) {
  for (std::uint16_t form : {kPlainBody, kEncipheredBody}) {
    ApplicationDataWriter writer(StringWidth::Wide);
    writer.AddString(test::kAuthoringFilePathChunk, L"C:\\Dev\\game.src");
    writer.SetKeyTexts(L"", L"", L"C:\\Dev\\game.src");
    const ChunkRecord region = writer.AddString(0x222F, L"C:\\Dev\\");
    writer.AddChunk(0x3333, Body(70000, 3), kCompressedBody);
    // The region's start is passed as an offset; its end is wherever this chunk is added, so the
    // chunk must follow everything to be covered.
    const ChunkRecord checksum = writer.AddDataChecksum(0x2242, region.offset, form);
    writer.End();
    DataFile file(writer.bytes());
    player::ChunkHeader header;
    ASSERT_EQ(player::ReadChunkHeader(file.At(static_cast<std::uint32_t>(checksum.offset)), header), 0);
    std::uint32_t stored = 0;
    // Reading the header left the file at the chunk's body, so this must come straight after it.
    // The key is passed for both forms.
    ASSERT_EQ(player::ReadChunkInto(file.handle(), header, &stored, 4, nullptr, writer.key().data()), 0);
    // The sum is stored XORed with a mask; the same XOR takes it off.
    stored ^= player::kApplicationDataSettings.dataChecksumMask;
    // Reading the stored sum moved the file position, and the checksum is taken from the current
    // one.
    file.At(static_cast<std::uint32_t>(region.offset));
    EXPECT_EQ(stored, player::ChecksumFileSection(file.handle(), static_cast<std::uint32_t>(checksum.offset - region.offset)));
  }
}

}  // namespace
}  // namespace qvx::tools
