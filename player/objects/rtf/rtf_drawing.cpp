// Drawing the current text into a device context: backgrounds, marker
// strokes and text in three passes per line, then the focus rectangle and
// the inverted selection.
#include <algorithm>
#include <string>
#include <string_view>

#include "objects/rtf/rtf_layout.h"
#include "objects/rtf/rtf_segments.h"

namespace qvx::player {

namespace {

// An empty or inverted rectangle draws nothing, so callers can pass bands already cut to the view
// without testing them. FillRect leaves out the right and bottom edges, so bands that share an
// edge neither overlap nor leave a gap.
void FillRtfRect(HDC dc, const RtfRect& rect, COLORREF colour) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const RECT area{rect.left, rect.top, rect.right, rect.bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return;
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// The offset that takes document coordinates into the view.
struct ViewOffset {
  // With the view's left edge at 10 and a scroll of 30 the offset is -20, so document x 50 is
  // drawn at 30.
  std::int32_t x;
  std::int32_t y;
};

RtfRect Offset(RtfRect rect, ViewOffset offset) {
  return {rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y};
}

// The marker stroke: a brush-like polygon over the segment, on a grid of
// 0 to 99 scaled by its height.
void DrawMarker(HDC dc, const RtfRect& rect, COLORREF colour) {
  // The left side runs from top to bottom, with negative x reaching out beyond the segment. The
  // right side then runs from bottom to top, so the two lists joined make one closed outline.
  static constexpr POINT kLeft[9] = {{0, 0},   {-50, 0},  {-15, 15}, {-60, 20}, {-20, 40},
                                     {-80, 50}, {-35, 70}, {-115, 99}, {0, 99}};
  static constexpr POINT kRight[8] = {{50, 99}, {15, 70}, {60, 50}, {20, 40},
                                      {80, 20}, {35, 15}, {115, 0}, {0, 0}};
  const std::int32_t h = rect.bottom - rect.top;
  POINT points[17];
  for (int i = 0; i < 9; ++i) {
    // Multiplying before dividing keeps the precision of the integer grid. At a height of 33 the
    // point (-50, 0) gives -1650 / 99 = -16, which puts it 17 pixels left of the segment.
    points[i] = {rect.left - 1 + kLeft[i].x * h / 99, rect.top + kLeft[i].y * h / 99};
  }
  for (int i = 0; i < 8; ++i) {
    points[9 + i] = {rect.right + kRight[i].x * h / 99, rect.top + kRight[i].y * h / 99};
  }
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return;
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // Without the null pen, Polygon would also draw a border in whatever pen the device context
  // holds.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const int oldFill = SetPolyFillMode(dc, WINDING);
  Polygon(dc, points, 17);
  SetPolyFillMode(dc, oldFill);
  // The old pen and brush go back first, because a brush must not be deleted while it is selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

void DrawHatch(HDC dc, const RtfRect& rect, COLORREF colour) {
  HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, colour);
  if (!brush) return;
  // Transparent mode leaves the gaps between the hatch lines untouched, so the background filled
  // earlier shows through.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const RECT area{rect.left, rect.top, rect.right, rect.bottom};
  FillRect(dc, &area, brush);
  SetBkMode(dc, oldMode);
  DeleteObject(brush);
}

void DrawDottedLine(HDC dc, std::int32_t left, std::int32_t right, std::int32_t y, COLORREF colour) {
  // Every second pixel is set and the right edge is left out: from 10 to 15 that is 10, 12 and 14.
  for (std::int32_t x = left; x < right; x += 2) SetPixel(dc, x, y, colour);
}

std::wstring_view Widened(RtfDocument& document, const char* bytes, std::int32_t length) {
  // The result is a view into this one buffer of the document, so it holds only until the next
  // call.
  std::wstring& wide = document.drawnText;
  wide.resize(static_cast<std::size_t>(std::max(length, 0)));
  const UINT codePage = document.codePage ? document.codePage : CP_ACP;
  // The call is skipped for lengths of zero or less, since MultiByteToWideChar rejects 0 and takes
  // -1 to mean a null-terminated string. A failed conversion returns 0 and so gives an empty view.
  const int made = length > 0 ? MultiByteToWideChar(codePage, 0, bytes, length, wide.data(), length) : 0;
  wide.resize(static_cast<std::size_t>(std::max(made, 0)));
  return wide;
}

// Outlines: the text in the outline's colour at every offset (dx, dy) with
// |dx| <= w, |dy| <= w and |dx| + |dy| <= w + 1, the axes first. That is
// about 2w² drawings of the text: wider outlines stroke the glyphs' path
// with a round pen instead, which covers the same ring in one drawing.
constexpr std::int32_t kOffsetOutlineWidth = 3;

// Draws in the text colour already set on the device context, so the caller sets it first. A width
// of 3 takes 12 drawings on the axes and 24 off them.
void DrawOutlineByOffsets(HDC dc, std::int32_t x, std::int32_t y, std::wstring_view text, std::int32_t w) {
  const int count = static_cast<int>(text.size());
  for (std::int32_t d = 1; d <= w; ++d) {
    for (const POINT step : {POINT{d, 0}, POINT{-d, 0}, POINT{0, d}, POINT{0, -d}}) {
      TextOutW(dc, x + step.x, y + step.y, text.data(), count);
    }
  }
  for (std::int32_t dx = 1; dx <= w; ++dx) {
    for (std::int32_t dy = 1; dx + dy <= w + 1 && dy <= w; ++dy) {
      for (const POINT sign : {POINT{1, 1}, POINT{-1, 1}, POINT{1, -1}, POINT{-1, -1}}) {
        TextOutW(dc, x + sign.x * dx, y + sign.y * dy, text.data(), count);
      }
    }
  }
}

void DrawOutlineByStroke(HDC dc, std::int32_t x, std::int32_t y, std::wstring_view text, std::int32_t w,
                         COLORREF colour) {
  const LOGBRUSH brush{BS_SOLID, colour, 0};
  // The pen is centred on the glyph's edge, so 2w + 1 pixels reach w to each side of it: a width
  // of 4 needs a pen of 9.
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, static_cast<DWORD>(2 * w + 1),
                          &brush, 0, nullptr);
  if (!pen) return;
  if (BeginPath(dc)) {
    // Between BeginPath and EndPath the text is recorded as outlines and not drawn. The background
    // mode must be transparent here, or the path would take in the character cells as well;
    // DrawRtfDocument sets it.
    TextOutW(dc, x, y, text.data(), static_cast<int>(text.size()));
    EndPath(dc);
    HGDIOBJ previous = SelectObject(dc, pen);
    StrokePath(dc);
    SelectObject(dc, previous);
  }
  DeleteObject(pen);
}

// Expects the run's font to be selected and the text alignment to be on the baseline, as
// DrawRtfParagraph and DrawRtfDocument arrange.
void DrawSegmentText(RtfDocument& document, HDC dc, const RtfParagraph& paragraph, const RtfSegment& segment,
                     std::int32_t baseline, const RtfRect& rect) {
  const RtfRun& run = *segment.run;
  COLORREF text = 0, back = 0;
  RtfRunColours(document, run, text, back);
  // The paragraph mark takes the document's default text colour, whatever the colours of its run.
  if (segment.mark == '\n') text = RtfDrawnColour(document, document.defaultText);
  std::wstring_view wide;
  if (segment.mark == '\t') {
    wide = L"\t";
  } else if (segment.mark == '\n') {
    const char pilcrow = static_cast<char>(0xB6);
    wide = Widened(document, &pilcrow, 1);
  } else {
    wide = Widened(document, paragraph.text.data() + segment.first, segment.length);
  }
  const int count = static_cast<int>(wide.size());
  if (run.flags & kRtfHidden) {
    // The bottom edge lies outside the rectangle, so the dots go on the last row within it.
    DrawDottedLine(dc, rect.left, rect.right, rect.bottom - 1, text);
  }
  if (run.flags & kRtfOutline) {
    // An outline of width 0 is still drawn one pixel wide.
    const std::int32_t w = std::clamp<std::int32_t>(run.outlineWidth, 1, 255);
    SetTextColor(dc, text);
    if (w <= kOffsetOutlineWidth) {
      DrawOutlineByOffsets(dc, segment.left, baseline, wide, w);
    } else {
      DrawOutlineByStroke(dc, segment.left, baseline, wide, w, text);
    }
    const std::int32_t outline = RtfColourOfIndex(document, run.outlineColour);
    // Without a usable outline colour the letters are filled with the document's background, which
    // makes them look hollow.
    const COLORREF inside =
        run.outlineColour != 0 && outline != -1 ? static_cast<COLORREF>(outline) : document.background;
    SetTextColor(dc, RtfDrawnColour(document, inside));
  } else {
    SetTextColor(dc, text);
  }
  // For outlined text this drawing comes last and covers the part of the outline that fell inside
  // the letters.
  TextOutW(dc, segment.left, baseline, wide.data(), count);
}

// What the paragraphs of one drawing share. The last bottom edge carries over from one paragraph
// to the next, so the gap between them is filled as well.
struct DrawPass {
  RtfDocument& document;
  HDC dc;
  ViewOffset offset;
  bool fill;
  std::int32_t lastBottom;  // of the last line drawn, view coordinates
};

// The three passes each cover the whole line before the next begins. Marker strokes reach past
// their segment, so drawing segment by segment would let a neighbour's background cover them, or a
// stroke cover text already drawn.
void DrawRtfParagraph(DrawPass& pass, RtfParagraph& paragraph) {
  RtfDocument& document = pass.document;
  const RtfRect& view = document.view;
  const bool showMarks = (document.flags & kRtfShowHidden) != 0;
  for (const RtfLine& line : paragraph.lines) {
    const RtfRect rect = Offset(RtfLineRect(document, paragraph, line), pass.offset);
    if (pass.fill) {
      // Fills the gap above the line: with the last bottom at 40 and this top at 44, the band from
      // 40 to 44. Lines that touch or overlap give an empty band, which is skipped.
      FillRtfRect(pass.dc, {view.left, std::max(pass.lastBottom, view.top), view.right, std::min(rect.top, view.bottom)},
                  RtfDrawnColour(document, document.background));
      FillRtfRect(pass.dc, {view.left, std::max(rect.top, view.top), view.right, std::min(rect.bottom, view.bottom)},
                  RtfDrawnColour(document, document.background));
    }
    // Set before the visibility test, so lines outside the view also move the edge on.
    pass.lastBottom = rect.bottom;
    if (rect.bottom <= view.top || rect.top >= view.bottom) continue;
    for (int step = 1; step <= 3; ++step) {
      ForEachRtfSegment(document, paragraph, line, rect.left, [&](const RtfSegment& segment) {
        if (!segment.run) return;
        const RtfRun& run = *segment.run;
        const bool hidden = (run.flags & kRtfHidden) != 0;
        if (hidden && !showMarks) return;
        if (segment.mark && !showMarks) return;
        const RtfRect area{segment.left, rect.top, segment.right, rect.bottom};
        COLORREF text = 0, back = 0;
        RtfRunColours(document, run, text, back);
        if (step == 1) {
          if (segment.mark == '\n') return;
          // Other runs need no fill of their own. Inverse counts here only together with a text
          // colour, since both bits must be set.
          if ((run.flags & kRtfBackColourSet) ||
              (run.flags & (kRtfInverse | kRtfTextColourSet)) == (kRtfInverse | kRtfTextColourSet)) {
            FillRtfRect(pass.dc, area, back);
          }
          if (run.flags & kRtfHatch) {
            // A hatch colour of -1 falls back to black.
            const std::int32_t hatch = RtfColourOfIndex(document, run.hatchColour);
            DrawHatch(pass.dc, area, RtfDrawnColour(document, hatch != -1 ? static_cast<COLORREF>(hatch) : 0));
          }
        } else if (step == 2) {
          if (run.flags & kRtfMarker) DrawMarker(pass.dc, area, back);
        } else {
          SelectRtfRunFont(document, *segment.run, true);
          // The text hangs from its baseline: a line top of 100 and an ascent of 12 pixels put it
          // at 112.
          DrawSegmentText(document, pass.dc, paragraph, segment, rect.top + RtfPixels(document, segment.word->ascent),
                          area);
        }
      });
    }
  }
}

// Inverts the characters from `start` to `end` (both included) of the
// current text, line by line.
void InvertRtfSelection(RtfDocument& document, HDC dc, ViewOffset offset) {
  // The ends are copied, so swapping and clamping them leaves the stored selection as it was.
  RtfPosition start = document.selection.start;
  RtfPosition end = document.selection.end;
  auto key = [](const RtfPosition& p) { return std::pair(p.paragraph, p.character); };
  if (key(end) < key(start)) std::swap(start, end);
  RtfText* text = document.CurrentText();
  if (!text || text->paragraphs.empty()) return;
  const auto last = static_cast<std::int32_t>(text->paragraphs.size()) - 1;
  start.paragraph = std::clamp(start.paragraph, 0, last);
  end.paragraph = std::clamp(end.paragraph, 0, last);
  for (std::int32_t p = start.paragraph; p <= end.paragraph; ++p) {
    RtfParagraph& paragraph = text->paragraphs[static_cast<std::size_t>(p)];
    if (paragraph.Length() == 0) continue;
    // The first paragraph starts at the selected character and the last one stops there; those
    // between are taken whole. A selection from paragraph 2, character 5 to paragraph 4, character
    // 3 inverts the rest of 2, all of 3 and characters 0 to 3 of 4.
    const std::int32_t from = p == start.paragraph ? std::clamp(start.character, 0, paragraph.Length() - 1) : 0;
    const std::int32_t to =
        p == end.paragraph ? std::clamp(end.character, 0, paragraph.Length() - 1) : paragraph.Length() - 1;
    // Clamping can turn the order round. When both ends lay past the last paragraph they land in
    // the same one, and characters 8 and 2 would then run backwards.
    if (from > to) continue;
    const std::int32_t firstLine = RtfLineAtCharacter(paragraph, from);
    const std::int32_t lastLine = RtfLineAtCharacter(paragraph, to);
    for (std::int32_t l = firstLine; l <= lastLine && static_cast<std::size_t>(l) < paragraph.lines.size(); ++l) {
      const RtfLine& line = paragraph.lines[static_cast<std::size_t>(l)];
      const RtfRect rect = Offset(RtfLineRect(document, paragraph, line), offset);
      // Lines are inverted over their full width except at the two ends. If a character's
      // rectangle can't be had, the line's own edge stands.
      std::int32_t left = rect.left, right = rect.right;
      RtfRect character;
      if (p == start.paragraph && l == firstLine &&
          GetRtfElementRect(document, character, {document.currentTextIndex, p, l, 0, from}, kRtfLevelCharacter)) {
        left = character.left + offset.x;
      }
      if (p == end.paragraph && l == lastLine &&
          GetRtfElementRect(document, character, {document.currentTextIndex, p, l, 0, to}, kRtfLevelCharacter)) {
        right = character.right + offset.x;
      }
      if (right > left) {
        const RECT area{left, rect.top, right, rect.bottom};
        InvertRect(dc, &area);
      }
    }
  }
}

}  // namespace

void DrawRtfDocument(RtfDocument& document, HDC dc, std::uint32_t drawFlags) {
  if (!dc) return;
  const RtfRect& view = document.view;
  if ((drawFlags & kRtfDrawFill) && !(document.flags & kRtfNoBackground)) {
    FillRtfRect(dc, view, RtfDrawnColour(document, document.background));
  }
  if (!(drawFlags & kRtfDrawText)) return;
  // Everything set on the device context from here on, the clip included, is undone by RestoreDC
  // at the end, so no return may come between the two.
  const int savedDc = SaveDC(dc);
  if (drawFlags & kRtfDrawClip) {
    POINT corners[2] = {{view.left, view.top}, {view.right, view.bottom}};
    // Clip regions are measured in device units, unlike the view, so the corners are converted
    // first.
    LPtoDP(dc, corners, 2);
    HRGN clip = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    if (clip) {
      // The region is combined with the caller's clip and can't widen it. GDI keeps a copy, so
      // ours can be deleted at once.
      ExtSelectClipRgn(dc, clip, RGN_AND);
      DeleteObject(clip);
    }
  }
  BeginRtfDeviceContext(document, dc);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RtfDrawnColour(document, document.defaultText));
  SetBkColor(dc, RtfDrawnColour(document, document.background));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetROP2(dc, R2_COPYPEN);
  ResetRtfDrawingState(document);

