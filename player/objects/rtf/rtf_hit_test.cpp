// Which paragraph, line or word lies at a point, and where an element lies.
#include "objects/rtf/rtf_layout.h"
#include "objects/rtf/rtf_segments.h"

namespace qvx::player {

namespace {

// Right and bottom edges are outside, so rectangles that share an edge never both claim a point,
// and an empty one holds none.
bool Holds(const RtfRect& rect, std::int32_t x, std::int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

// Narrows from text to paragraph, line and word, stopping at `level`. The result points to an
// element of that level's type, so the caller must cast it accordingly. `position` is filled in on
// the way down, and a miss further in leaves the outer indexes already set.
const void* HitTestRtfDocument(const RtfDocument& document, RtfPosition& position, std::int32_t level,
                               std::int32_t x, std::int32_t y) {
  for (std::size_t t = 0; t < document.texts.size(); ++t) {
    const RtfText& text = document.texts[t];
    if (!Holds(text.rect, x, y)) continue;
    for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
      const RtfParagraph& paragraph = text.paragraphs[p];
      // LayoutRtfRects stacks paragraphs downwards, so once one starts below the point no later
      // one can hold it.
      if (paragraph.rect.top > y) return nullptr;
      // Only the height is compared, so a point beside a short paragraph still finds it.
      if (paragraph.rect.bottom <= y) continue;
      position.text = static_cast<std::int32_t>(t);
      position.paragraph = static_cast<std::int32_t>(p);
      if (level == kRtfLevelParagraph) return &paragraph;
      for (std::size_t l = 0; l < paragraph.lines.size(); ++l) {
        const RtfLine& line = paragraph.lines[l];
        const RtfRect rect = RtfLineRect(document, paragraph, line);
        // Space before and after a paragraph belongs to no line; a point there passes every line
        // and gives null.
        if (y < rect.top || y >= rect.bottom) continue;
        position.line = static_cast<std::int32_t>(l);
        if (level == kRtfLevelLine) return &line;
        if (line.wordCount <= 0) return nullptr;
        std::int32_t hit = -1;
        // A point beside the line takes the nearest end: the first word on the left, the last on
        // the right.
        if (x < rect.left) {
          hit = line.firstWord;
        } else if (x >= rect.right) {
          hit = line.firstWord + line.wordCount - 1;
        } else {
          for (std::int32_t w = line.firstWord; w < line.firstWord + line.wordCount; ++w) {
            const RtfWord& word = paragraph.words[static_cast<std::size_t>(w)];
            const std::int32_t left = rect.left + RtfPixels(document, word.x);
            const std::int32_t width = RtfPixels(document, word.width);
            // A word of no width takes any x from its left edge on that no earlier word has taken.
            if (x >= left && (width == 0 || x < left + width)) {
              hit = w;
              break;
            }
          }
        }
        // Each edge is rounded to pixels on its own, so a point can fall between two words and
        // leave `hit` at -1.
        if (hit < 0 || static_cast<std::size_t>(hit) >= paragraph.words.size()) return nullptr;
        position.word = hit;
        position.character = paragraph.words[static_cast<std::size_t>(hit)].first;
        return &paragraph.words[static_cast<std::size_t>(hit)];
      }
      return nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

// For lines and words the indexes in `position` are used directly. Any other inner level works
// from position.character alone and finds the line and word itself.
const void* GetRtfElementRect(RtfDocument& document, RtfRect& rect, const RtfPosition& position,
                              std::int32_t level) {
  RtfParagraph* paragraph = document.Paragraph(position.text, position.paragraph);
  if (!paragraph) return nullptr;
  if (level == kRtfLevelParagraph) {
    rect = paragraph->rect;
    return paragraph;
  }
  std::int32_t lineIndex = position.line;
  std::int32_t wordIndex = position.word;
  if (level != kRtfLevelLine && level != kRtfLevelWord) {
    if (position.character < 0 || position.character >= paragraph->Length()) return nullptr;
    wordIndex = RtfWordAtCharacter(*paragraph, position.character);
    lineIndex = RtfLineAtCharacter(*paragraph, position.character);
  }
  if (lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= paragraph->lines.size()) return nullptr;
  const RtfLine& line = paragraph->lines[static_cast<std::size_t>(lineIndex)];
  const RtfRect lineRect = RtfLineRect(document, *paragraph, line);
  if (level == kRtfLevelLine) {
    rect = lineRect;
    return &line;
  }
  // The word must lie on the chosen line, since its x counts from that line's start.
  if (wordIndex < line.firstWord || wordIndex >= line.firstWord + line.wordCount ||
      static_cast<std::size_t>(wordIndex) >= paragraph->words.size()) {
    return nullptr;
  }
  const RtfWord& word = paragraph->words[static_cast<std::size_t>(wordIndex)];
  const std::int32_t left = lineRect.left + RtfPixels(document, word.x);
  if (level == kRtfLevelWord) {
    rect = {left, lineRect.top, left + RtfPixels(document, word.width), lineRect.bottom};
    return &word;
  }
  if (position.character < word.first || position.character >= word.first + word.length) return nullptr;
  // The character's place: the widths of the word's characters before it.
  RtfLine single = line;
  // The copied line is cut down to one word so that the walk covers only that word's segments.
  single.firstWord = wordIndex;
  single.wordCount = 1;
  bool found = false;
  ForEachRtfSegment(document, *paragraph, single, lineRect.left, [&](const RtfSegment& segment) {
    // The walk isn't stopped from here, so `found` makes the remaining calls do nothing.
    if (found || position.character < segment.first || position.character >= segment.first + segment.length) return;
    RtfRunCursor cursor(document, *paragraph);
    std::int32_t x = segment.left;
    // For a segment starting at character 4 with left edge 100 and widths 7 and 8, character 6
    // starts at 115.
    for (std::int32_t c = segment.first; c < position.character; ++c) x += cursor.At(c).width;
    // A mark is drawn as one piece, so its character takes the width of the whole segment.
    const std::int32_t width = segment.mark ? segment.right - segment.left : cursor.At(position.character).width;
    rect = {x, lineRect.top, x + width, lineRect.bottom};
    found = true;
  });
  // Even for a character the returned element is its word; the character's own place is only in
  // `rect`.
  return found ? &word : nullptr;
}

}  // namespace qvx::player
