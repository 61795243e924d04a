/*
 * Splits RTF bytes into tokens: a control word with its parameter, a single separator or symbol,
 * or a stretch of text. Next gathers text until a backslash, brace or semicolon and hands it out
 * with that byte unread, so the following call starts on it. Input passes through Peek and Take,
 * which apply the OEM table while it is switched on, so a switch between calls affects just the
 * bytes still ahead.
 */
#include "objects/rtf/rtf_tokens.h"

#include <windows.h>

namespace qvx::player {

namespace {

bool IsLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One less than the size of RtfToken's text array, which leaves room for the closing zero.
constexpr std::int32_t kTextLimit = 256;

}  // namespace

void RtfTokenizer::UseOemCharacters(bool oem) {
  if (oem && !oem_) {
    char bytes[256];
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
    OemToCharBuffA(bytes, bytes, 256);
    for (int i = 0; i < 256; ++i) oemToAnsi_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
  }
  oem_ = oem;
}

bool RtfTokenizer::Peek(std::uint8_t& c) const {
  if (at_ >= end_) return false;
  c = oem_ ? oemToAnsi_[*at_] : *at_;
  return true;
}

// Does not check for the end: the caller must have had true from Peek first.
std::uint8_t RtfTokenizer::Take() {
  const std::uint8_t c = oem_ ? oemToAnsi_[*at_] : *at_;
  ++at_;
  return c;
}

void RtfTokenizer::Add(RtfToken& token, std::uint8_t c) const {
  if (token.length < kTextLimit) token.text[static_cast<std::size_t>(token.length++)] = static_cast<char>(c);
  token.text[static_cast<std::size_t>(token.length)] = 0;
}

bool RtfTokenizer::Next(RtfToken& token) {
  token.code = kRtfText;
  token.parameter = -1;
  token.hasParameter = false;
  token.length = 0;
  token.text[0] = 0;
  std::uint8_t c = 0;
  for (;;) {
    if (!Peek(c)) return false;
    if (c == '\\' || c == '{' || c == '}' || c == ';') {
      // For ab\'41c the text ab goes out first; the next token starts with the A of the hex pair
      // and goes on with c.
      if (token.length > 0) return true;
      Take();
      if (c != '\\') {
        token.code = c;
        Add(token, c);
        return true;
      }
      std::uint8_t n = 0;
      if (!Peek(n)) return false;
      if (IsLetter(n)) {
        while (Peek(n) && IsLetter(n)) Add(token, Take());
        token.code = RtfWordCode(std::string_view(token.text.data(), static_cast<std::size_t>(token.length)));
        // p and q both halve to 8 and c to 1, so both words hash to 8 * 14 + 1 = 113.
        if (token.length == 2 && token.text[0] == 'q' && token.text[1] == 'c') token.code = kRtfQc;
        bool negative = false;
        if (Peek(n) && n == '-') {
          Take();
          negative = true;
        }
        // Digits keep their 16-bit value, however many there are.
        std::uint32_t value = 0;
        while (Peek(n) && IsDigit(n)) {
          value = (value * 10 + static_cast<std::uint32_t>(Take() - '0')) & 0xFFFF;
          token.hasParameter = true;
        }
        if (token.hasParameter) {
          // -720 becomes 65536 - 720 = 64816, which reads as -720 in 16 signed bits; 40000 reads
          // as -25536.
          const auto bits = static_cast<std::uint16_t>(negative ? 0x10000 - value : value);
          token.parameter = static_cast<std::int16_t>(bits);
        }
        // One space merely ends the word; a second one is text.
        if (Peek(n) && n == ' ') Take();
        return true;
      }
      Take();
      // Symbols that stand for characters carry on the text.
      switch (n) {
        case '\'': {
          int value = 0;
          for (int digit = 0; digit < 2; ++digit) {
            std::uint8_t h = 0;
            if (!Peek(h) || HexValue(h) < 0) break;
            value = value * 16 + HexValue(Take());
          }
          Add(token, static_cast<std::uint8_t>(value));
          std::uint8_t space = 0;
          if (Peek(space) && (space == ' ' || space == '\t')) Add(token, Take());
          break;
        }
        case '\\':
        case '{':
        case '}':
          Add(token, n);
          break;
        case '-':
          Add(token, 27);
          break;
        case '_':
          Add(token, 26);
          break;
        case '~':
          Add(token, 202);
          break;
        default:
          // Pending text went out earlier, so the token holds just these two characters; \*
          // arrives as kRtfStar.
          token.code = '\\' + n;
          Add(token, '\\');
          Add(token, n);
          return true;
      }
      if (token.length >= kTextLimit) return true;
      continue;
    }
    Take();
    // Raw line breaks and zero bytes neither count as text nor end it.
    if (c == 0 || c == '\n' || c == '\r') continue;
    Add(token, c);
    if (token.length >= kTextLimit) return true;
  }
}

}  // namespace qvx::player
