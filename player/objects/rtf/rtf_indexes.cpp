/*
 * Converts between positions inside a paragraph and numbers that run through the whole document.
 * No running totals are stored: each search walks the paragraphs in order and subtracts their
 * counts until the number falls inside one. The cost therefore grows with the document, and
 * results follow the current layout, since words and lines exist only once a paragraph has been
 * split and broken. RtfPositionToCounts goes the other way and adds up what lies before a
 * position.
 */
#include "objects/rtf/rtf_indexes.h"

#include <algorithm>
#include <cstring>

namespace qvx::player {

namespace {

// Calls `visit(text, paragraph, count)` for every paragraph in order until it
// returns true; `count` is the number of the elements the visitor counts.
template <typename Count, typename Visit>
bool WalkParagraphs(const RtfDocument& document, Count count, Visit visit) {
  for (std::size_t t = 0; t < document.texts.size(); ++t) {
    const auto& paragraphs = document.texts[t].paragraphs;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
      // A visitor that returns true ends both loops, so paragraphs after the match are not
      // counted.
      if (visit(static_cast<std::int32_t>(t), static_cast<std::int32_t>(p), paragraphs[p], count(paragraphs[p]))) {
        return true;
      }
    }
  }
  return false;
}

std::int32_t WordsOf(const RtfParagraph& paragraph) { return static_cast<std::int32_t>(paragraph.words.size()); }
std::int32_t LinesOf(const RtfParagraph& paragraph) { return static_cast<std::int32_t>(paragraph.lines.size()); }

}  // namespace

// With paragraphs of 3, 0 and 4 words, n = 5 becomes 2 after the first, stays 2 past the empty one
// and picks word 2 of the third. `position` is left alone when nothing is found.
const RtfWord* FindRtfWord(const RtfDocument& document, RtfPosition& position, std::int32_t n) {
  if (n < 0) return nullptr;
  const RtfWord* found = nullptr;
  WalkParagraphs(document, WordsOf, [&](std::int32_t t, std::int32_t p, const RtfParagraph& paragraph, std::int32_t words) {
    if (n >= words) {
      n -= words;
      return false;
    }
    found = &paragraph.words[static_cast<std::size_t>(n)];
    // By now `n` has been reduced to the index within this paragraph.
    position = {t, p, RtfLineAtCharacter(paragraph, found->first), n, found->first};
    return true;
  });
  return found;
}

const RtfLine* FindRtfLine(const RtfDocument& document, RtfPosition& position, std::int32_t n) {
  if (n < 0) return nullptr;
  const RtfLine* found = nullptr;
  WalkParagraphs(document, LinesOf, [&](std::int32_t t, std::int32_t p, const RtfParagraph& paragraph, std::int32_t lines) {
    if (n >= lines) {
      n -= lines;
      return false;
    }
    found = &paragraph.lines[static_cast<std::size_t>(n)];
    const std::int32_t word = found->firstWord;
    // A line whose first word is out of range reports character 0 rather than reading past the
    // words.
    const std::int32_t character =
        word >= 0 && static_cast<std::size_t>(word) < paragraph.words.size() ? paragraph.words[static_cast<std::size_t>(word)].first : 0;
    position = {t, p, n, word, character};
    return true;
  });
  return found;
}

const RtfParagraph* FindRtfParagraph(const RtfDocument& document, RtfPosition& position, std::int32_t n) {
  if (n < 0) return nullptr;
  const RtfParagraph* found = nullptr;
  WalkParagraphs(document, [](const RtfParagraph&) { return 1; },
                 [&](std::int32_t t, std::int32_t p, const RtfParagraph& paragraph, std::int32_t) {
                   // Each paragraph counts as one: n = 0 stops at the first, n = 2 passes two and
                   // stops at the third.
                   if (n-- > 0) return false;
                   found = &paragraph;
                   position = {t, p, 0, 0, 0};
                   return true;
                 });
  return found;
}

RtfPosition RtfPositionToCounts(const RtfDocument& document, const RtfPosition& position) {
  RtfPosition counts = position;
  const auto textCount = static_cast<std::int32_t>(document.texts.size());
  // A text index past the end is held at the number of texts, so all of them are counted.
  const std::int32_t textIndex = std::clamp(position.text, 0, textCount);
  for (std::int32_t t = 0; t <= textIndex && t < textCount; ++t) {
    const auto& paragraphs = document.texts[static_cast<std::size_t>(t)].paragraphs;
    const std::size_t before =
        t < textIndex ? paragraphs.size()
                      : std::min(paragraphs.size(), static_cast<std::size_t>(std::max(0, position.paragraph)));
    // In the position's own text the paragraph index is already in `counts`, so only earlier texts
    // add to it.
    counts.paragraph += t < textIndex ? static_cast<std::int32_t>(before) : 0;
    for (std::size_t p = 0; p < before; ++p) {
      counts.line += LinesOf(paragraphs[p]);
      counts.word += WordsOf(paragraphs[p]);
    }
  }
  return counts;
}

std::size_t CopyRtfWordText(const RtfDocument& document, char (&buffer)[kRtfWordCopy], std::int32_t n) {
  buffer[0] = 0;
  RtfPosition position;
  const RtfWord* word = FindRtfWord(document, position, n);
  const RtfParagraph* paragraph = document.Paragraph(position.text, position.paragraph);
  if (!word || !paragraph) return 0;
  // Both ends are held within the paragraph's text, so the copy can't read outside it even if the
  // word no longer matches the text.
  const std::int32_t first = std::clamp(word->first, 0, paragraph->Length());
  const std::int32_t length = std::clamp(word->length, 0, paragraph->Length() - first);
  // One byte is kept for the zero: a word of 200 bytes gives 127 and the zero at index 127.
  const std::size_t copied = std::min(static_cast<std::size_t>(length), kRtfWordCopy - 1);
  std::memcpy(buffer, paragraph->text.data() + first, copied);
  buffer[copied] = 0;
  return copied;
}

}  // namespace qvx::player
