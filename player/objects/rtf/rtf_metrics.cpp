/*
 * Holds the measurer in force, one variable for the whole program, and the default one, which asks
 * GDI for a font's height, ascent and character widths.
 */
#include "objects/rtf/rtf_metrics.h"

#include <algorithm>

namespace qvx::player {

namespace {

RtfMeasureFont measurer = SystemRtfFontMeasures;

}  // namespace

RtfMeasureFont RtfFontMeasurer() { return measurer; }

void SystemRtfFontMeasures(HDC dc, HFONT font, const LOGFONTA&, RtfFontMeasures& measures) {
  HDC screen = nullptr;
  if (!dc) dc = screen = CreateCompatibleDC(nullptr);
  // Without a context the measures stay as the caller passed them.
  if (!dc) return;
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA metrics{};
  if (GetTextMetricsA(dc, &metrics)) {
    measures.height = metrics.tmHeight;
    measures.ascent = metrics.tmAscent;
    SIZE size{};
    measures.defaultWidth = GetTextExtentPoint32A(dc, reinterpret_cast<const char*>(&metrics.tmDefaultChar), 1, &size) ? size.cx : metrics.tmAveCharWidth;
    const int first = metrics.tmFirstChar;
    const int last = std::min<int>(metrics.tmLastChar, 255);
    measures.firstCharacter = first;
    if (first <= last) {
      // Characters 32 to 255 give 224 widths, with character 32 at index 0.
      measures.widths.assign(static_cast<std::size_t>(last - first + 1), measures.defaultWidth);
      INT* widths = reinterpret_cast<INT*>(measures.widths.data());
      if (!GetCharWidth32A(dc, static_cast<UINT>(first), static_cast<UINT>(last), widths)) {
        std::fill(measures.widths.begin(), measures.widths.end(), measures.defaultWidth);
      }
    }
  }
  // The font leaves the context before the caller may delete it.
  if (previous) SelectObject(dc, previous);
  if (screen) DeleteDC(screen);
}

// The measurer in force is remembered before it is replaced, so nested scopes must end in reverse
// order.
ScopedRtfFontMeasurer::ScopedRtfFontMeasurer(RtfMeasureFont replacement) : previous_(measurer) {
  measurer = replacement;
}

ScopedRtfFontMeasurer::~ScopedRtfFontMeasurer() { measurer = previous_; }

}  // namespace qvx::player
