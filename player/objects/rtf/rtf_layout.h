// Measuring, laying out, drawing and hit-testing a rich-text document.
// The device context is the caller's: the document keeps it only for the
// length of a call, its six values saved and put back.
#pragma once

#include <windows.h>

#include <cstdint>

#include "objects/rtf/rtf_document.h"

namespace qvx::player {

// The tallest font made for runs, in pixels.
inline constexpr std::int32_t kRtfLargestFontHeight = 1024;

// Twips to pixels at the document's zoom.
std::int32_t RtfPixels(const RtfDocument& document, std::int32_t twips);
// Pixels measured with the zoomed fonts back to unzoomed twips, so that a
// paragraph laid out at any zoom has the places it has at zoom 100.
std::int32_t RtfTwips(const RtfDocument& document, std::int32_t pixels);

// Puts the device context in the document and saves its six values;
// EndRtfDeviceContext puts them back and forgets the context.
void BeginRtfDeviceContext(RtfDocument& document, HDC dc);
void EndRtfDeviceContext(RtfDocument& document);

// Selects the run's font (made and measured when not cached) and, with
// `colours`, its colours; returns the cache entry, or null when no font
// could be made.
const RtfFontCacheEntry* SelectRtfRunFont(RtfDocument& document, RtfRun& run, bool colours);
// The run's text and background colours (after the inverse swap), as drawn.
void RtfRunColours(const RtfDocument& document, const RtfCharFormat& run, COLORREF& text, COLORREF& back);
// A colour as drawn: the substitute when the palette lacks it.
COLORREF RtfDrawnColour(const RtfDocument& document, COLORREF colour);

void SplitRtfWords(RtfParagraph& paragraph);
void LayoutRtfParagraph(RtfDocument& document, RtfParagraph& paragraph);
void LayoutRtfRects(RtfDocument& document);
// Lays out the document's rectangles with the device context (lines are not broken again).
void LayoutRtfDocument(RtfDocument& document, HDC dc);
// Lays out the position's paragraph again; `redraw` receives the area to
// repaint. 1 when the paragraph's height changed.
std::int32_t RelayoutRtfParagraph(RtfDocument& document, RtfRect& redraw, const RtfPosition& position);

// A line's rectangle in document coordinates.
RtfRect RtfLineRect(const RtfDocument& document, const RtfParagraph& paragraph, const RtfLine& line);

inline constexpr std::uint32_t kRtfDrawText = 0x02;
inline constexpr std::uint32_t kRtfDrawClip = 0x04;
inline constexpr std::uint32_t kRtfDrawFill = 0x08;
inline constexpr std::uint32_t kRtfDrawSelection = 0x80;
void DrawRtfDocument(RtfDocument& document, HDC dc, std::uint32_t drawFlags);

inline constexpr std::int32_t kRtfLevelCharacter = 1;
inline constexpr std::int32_t kRtfLevelWord = 2;
inline constexpr std::int32_t kRtfLevelLine = 3;
inline constexpr std::int32_t kRtfLevelParagraph = 4;
// The element at a point in document coordinates, its indexes in the
// position; null when the point hits nothing.
const void* HitTestRtfDocument(const RtfDocument& document, RtfPosition& position, std::int32_t level,
                               std::int32_t x, std::int32_t y);
// The element's rectangle in document coordinates; null for an invalid position.
const void* GetRtfElementRect(RtfDocument& document, RtfRect& rect, const RtfPosition& position,
                              std::int32_t level);

}  // namespace qvx::player
