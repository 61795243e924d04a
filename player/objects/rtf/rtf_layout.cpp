// Paragraphs into words and lines, and the rectangles of paragraphs and texts.
#include "objects/rtf/rtf_layout.h"

#include <algorithm>

#include "objects/rtf/rtf_measure.h"

namespace qvx::player {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Width, ascent and height of every word (tabs are measured when their place
// in a line is known).
void MeasureWords(RtfDocument& document, RtfParagraph& paragraph) {
  RtfRunCursor cursor(document, paragraph);
  for (RtfWord& word : paragraph.words) {
    std::int32_t width = 0, ascent = 0, height = 0;
    for (std::int32_t c = word.first; c < word.first + word.length; ++c) {
      const RtfRunCursor::Character measured = cursor.At(c);
      // A character that doesn't count adds neither width nor height, so a word made only of such
      // characters measures zero.
      if (!measured.counts) continue;
      width += measured.width;
      ascent = std::max(ascent, measured.ascent);
      height = std::max(height, measured.height);
    }
    // Measured in zoomed pixels but stored in unzoomed twips; RtfPixels applies the zoom again
    // when rectangles are made.
    word.width = RtfTwips(document, width);
    word.ascent = RtfTwips(document, ascent);
    word.height = RtfTwips(document, height);
  }
}

// Fills lines greedily: each takes words until the next would pass the right limit. Word places
// and line sizes are in twips, and line.y counts from below the space before the paragraph.
void BreakRtfLines(RtfDocument& document, RtfParagraph& paragraph) {
  const std::int32_t available = (document.view.right - document.view.left) * kRtfTwipsPerPixel -
                                 paragraph.rightIndent;
  auto& words = paragraph.words;
  auto& lines = paragraph.lines;
  lines.clear();
  const std::int32_t wordCount = static_cast<std::int32_t>(words.size());
  std::int32_t lineY = 0;
  std::int32_t next = 0;
  while (next < wordCount) {
    RtfLine line;
    line.firstWord = next;
    line.y = lineY;
    // Only the first line adds the first-line indent.
    const std::int32_t start =
        lines.empty() ? paragraph.firstIndent + paragraph.leftIndent : paragraph.leftIndent;
    std::int32_t position = start;
    std::int32_t ascent = 0;
    while (next < wordCount) {
      RtfWord& word = words[static_cast<std::size_t>(next)];
      // Set before the tab test because a tab's width depends on where it stands.
      word.x = position - start;
      if (word.length == 1 && paragraph.text[static_cast<std::size_t>(word.first)] == '\t') {
        word.width = RtfTabWidth(document, paragraph, word) * kRtfTwipsPerPixel;  // unzoomed already
      }
      // The first word is taken whatever its width; otherwise a word wider than the view would
      // never be placed and the loop would not end. Words without height don't count as content
      // either. With 3000 available and the line at 2500, a word of 600 would reach 3100 and
      // breaks. `next` stays on it, so the new line places it afresh, tabs included.
      if (line.wordCount > 0 && line.height > 0 && position + word.width > available) break;
      position += word.width;
      line.height = std::max(line.height, word.height);
      ascent = std::max(ascent, word.ascent);
      ++line.wordCount;
      ++next;
    }
    // Every word gets the line's largest ascent so that fonts of different sizes share one
    // baseline.
    for (std::int32_t w = line.firstWord; w < next; ++w) words[static_cast<std::size_t>(w)].ascent = ascent;
    line.width = position - paragraph.leftIndent;
    switch (paragraph.alignment) {
      case 1:
        line.x = std::max(0, available - paragraph.leftIndent - position);
        break;
      case 2:
        line.x = std::max(0, (available - position) / 2);
        break;
      default:
        line.x = paragraph.firstIndent;
        break;
    }
    lineY += line.height;
    lines.push_back(line);
  }
}

}  // namespace

// A tab or line break is a word by itself. Other words keep the blanks that follow them, so a line
// never starts with the spaces between two words. "ab  cd", a tab and "e" give four words: "ab  ",
// "cd", the tab and "e". Leading spaces form their own word.
void SplitRtfWords(RtfParagraph& paragraph) {
  auto& words = paragraph.words;
  words.clear();
  const std::string& text = paragraph.text;
  const std::int32_t length = paragraph.Length();
  // Counted first, so that the array is made once.
  std::size_t count = 0;
  for (std::int32_t c = 0; c < length; ++c) {
    const char here = text[static_cast<std::size_t>(c)];
    // These tests mirror the breaks in the loop below, so a change to one belongs in the other.
    // The count only reserves room and doesn't decide the words.
    count += c == 0 || here == '\t' || here == '\n' || text[static_cast<std::size_t>(c - 1)] == '\t' ||
             text[static_cast<std::size_t>(c - 1)] == '\n' || (!IsBlank(here) && text[static_cast<std::size_t>(c - 1)] == ' ');
  }
  words.reserve(count);
  std::int32_t c = 0;
  while (c < length) {
    RtfWord word;
    word.first = c;
    const char first = text[static_cast<std::size_t>(c++)];
    if (first != '\t' && first != '\n') {
      while (c < length) {
        const char next = text[static_cast<std::size_t>(c)];
        if (next == '\t' || next == '\n') break;
        if (!IsBlank(next) && IsBlank(text[static_cast<std::size_t>(c - 1)])) break;
        ++c;
      }
    }
    word.length = c - word.first;
    words.push_back(word);
  }
}

// The order is fixed: words must exist before they are measured, and must have widths before lines
// are broken.
void LayoutRtfParagraph(RtfDocument& document, RtfParagraph& paragraph) {
  ResetRtfDrawingState(document);
  auto& runs = paragraph.runs;
  // Only a paragraph that ends has a mark: the last run of a paragraph the
  // input left open is text and keeps its own font.
  if (runs.size() >= 2 && (runs.back().flags & kRtfParagraphMark)) {
    RtfRun& mark = runs.back();
    const RtfRun& before = runs[runs.size() - 2];
    // The run's cached font fits its old font and size, so it is given up before they change.
    if (mark.font != before.font || mark.size != before.size) DropRtfRunFont(document, mark);
    // The mark takes on the preceding text's font so that it can't make the last line taller than
    // that text does.
    mark.font = before.font;
    mark.size = before.size;
    mark.flags |= kRtfFontSet | kRtfSizeSet | kRtfParagraphMark;
  }
  paragraph.currentX = paragraph.leftIndent;
  paragraph.currentY = paragraph.spaceBefore;
  SplitRtfWords(paragraph);
  MeasureWords(document, paragraph);
  BreakRtfLines(document, paragraph);
  std::int32_t width = 0;
  std::int32_t height = 0;
  for (const RtfLine& line : paragraph.lines) {
    width = std::max(width, line.x + line.width);
    height += line.height;
  }
  paragraph.width = width + paragraph.leftIndent;
  // The space before and after is part of the height, which is why rectangles can be stacked
  // without gaps.
  paragraph.height = paragraph.spaceBefore + paragraph.spaceAfter + height;
}

// Turns paragraph sizes from twips into pixels and stacks them down the document. Each paragraph
// starts at the previous one's rounded bottom, so rounding leaves no gap or overlap. It relies on
// the sizes LayoutRtfParagraph stored.
void LayoutRtfRects(RtfDocument& document) {
  std::int32_t y = 0;
  std::int32_t right = 0;
  for (RtfText& text : document.texts) {
    text.rect.left = right;
    text.rect.top = y;
    std::int32_t textRight = 0;
    for (RtfParagraph& paragraph : text.paragraphs) {
      RtfRect& rect = paragraph.rect;
      rect.left = RtfPixels(document, paragraph.leftIndent);
      rect.top = y;
      rect.right = rect.left + RtfPixels(document, paragraph.width);
      rect.bottom = rect.top + RtfPixels(document, paragraph.height);
      y = rect.bottom;
      textRight = std::max(textRight, rect.right);
    }
    text.rect.bottom = y;
    text.rect.right = textRight;
    right = std::max(right, textRight);
  }
  document.width = right;
  document.height = y;
}

// Places rectangles only: it doesn't split or break paragraphs, so those must have been laid out
// already.
void LayoutRtfDocument(RtfDocument& document, HDC dc) {
  BeginRtfDeviceContext(document, dc);
  LayoutRtfRects(document);
  EndRtfDeviceContext(document);
}

// Lays out one changed paragraph and gives the area to redraw. Returns 1 when its height changed,
// else 0; for a position with no paragraph it returns 0 and leaves `redraw` untouched.
std::int32_t RelayoutRtfParagraph(RtfDocument& document, RtfRect& redraw, const RtfPosition& position) {
  RtfParagraph* paragraph = document.Paragraph(position.text, position.paragraph);
  if (!paragraph) return 0;
  // Copied first, because LayoutRtfRects overwrites the rectangle.
  const RtfRect old = paragraph->rect;
  paragraph->words.clear();
  paragraph->lines.clear();
  LayoutRtfParagraph(document, *paragraph);
  // All rectangles are placed again, since a new height moves every paragraph below.
  LayoutRtfRects(document);
  const RtfRect now = paragraph->rect;
  redraw.top = std::min(old.top, now.top);
  // With the bottom unmoved nothing below has shifted, so the old and new rectangles together
  // cover the change. Otherwise the redraw spans the view's width and reaches down to its bottom,
  // or further if the paragraph does.
  if (old.bottom == now.bottom) {
    redraw.left = std::min(old.left, now.left);
    redraw.right = std::max(old.right, now.right);
    redraw.bottom = now.bottom;
  } else {
    POINT corners[2] = {{document.view.left, document.view.top}, {document.view.right, document.view.bottom}};
    if (document.dc) LPtoDP(document.dc, corners, 2);
    redraw.left = corners[0].x;
    redraw.right = corners[1].x;
    redraw.bottom = std::max<std::int32_t>(corners[1].y, now.bottom);
  }
  return (old.bottom - old.top) != (now.bottom - now.top) ? 1 : 0;
}

// Each edge is converted from its full distance in twips instead of adding rounded sizes. One
// line's bottom and the next line's top come from the same sum, so they meet exactly. The space
// before the paragraph is added here because line.y leaves it out.
RtfRect RtfLineRect(const RtfDocument& document, const RtfParagraph& paragraph, const RtfLine& line) {
  const RtfRect& p = paragraph.rect;
  return {p.left + RtfPixels(document, line.x), p.top + RtfPixels(document, line.y + paragraph.spaceBefore),
          p.left + RtfPixels(document, line.x + line.width),
          p.top + RtfPixels(document, line.y + paragraph.spaceBefore + line.height)};
}

}  // namespace qvx::player