  // Asking for the selection turns the line fills on even without a background. InvertRect applied
  // twice restores the pixels, so the inversion has to fall on fresh ones.
  DrawPass pass{document, dc, {view.left - document.scrollX, view.top - document.scrollY},
                !(document.flags & kRtfNoBackground) || (drawFlags & kRtfDrawSelection) != 0, view.top};
  if (RtfText* text = document.CurrentText()) {
    for (RtfParagraph& paragraph : text->paragraphs) {
      const RtfRect rect = Offset(paragraph.rect, pass.offset);
      // Stopping here relies on the paragraphs running from top to bottom.
      if (rect.top >= view.bottom) break;
      if (rect.bottom > view.top) DrawRtfParagraph(pass, paragraph);
    }
  }
  if (pass.fill) {
    // Fills what is left below the last line drawn, or the whole view when the text has none.
    FillRtfRect(dc, {view.left, std::max(pass.lastBottom, view.top), view.right, view.bottom},
                RtfDrawnColour(document, document.background));
  }
  if (document.focusShown) {
    RtfRect focus;
    if (GetRtfElementRect(document, focus, document.focus, kRtfLevelWord)) {
      const RtfRect area = Offset(focus, pass.offset);
      const RECT box{area.left, area.top, area.right, area.bottom};
      DrawFocusRect(dc, &box);
    }
  }
  if (document.selectionShown && (drawFlags & kRtfDrawSelection) && !(document.flags & kRtfNoSelection)) {
    // Comes after all other drawing, so the text, markers and focus rectangle under the selection
    // are inverted with it.
    InvertRtfSelection(document, dc, pass.offset);
  }
  EndRtfDeviceContext(document);
  RestoreDC(dc, savedDc);
}

}  // namespace qvx::player
