/*
 * Checks the cipher for data chunks and the preparation of its key. Text is appended to a zeroed
 * key buffer, the buffer is sealed, and DecipherChunkBuffer recognises the seal before it changes
 * the data in place. The expected bytes are RC4 output, so the masking of the key must not show in
 * the result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "runner/data/chunk_cipher.h"

namespace qvx::player {
namespace {

using Key = std::array<std::uint8_t, kApplicationKeySize>;

// The order is fixed: the text goes into a zeroed buffer first, because appending looks for the
// end of the text and sealing masks it.
Key SealedKey(const char* text) {
  Key key{};
  AppendTextAsBytes(key.data(), text);
  SealApplicationKey(key.data());
  return key;
}

std::vector<std::uint8_t> Deciphered(const Key& key, std::string text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(DecipherChunkBuffer(bytes.data(), bytes.size(), key.data()), 1);
  return bytes;
}

// The masked key deciphers with the plain RC4 stream of its text.
TEST(ChunkCipher, IsRc4KeyedWithThePlainKeyBytes) {
  EXPECT_EQ(Deciphered(SealedKey("Key"), "Plaintext"),
            (std::vector<std::uint8_t>{0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}));
  EXPECT_EQ(Deciphered(SealedKey("Wiki"), "pedia"), (std::vector<std::uint8_t>{0x10, 0x21, 0xBF, 0x04, 0x20}));
  const Key key = SealedKey("Secret");
  EXPECT_EQ(Deciphered(key, "Attack at dawn"),
            (std::vector<std::uint8_t>{0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}));
}

TEST(ChunkCipher, EveryCallStartsAFreshState) {
  const Key key = SealedKey("Key");
  EXPECT_EQ(Deciphered(key, "Plaintext"), Deciphered(key, "Plaintext"));
  std::vector<std::uint8_t> twice = Deciphered(key, "round trip");
  // RC4 combines data and key stream by exclusive or, so a second pass from a fresh state restores
  // the text.
  DecipherChunkBuffer(twice.data(), twice.size(), key.data());
  EXPECT_EQ(std::string(twice.begin(), twice.end()), "round trip");
}

TEST(ChunkCipher, AKeyNeverBuiltOrSpoiltDeciphersNothing) {
  std::vector<std::uint8_t> bytes = {1, 2, 3, 4};
  const Key zero{};
  EXPECT_EQ(DecipherChunkBuffer(bytes.data(), bytes.size(), zero.data()), 0);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));

  Key spoilt = SealedKey("Key");
  // "Key" fills bytes 0 to 2 and its terminator byte 3, so the check byte is byte 4.
  spoilt[4] ^= 1;  // the check byte behind the masked terminator
  EXPECT_EQ(DecipherChunkBuffer(bytes.data(), bytes.size(), spoilt.data()), 0);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));

  // The masked form depends on the seed: another seed does not recognise it.
  EXPECT_EQ(DecipherChunkBuffer(bytes.data(), bytes.size(), SealedKey("Key").data(), 0x11), 0);
}

TEST(ChunkCipher, AnEmptyKeySchedulesAsOneZeroByte) {
  const Key empty = SealedKey("");
  EXPECT_NE(empty, Key{}) << "the sealed empty key is masked and checked";
  // RC4 with the one-byte key 00.
  EXPECT_EQ(Deciphered(empty, std::string(4, '\0')), (std::vector<std::uint8_t>{0xDE, 0x18, 0x89, 0x41}));
}

TEST(ChunkCipher, KeyTextStopsAt254BytesAndTheKeyKeeps128) {
  const std::string longText(300, 'k');
  Key appended{};
  AppendTextAsBytes(appended.data(), longText.c_str());
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(appended.data())), kKeyTextLimit);
  // The text is already at its limit, so a further append adds nothing.
  AppendTextAsBytes(appended.data(), "more");
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(appended.data())), kKeyTextLimit);

  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string longer = text + text + text + text;  // 248 bytes
  // Sealing uses the first 128 bytes. The 248-byte text therefore acts like its first 128, while
  // 127 give another stream.
  const auto sample = Deciphered(SealedKey(longer.substr(0, kKeyLengthLimit).c_str()), "sample");
  EXPECT_EQ(Deciphered(SealedKey(longer.c_str()), "sample"), sample);
  EXPECT_NE(Deciphered(SealedKey(longer.substr(0, kKeyLengthLimit - 1).c_str()), "sample"), sample);
}

// A zero low byte is left out, as it would end the text early: U+0100 gives only 01, while U+4E2D
// gives 2D and then 4E.
TEST(ChunkCipher, WideTextGivesLowBytesThatAreNotZeroThenHighBytesFrom256On) {
  const struct {
    const wchar_t* text;
    const char* bytes;
  } cases[] = {
      {L"Ab", "Ab"},
      {L"\u00E9", "\xE9"},
      {L"\u0100", "\x01"},
      {L"\u4E2D", "\x2D\x4E"},
      {L"a\u0141z", "a\x41\x01z"},
  };
  for (const auto& c : cases) {
    Key key{};
    AppendTextAsBytes(key.data(), c.text);
    EXPECT_STREQ(reinterpret_cast<const char*>(key.data()), c.bytes) << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(ChunkCipher, OddIdsMaskTheFirstByteWithBothBytesOfTheId) {
  EXPECT_EQ(OddIdMask(0x2224), 0);
  // For an odd id the two bytes are combined by exclusive or: 0x22 and 0x23 give 0x01. Equal
  // bytes, as in 0x7F7F, give 0 although the id is odd.
  EXPECT_EQ(OddIdMask(0x2223), 0x22 ^ 0x23);
  EXPECT_EQ(OddIdMask(0x3337), 0x33 ^ 0x37);
  EXPECT_EQ(OddIdMask(0x7F7F), 0);
  EXPECT_EQ(OddIdMask(0x0001), 0x01);
}

}  // namespace
}  // namespace qvx::player
