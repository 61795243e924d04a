// The events writer's own choices: tokens in the order written, the
// events header's default counts, and where blocks, markers and sizes go.
#include "appdata/event_chunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace qvx::tools {
namespace {

// Drops the operands' values, so the rows below compare only the kinds of token and their order.
std::vector<std::uint32_t> Codes(const Tokens& tokens) {
  std::vector<std::uint32_t> codes;
  for (const Tokens::Token& token : tokens.items()) codes.push_back(token.code);
  return codes;
}

TEST(EventChunks, TokensAreWrittenInTheOrderOfTheText) {
  using V = std::vector<std::uint32_t>;
  // A code holds the object type in its low half and the number in its high half. These three have
  // type -1 (0xFFFF) and numbers 0, 23 and 3; operators have type 0, so plus is 0x20000. Nothing
  // is reordered by precedence, a minus sign has the same code before an operand as between two,
  // and 2e3 counts as real for its exponent.
  const std::uint32_t integer = 0x0000FFFF, real = 0x0017FFFF, string = 0x0003FFFF;
  struct Row {
    const wchar_t* text;
    V codes;
  };
  const Row rows[] = {
      {L"1 + 2 * 3", V{integer, 0x20000, integer, 0x60000, integer}},
      {L"-(2.5 mod 2) ^ 3", V{0x40000, 0x180000, real, 0xA0000, integer, 0x160000, 0xC0000, integer}},
      {L"1 - -2", V{integer, 0x40000, 0x40000, integer}},
      {L"\"a b\" + \"\"", V{string, 0x20000, string}},
      {L"1 and 2 or 3 xor 4 / 5", V{integer, 0xE0000, integer, 0x100000, integer, 0x120000, integer, 0x80000, integer}},
      {L"(1, 2e3)", V{0x180000, integer, 0x140000, real, 0x160000}},
  };
  for (const Row& row : rows) EXPECT_EQ(Codes(Tokens(row.text)), row.codes) << testing::PrintToString(std::wstring(row.text));
  // The quotes are taken off and the space inside is kept.
  EXPECT_EQ(*Tokens(L"\"a b\"").items()[0].text, L"a b");
  EXPECT_THROW(Tokens(L"1 # 2"), std::invalid_argument);
  EXPECT_THROW(Tokens(L"\"open"), std::invalid_argument);
}

// The special object's value and string of a fixed index keep it at token
// offset 10, where object tokens keep theirs.
TEST(EventChunks, ASystemTokenAtAnIndex) {
  const std::vector<std::uint8_t> stream = Tokens().SystemAtIndex(-1, 24, 0x1234).Encode(StringWidth::Wide);
  // Type -1, number 24 and size 12, four zero bytes, then the index at offset 10, low byte first.
  // The last six bytes are the end token, whose size is 6.
  const std::vector<std::uint8_t> expected = {0xFF, 0xFF, 0x18, 0x00, 12, 0, 0, 0, 0, 0, 0x34, 0x12,
                                              0,    0,    0,    0,    6,  0};
  EXPECT_EQ(stream, expected);
}

TEST(EventChunks, TheChunkAsWritten) {
  EventsHeaderSpec events;
  events.groups = {GroupSpec{0, {}, {}}, GroupSpec{0, {}, {}}};
  // Each empty group takes 16 bytes, so a split at byte 16 puts one group in each block.
  events.blockSplits = {16};
  events.strayMarkers = {{1, 0xABCDEF01}};
  // Written as the size after "ERes" in place of the real one; the groups themselves take only 32
  // bytes.
  events.sizeOverride = 40;
  const WrittenEvents written = WriteEvents(events, StringWidth::Wide);
  const std::vector<std::uint8_t>& chunk = written.chunk;
  std::int16_t counts[17];
  // The counts follow 4 bytes of marker and 6 of other fields, and take 17 * 2 = 34 bytes.
  std::memcpy(counts, chunk.data() + 10, sizeof counts);
  const std::int16_t expected[17] = {6, 12, 23, 8, 10, 9, 40, 0, 0, 1, 0, 3, 0, 0, 1, 0, 4};
  EXPECT_EQ(std::memcmp(counts, expected, sizeof counts), 0) << "player to sub-application";
  // "ERes" 40, "ERev" 16 bytes, the stray word, "ERev" 16 bytes, "<<ER".
  const std::size_t at = 4 + 6 + 34 + 2;
  // Copies the value because at is 46, which is not aligned for a 32-bit read.
  auto word = [&](std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, chunk.data() + offset, sizeof value);
    return value;
  };
  EXPECT_EQ(word(at), 0x73655245u);
  EXPECT_EQ(word(at + 4), 40u);
  EXPECT_EQ(word(at + 8), 0x76655245u);
  EXPECT_EQ(word(at + 12), 16u);
  // The first block's data runs from at + 16 to at + 32, so the stray word stands just before the
  // second block's marker.
  EXPECT_EQ(word(at + 32), 0xABCDEF01u);
  EXPECT_EQ(word(at + 36), 0x76655245u);
  EXPECT_EQ(word(at + 60), 0x52453C3Cu);
  EXPECT_EQ(chunk.size(), at + 64);
  // These offsets count group bytes only, without the markers, the sizes or the stray word.
  EXPECT_EQ(written.groups, (std::vector<std::size_t>{0, 16}));
}

}  // namespace
}  // namespace qvx::tools
