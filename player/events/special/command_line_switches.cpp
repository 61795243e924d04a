/*
 * Cuts the wanted text out of a command line without copying it: each step narrows a view, so a
 * part cut from the line is valid only as long as the caller's characters are. The line first
 * loses the source switches, then the program name and the blanks behind it. The rest is scanned
 * from left to right, quoted parts being skipped whole, up to the first switch that matches.
 */
#include "events/special/command_line_switches.h"

#include <cwctype>

#include "shell/program_options.h"

namespace qvx::player {

namespace {

constexpr wchar_t kQuote = L'"';
constexpr std::wstring_view kNoValue = L"empty";

bool IsBlank(wchar_t c) { return c == L' '; }

// The position behind a quoted part that starts at `at`: behind its
// closing quote, or the end.
std::size_t PastQuoted(std::wstring_view text, std::size_t at) {
  const std::size_t close = text.find(kQuote, at + 1);
  return close == std::wstring_view::npos ? text.size() : close + 1;
}

std::size_t NextBlank(std::wstring_view text, std::size_t at) {
  while (at < text.size() && !IsBlank(text[at])) ++at;
  return at;
}

// The program's name and the blanks after it passed over.
std::wstring_view Arguments(std::wstring_view line) {
  std::size_t at = !line.empty() && line[0] == kQuote ? PastQuoted(line, 0) : NextBlank(line, 0);
  while (at < line.size() && IsBlank(line[at])) ++at;
  return line.substr(at);
}

bool NameFollows(std::wstring_view text, std::size_t at, std::wstring_view name) {
  // The position can equal the text's size, when the switch sign is the last character, but not
  // exceed it, so the unsigned subtraction cannot wrap.
  if (text.size() - at < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::towupper(text[at + i]) != std::towupper(name[i])) return false;
  }
  return true;
}

// What a matched switch gives, its name ending before `at`.
std::wstring_view ValueAt(std::wstring_view text, std::size_t at) {
  if (at == text.size() || IsBlank(text[at])) return kNoValue;
  if (text[at] == kQuote) {
    const std::size_t close = text.find(kQuote, at + 1);
    // Without a closing quote, npos serves as the count and substr takes everything to the end.
    return text.substr(at + 1, close == std::wstring_view::npos ? close : close - at - 1);
  }
  // For the name "size" and the text "/size640 -x", `at` stands on the 6 and the value is "640".
  return text.substr(at, NextBlank(text, at) - at);
}

}  // namespace

std::wstring_view CommandLineBeforeSourceSwitches(std::wstring_view line) {
  return line.substr(0, FindSourceSwitch(line));
}

std::wstring_view CommandLineSwitchValue(std::wstring_view line, std::wstring_view name) {
  const std::wstring_view text = Arguments(CommandLineBeforeSourceSwitches(line));
  if (name.empty()) {
    if (text.empty()) return {};
    return text.substr(0, text[0] == kQuote ? PastQuoted(text, 0) : NextBlank(text, 0));
  }
  for (std::size_t at = 0; at < text.size();) {
    const wchar_t c = text[at];
    if (c == kQuote) {
      at = PastQuoted(text, at);
    } else if ((c == L'/' || c == L'-') && NameFollows(text, at + 1, name)) {
      return ValueAt(text, at + 1 + name.size());
    } else {
      // The sign needs no blank before it: with the name "x", the text "ab-x5" gives "5".
      ++at;
    }
  }
  return {};
}

}  // namespace qvx::player
