// The image bank's run coding: the coder's choices byte for byte, round
// trips, and streams that lie about their length or their output.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "banks/image_run_coding.h"

namespace {

namespace lib = qvx::lib;
using Bytes = std::vector<std::uint8_t>;

// The buffer is 16 bytes longer than the bound LongestImageRuns gives, then cut to the length the
// coder returns, so comparisons cover the end byte and nothing behind it.
Bytes Encode(const Bytes& block, std::uint32_t flags) {
  Bytes out(lib::LongestImageRuns(block.size(), flags) + 16, 0xEE);
  out.resize(lib::EncodeImageRuns(out.data(), block.data(), block.size(), flags));
  return out;
}

// An empty optional means the stream was refused. Otherwise the block is cut to the count the
// decoder reports, so a result shorter than outSize still compares exactly.
std::optional<Bytes> Decode(const Bytes& stream, std::size_t outSize, std::uint32_t flags) {
  Bytes out(outSize, 0);
  const std::optional<std::size_t> written = lib::DecodeImageRuns(out.data(), out.size(), stream.data(), stream.size(), flags);
  if (!written) return std::nullopt;
  out.resize(*written);
  return out;
}

// A control byte below 0x80 repeats the one unit after it that many times, 0x80 + n announces n
// literal units, and 0 ends the stream. Flags 1, 2 and 4 select units of 1, 2 and 3 bytes, and a
// tail shorter than a unit is dropped: with flag 4, {1, 2, 3, 1, 2, 3, 7} becomes two repeats of
// 1, 2, 3 and the 7 is lost.
TEST(ImageRunCoding, CodesRepeatsAndLiteralsAsTheCoderChooses) {
  const Bytes twoHundred(200, 9);
  struct Case {
    const char* what;
    std::uint32_t flags;
    Bytes block, coded;
  } const cases[] = {
      {"a repeat", 1, {5, 5, 5, 5}, {0x04, 5, 0}},
      {"a literal", 1, {1, 2, 3}, {0x83, 1, 2, 3, 0}},
      {"two equal bytes stay in a literal", 1, {1, 2, 2, 3}, {0x84, 1, 2, 2, 3, 0}},
      {"three equal bytes end a literal", 1, {1, 2, 2, 2}, {0x81, 1, 0x03, 2, 0}},
      {"two equal words end a literal", 2, {1, 0, 2, 0, 2, 0}, {0x81, 1, 0, 0x02, 2, 0, 0}},
      {"three-byte units", 4, {1, 2, 3, 1, 2, 3, 7}, {0x02, 1, 2, 3, 0}},
      {"four wins over two", 6, {1, 2, 3, 4, 5, 6}, {0x82, 1, 2, 3, 4, 5, 6, 0}},
      {"a run longer than 127", 1, twoHundred, {127, 9, 73, 9, 0}},
      {"no coding flag", 0, {1, 2, 3}, {0}},
      {"no units", 2, {1}, {0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.block, c.flags), c.coded) << c.what;
    // The measured size must count the end byte too: 3 for four equal bytes, 1 for a block without
    // units.
    EXPECT_EQ(lib::MeasureImageRuns(c.block.data(), c.block.size(), c.flags), c.coded.size()) << c.what;
  }
}

TEST(ImageRunCoding, DecodingGivesBackWhatWasCoded) {
  std::mt19937 random(7);
  // The 2100 bytes divide evenly by 1, 2 and 3, so no unit size drops a tail and the whole block
  // must come back.
  for (const std::uint32_t flags : {1u, 2u, 4u}) {
    // Short runs and noise, so that both kinds of control byte appear.
    Bytes block(3 * 700);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = random() % 4 == 0 ? random() & 0xFF : block[i ? i - 1 : 0];
    const Bytes coded = Encode(block, flags);
    ASSERT_LE(coded.size(), lib::LongestImageRuns(block.size(), flags));
    const std::optional<Bytes> decoded = Decode(coded, block.size(), flags);
    ASSERT_TRUE(decoded) << flags;
    EXPECT_EQ(*decoded, block) << flags;
  }
}

TEST(ImageRunCoding, StreamsThatLieAreRefused) {
  struct Case {
    const char* what;
    Bytes stream;
    std::size_t outSize;
  } const cases[] = {
      {"no end byte", {0x03, 7}, 16},
      {"a repeat past the output", {0x7F, 7, 0}, 16},
      {"a literal past the output", {0x85, 1, 2, 3, 4, 5, 0}, 4},
      {"a literal past the stream", {0x85, 1, 2}, 16},
      {"a repeat without its unit", {0x02}, 16},
      {"an empty stream", {}, 16},
  };
  // {0x03, 7} would fit the 16 bytes of output, yet it is refused because the stream stops before
  // a 0.
  for (const Case& c : cases) EXPECT_FALSE(Decode(c.stream, c.outSize, 1)) << c.what;
  // An empty literal is read as nothing; without a coding flag nothing is read.
  EXPECT_EQ(Decode({0x80, 0x02, 4, 0}, 2, 1), (Bytes{4, 4}));
  EXPECT_EQ(Decode({0x7F}, 0, 0), Bytes{});
}

}  // namespace
