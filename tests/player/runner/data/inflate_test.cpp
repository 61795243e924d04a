/*
 * Checks that zlib data inflates to exactly the size the caller declares, from memory and from a
 * file. Packed makes a compressed chunk body that both tests use: the memory test passes its
 * stream directly, the file test writes the whole body to a DataFile.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "appdata/application_data_writer.h"
#include "player/runner/data/data_file.h"
#include "qvx/errors.h"
#include "runner/data/inflate.h"

namespace qvx::player {
namespace {

// A compressed chunk body: decoded size, compressed length, zlib stream.
struct Packed {
  std::vector<std::uint8_t> data = test::Pattern(3000, 7);
  // Built from `data`, which therefore has to be declared, and so initialised, first.
  std::vector<std::uint8_t> body = tools::EncodeChunkBody(0x2224, data, tools::kCompressedBody, tools::MaskedKey{});
  std::uint32_t compressedLength() const {
    std::uint32_t length;
    std::memcpy(&length, body.data() + 4, 4);
    return length;
  }
  const std::uint8_t* stream() const { return body.data() + 8; }
};

TEST(InflateMemory, FillsExactlyTheDestinationOrFails) {
  const Packed packed;
  const auto size = static_cast<std::uint32_t>(packed.data.size());
  std::vector<std::uint8_t> out(size + 16, 0xEE);
  EXPECT_EQ(InflateMemory(out.data(), size, packed.stream(), packed.compressedLength()), 0u);
  EXPECT_TRUE(std::equal(packed.data.begin(), packed.data.end(), out.begin()));

  const struct {
    std::uint32_t destination;
    std::uint32_t source;
  } failures[] = {
      {size - 1, packed.compressedLength()},       // more data than room
      {size + 1, packed.compressedLength()},       // less data than declared
      {size, packed.compressedLength() - 5},       // cut short
  };
  for (const auto& f : failures) {
    std::fill(out.begin(), out.end(), 0xEE);
    EXPECT_EQ(InflateMemory(out.data(), f.destination, packed.stream(), f.source), LibErrorCompression);
    // With room for 2999 bytes, index 2999 is where the 3000th byte would have gone, so the fill
    // value must survive there.
    EXPECT_EQ(out[f.destination], 0xEE) << "nothing is written past the destination";
  }
  std::vector<std::uint8_t> corrupt(packed.stream(), packed.stream() + packed.compressedLength());
  // The low half of a zlib stream's first byte is the method, 8 for deflate; inverted it reads 7,
  // which is not valid.
  corrupt[0] ^= 0xFF;
  EXPECT_EQ(InflateMemory(out.data(), size, corrupt.data(), static_cast<std::uint32_t>(corrupt.size())),
            LibErrorCompression);
}

TEST(InflateFromHandle, ReadsTheLengthThenInflatesFromTheFile) {
  const Packed packed;
  const auto size = static_cast<std::uint32_t>(packed.data.size());
  test::DataFile file(packed.body);
  // Counts the bytes behind the two 4-byte lengths. Position 4 skips the decoded size, and each
  // call seeks anew because the last one moved the position.
  const std::uint32_t available = static_cast<std::uint32_t>(packed.body.size() - 8);
  std::vector<std::uint8_t> out(size);
  EXPECT_EQ(InflateFromHandle(file.At(4), available, out.data(), size), 0u);
  EXPECT_EQ(out, packed.data);
  EXPECT_EQ(InflateFromHandle(file.At(4), available, out.data(), size - 1), LibErrorCompression);
  EXPECT_EQ(InflateFromHandle(file.At(4), available - 1, out.data(), size), LibErrorCompression)
      << "a length beyond what may be read";
  // Two bytes are left, too few for the 4-byte length.
  EXPECT_EQ(InflateFromHandle(file.At(static_cast<std::uint32_t>(packed.body.size()) - 2), available, out.data(), size),
            LibErrorEndOfFile);
}

}  // namespace
}  // namespace qvx::player
