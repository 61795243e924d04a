// The segments of a laid-out line: the characters of one word that belong
// to one run, with their place in pixels. Drawing, selection and character
// rectangles walk them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "objects/rtf/rtf_measure.h"

namespace qvx::player {

struct RtfSegment {
  RtfRun* run = nullptr;
  const RtfWord* word = nullptr;
  std::int32_t first = 0;  // character
  std::int32_t length = 0;
  std::int32_t left = 0;  // pixels
  std::int32_t right = 0;
  char mark = 0;  // '\t' or '\n' for a tab or a line feed, else 0
};

// Calls `visit(const RtfSegment&)` for every segment of the line, the
// line's left edge at `left`.
template <typename Visit>
void ForEachRtfSegment(RtfDocument& document, RtfParagraph& paragraph, const RtfLine& line, std::int32_t left,
                       Visit&& visit) {
  RtfRunCursor cursor(document, paragraph);
  const auto wordCount = static_cast<std::int32_t>(paragraph.words.size());
  const std::int32_t end = std::min(line.firstWord + line.wordCount, wordCount);
  for (std::int32_t w = std::max(0, line.firstWord); w < end; ++w) {
    const RtfWord& word = paragraph.words[static_cast<std::size_t>(w)];
    std::int32_t x = left + RtfPixels(document, word.x);
    std::int32_t c = word.first;
    const std::int32_t wordEnd = std::min(word.first + word.length, paragraph.Length());
    while (c < wordEnd) {
      RtfSegment segment;
      segment.word = &word;
      segment.first = c;
      segment.left = x;
      cursor.At(c);
      segment.run = cursor.Run();
      const char first = paragraph.text[static_cast<std::size_t>(c)];
      std::int32_t width = 0;
      if (first == '\t' || first == '\n') {
        segment.mark = first;
        width = first == '\t' ? RtfPixels(document, word.width) : cursor.At(c).width;
        ++c;
      } else {
        const std::int32_t runEnd = segment.run ? segment.run->start + segment.run->length : c + 1;
        const std::int32_t segmentEnd = std::min(wordEnd, std::max(runEnd, c + 1));
        for (; c < segmentEnd; ++c) width += cursor.At(c).width;
      }
      if (segment.run && (segment.run->flags & kRtfHidden) && !(document.flags & kRtfShowHidden)) width = 0;
      segment.length = c - segment.first;
      segment.right = x + width;
      x += width;
      visit(static_cast<const RtfSegment&>(segment));
    }
  }
}

}  // namespace qvx::player
