// Tokens of RTF input: control words by a hash code of their first seven
// letters, the group and entry separators, and runs of text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qvx::player {

// h = h * 14 + (letter - 96) / 2 over at most the first seven letters.
// Words that share a code are taken for one another; only "\qc" and "\pc"
// are told apart (see kRtfQc).
constexpr std::int32_t RtfWordCode(std::string_view word) {
  std::int32_t h = 0;
  for (std::size_t i = 0; i < word.size() && i < 7; ++i) h = h * 14 + (static_cast<std::int32_t>(word[i]) - 96) / 2;
  return h;
}

inline constexpr std::int32_t kRtfText = -1;
inline constexpr std::int32_t kRtfOpen = '{';
inline constexpr std::int32_t kRtfClose = '}';
inline constexpr std::int32_t kRtfSemicolon = ';';
inline constexpr std::int32_t kRtfStar = '\\' + '*';
// "\qc" hashes as "\pc" does; it alone gets a code of its own.
inline constexpr std::int32_t kRtfQc = 114;
// The inverse toggle of this system's own RTF is recognised by its code
// alone; "\cinverse" is the word that has it.
inline constexpr std::int32_t kRtfInverseWord = 9980455;

struct RtfToken {
  std::int32_t code = kRtfText;
  std::int32_t parameter = -1;  // 16-bit value, -1 when the word has none
  bool hasParameter = false;
  std::array<char, 257> text{};  // the word, or the text collected; zero-ended
  std::int32_t length = 0;
};

// Reads tokens from bytes; with an OEM character set in force every byte
// is converted to ANSI as it is read.
class RtfTokenizer {
 public:
  RtfTokenizer(const std::uint8_t* bytes, std::size_t length) : at_(bytes), end_(bytes + length) {}

  // False at the end of the input (text still pending is dropped).
  bool Next(RtfToken& token);
  void UseOemCharacters(bool oem);

 private:
  bool Peek(std::uint8_t& c) const;
  std::uint8_t Take();
  void Add(RtfToken& token, std::uint8_t c) const;

  const std::uint8_t* at_;
  const std::uint8_t* end_;
  bool oem_ = false;
  std::array<std::uint8_t, 256> oemToAnsi_{};
};

}  // namespace qvx::player
