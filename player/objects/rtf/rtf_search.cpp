/*
 * Looks a stored string up in the words of a document and appends a selection range for a match.
 * StartRtfSearch keeps the string, the flag and the mode in the document; FindRtfText then carries
 * on from the search position and moves it, so repeated calls step through the matches. A find-all
 * call runs through the remaining texts at once. Comparison stays inside one word, so a string
 * that spans two words is not found. Ranges already in the document are left in place.
 */
#include "objects/rtf/rtf_search.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace qvx::player {

namespace {

// Bytes folded to one case, as the system's ANSI upper-casing does.
const std::array<std::uint8_t, 256>& CaseFold() {
  // Built on the first call and shared afterwards, so a comparison costs two table reads per byte.
  static const std::array<std::uint8_t, 256> fold = [] {
    std::array<std::uint8_t, 256> table{};
    char bytes[256];
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
    CharUpperBuffA(bytes + 1, 255);
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    return table;
  }();
  return fold;
}

bool SameFolded(const char* a, const char* b, std::size_t length) {
  const auto& fold = CaseFold();
  for (std::size_t i = 0; i < length; ++i) {
    if (fold[static_cast<std::uint8_t>(a[i])] != fold[static_cast<std::uint8_t>(b[i])]) return false;
  }
  return true;
}

bool IsAlphanumeric(char c) { return IsCharAlphaNumericA(c) != 0; }

// Whether the word holds the search string: anywhere in it, or with the
// whole-word flag at its start and over its whole leading run of letters
// and digits.
bool WordMatches(const char* word, std::size_t wordLength, const char* search, std::size_t length, bool wholeWord) {
  // Rules out the empty string, and lets SameFolded read length bytes of the word without passing
  // its end.
  if (length == 0 || wordLength < length) return false;
  if (wholeWord) {
    if (!SameFolded(word, search, length)) return false;
    // With the search string cat, the word "cat," has a run of 3 and matches; "cats" has a run of
    // 4 and does not.
    std::size_t run = 0;
    while (run < wordLength && IsAlphanumeric(word[run])) ++run;
    // A longer run would meet the search string's end (its zero).
    return run <= length;
  }
  for (std::size_t at = 0; at + length <= wordLength; ++at) {
    if (SameFolded(word + at, search, length)) return true;
  }
  return false;
}

}  // namespace

void AddRtfSelectionRange(RtfDocument& document, const RtfRange& range) {
  try {
    document.ranges.push_back(range);
  } catch (const std::bad_alloc&) {
  }
}

void StartRtfSearch(RtfDocument& document, const char* text, bool wholeWord, std::int32_t mode) {
  // Null text counts as empty. The copy stops one byte short of the buffer, so a zero is left to
  // end the string.
  std::size_t length = 0;
  while (text && length < sizeof document.searchString - 1 && text[length]) ++length;
  std::memset(document.searchString, 0, sizeof document.searchString);
  if (length) std::memcpy(document.searchString, text, length);
  document.wholeWord = wholeWord;
  document.searchMode = mode;
  document.searchPosition = {};
}

bool FindRtfText(RtfDocument& document) {
  const char* search = document.searchString;
  const std::size_t length = strnlen(search, sizeof document.searchString - 1);
  if (length == 0) return false;
  RtfPosition& from = document.searchPosition;
  if (from.text < 0) from = {};
  bool found = false;
  const auto textCount = static_cast<std::int32_t>(document.texts.size());
  for (std::int32_t t = from.text; t < textCount; ++t) {
    const RtfText& text = document.texts[static_cast<std::size_t>(t)];
    const auto paragraphCount = static_cast<std::int32_t>(text.paragraphs.size());
    const bool startText = t == from.text;
    for (std::int32_t p = startText ? std::max(0, from.paragraph) : 0; p < paragraphCount; ++p) {
      const RtfParagraph& paragraph = text.paragraphs[static_cast<std::size_t>(p)];
      const auto wordCount = static_cast<std::int32_t>(paragraph.words.size());
      const bool startParagraph = startText && p == from.paragraph;
      for (std::int32_t w = startParagraph ? std::max(0, from.word) : 0; w < wordCount; ++w) {
        const RtfWord& word = paragraph.words[static_cast<std::size_t>(w)];
        // The word's characters are read straight from the paragraph's buffer below, so a word
        // that reaches outside it is passed over.
        if (word.first < 0 || word.length < 0 || word.first + word.length > paragraph.Length()) continue;
        if (!WordMatches(paragraph.text.data() + word.first, static_cast<std::size_t>(word.length), search, length,
                         document.wholeWord)) {
          continue;
        }
        RtfRange range;
        range.start = {t, p, RtfLineAtCharacter(paragraph, word.first), w, word.first};
        range.end = range.start;
        range.end.character = word.first + static_cast<std::int32_t>(length);
        AddRtfSelectionRange(document, range);
        found = true;
        // The other two modes behave alike here and stop at the first match.
        if (document.searchMode == kRtfFindAll) continue;
        if (w + 1 < wordCount) {
          // The search resumes at the following word, not inside this one.
          from = {t, p, 0, w + 1, paragraph.words[static_cast<std::size_t>(w) + 1].first};
          from.line = RtfLineAtCharacter(paragraph, from.character);
        } else if (p + 1 < paragraphCount) {
          from = {t, p + 1, 0, 0, 0};
        } else {
          from = range.start;  // the last word: a find next selects it again
        }
        return true;
      }
    }
  }
  // Past the last text: another call finds nothing until StartRtfSearch resets the position.
  from = {textCount, 0, 0, 0, 0};
  return found;
}

}  // namespace qvx::player
