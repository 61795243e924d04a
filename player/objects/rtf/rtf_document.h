// The document of a rich-text object: texts of paragraphs, each paragraph
// its bytes (8-bit, in the document's code page), its runs of character
// format and the words and lines its layout makes; the document's font,
// colour and font-cache tables, its view and its drawing state.
//
// These are the program's own records: no plug-in reads them in place, so
// lengths, counts, run starts and twip widths are 32-bit (long input would
// wrap 16-bit ones) and the arrays are vectors. Lengths inside paragraphs
// are in twips (15 to a pixel at zoom 100); rectangles are in pixels
// relative to the document's origin.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qvx::player {

// Bits of a run's flags (and of a reader format record's character flags).
inline constexpr std::uint32_t kRtfBold = 0x0001;
inline constexpr std::uint32_t kRtfItalic = 0x0002;
inline constexpr std::uint32_t kRtfUnderline = 0x0004;
inline constexpr std::uint32_t kRtfStrike = 0x0008;
inline constexpr std::uint32_t kRtfSmallCapitals = 0x0010;
inline constexpr std::uint32_t kRtfCapitals = 0x0020;
inline constexpr std::uint32_t kRtfOutline = 0x0040;
inline constexpr std::uint32_t kRtfMarker = 0x0080;
inline constexpr std::uint32_t kRtfHatch = 0x0100;
inline constexpr std::uint32_t kRtfInverse = 0x0200;
inline constexpr std::uint32_t kRtfTextColourSet = 0x0400;
inline constexpr std::uint32_t kRtfBackColourSet = 0x0800;
inline constexpr std::uint32_t kRtfFontSet = 0x1000;
inline constexpr std::uint32_t kRtfSizeSet = 0x2000;
inline constexpr std::uint32_t kRtfParagraphMark = 0x4000;
inline constexpr std::uint32_t kRtfHidden = 0x8000;

// Bits of the document's flags that the document itself reads.
inline constexpr std::uint32_t kRtfNoBackground = 0x01;
inline constexpr std::uint32_t kRtfShowHidden = 0x08;  // also the tab and paragraph marks
inline constexpr std::uint32_t kRtfNoSelection = 0x10;

inline constexpr std::int32_t kRtfTabStops = 12;
inline constexpr std::int32_t kRtfTwipsPerPixel = 15;
inline constexpr std::size_t kRtfNameLength = 31;  // font and style names, without the zero

struct RtfRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const RtfRect&, const RtfRect&) = default;
};

// The character format of a run, and of a reader format record: 16-bit
// fields, as the RTF parameters that set them (a long document has many runs).
struct RtfCharFormat {
  std::uint32_t flags = 0;
  std::int16_t font = 0;  // index into the font table (clamped to it where looked up)
  std::int16_t size = 24;  // half-points
  std::int16_t textColour = 0;  // colour-table indexes, 0 the default
  std::int16_t backColour = 0;
  std::int16_t outlineWidth = 0;  // pixels
  std::int16_t outlineColour = 0;
  std::int16_t hatchColour = 0;
  friend bool operator==(const RtfCharFormat&, const RtfCharFormat&) = default;
};

struct RtfRun : RtfCharFormat {
  std::int32_t start = 0;
  std::int32_t length = 0;
  std::int32_t cacheEntry = -1;  // font-cache entry, -1 until measured
};

struct RtfTabStop {
  std::int32_t kind = 0;  // 0 left, 1 right, 2 centred, 3 decimal
  std::int32_t position = 0;  // twips
};

// The paragraph format of a paragraph and of a reader format record.
struct RtfParagraphFormat {
  std::int32_t alignment = 0;  // 0 left, 1 right, 2 centred, 3 justified (laid out as left)
  std::int32_t firstIndent = 0;
  std::int32_t leftIndent = 0;
  std::int32_t rightIndent = 0;
  std::int32_t spaceBefore = 0;
  std::int32_t spaceAfter = 0;
  std::int32_t lineSpacing = 1000;  // read, not laid out
  std::int32_t tabCount = 0;
  std::array<RtfTabStop, kRtfTabStops> tabs{};
};

struct RtfWord {
  std::int32_t x = 0;  // within its line, twips
  std::int32_t ascent = 0;  // after line layout, the line's largest
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t first = 0;  // character
  std::int32_t length = 0;
};

struct RtfLine {
  std::int32_t x = 0;  // from the alignment, twips
  std::int32_t y = 0;  // from the paragraph's first line
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t firstWord = 0;
  std::int32_t wordCount = 0;
};

struct RtfParagraph : RtfParagraphFormat {
  RtfRect rect;  // pixels, from layout
  std::int32_t currentX = 0;  // layout work values, twips
  std::int32_t currentY = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string text;  // ends with a line feed whose run has the paragraph mark
  std::vector<RtfRun> runs;
  std::vector<RtfWord> words;
  std::vector<RtfLine> lines;

  std::int32_t Length() const { return static_cast<std::int32_t>(text.size()); }
};

// Texts are alternatives: only the document's current one is drawn and edited.
struct RtfText {
  RtfRect rect;
  std::vector<RtfParagraph> paragraphs;
};

struct RtfFont {
  char name[kRtfNameLength + 1] = {};
  std::uint8_t family = 0;  // pitch and family: 0, 16, 32, 48, 64 or 80
  std::int32_t number = -1;  // RTF font number, -1 for fonts a format change added
};

struct RtfColour {
  std::uint32_t kept = 0;
  COLORREF colour = 0;  // with the palette-relative bit
  std::int32_t number = -1;  // RTF colour number, -1 outside the table being read
};

// A font made for runs, and what layout measures with it (pixels).
struct RtfFontCacheEntry {
  RtfFontCacheEntry() = default;
  RtfFontCacheEntry(RtfFontCacheEntry&& other) noexcept;
  RtfFontCacheEntry& operator=(RtfFontCacheEntry&& other) noexcept;
  ~RtfFontCacheEntry();

  std::int32_t useCount = 0;
  HFONT font = nullptr;  // owned
  LOGFONTA description{};
  std::int32_t height = 0;
  std::int32_t ascent = 0;
  std::int32_t defaultWidth = 0;
  std::int32_t firstCharacter = 0;
  std::vector<std::int32_t> widths;  // from firstCharacter on
};

struct RtfPosition {
  std::int32_t text = 0;
  std::int32_t paragraph = 0;
  std::int32_t line = 0;
  std::int32_t word = 0;
  std::int32_t character = 0;  // within the paragraph
  friend bool operator==(const RtfPosition&, const RtfPosition&) = default;
};

// The document's selection, and one of the object's selection ranges (its
// end is the last selected character).
struct RtfRange {
  std::uint32_t flag = 0;
  RtfPosition start;
  RtfPosition end;
};

// A change of character format (and alignment) that the object's actions
// build; `mask` names the properties to change in run-flag bits.
struct RtfFormatChange {
  std::uint32_t mask = 0;
  char fontName[34] = {};
  std::uint8_t family = 0;
  std::int32_t size = 0;  // half-points
  COLORREF textColour = 0;
  COLORREF backColour = 0;
  std::int32_t outlineWidth = 0;
  std::int32_t outlineColour = -1;  // COLORREF, -1 none
  std::int32_t hatchColour = -1;
  std::int32_t alignment = -1;  // -1 keeps the paragraph's
  std::uint32_t values = 0;  // the flag values
};

// The six device-context values the document saves around its work.
struct RtfSavedDcState {
  UINT textAlign = 0;
  int backMode = 0;
  COLORREF textColour = 0;
  COLORREF backColour = 0;
  HGDIOBJ font = nullptr;
  int rop2 = 0;
  bool saved = false;
};

struct RtfDocument {
  std::uint32_t flags = 0;  // kRtf* document bits; the others are the object's
  RtfRect view{0, 0, 640, 480};
  std::int32_t scrollX = 0;  // pixels
  std::int32_t scrollY = 0;
  std::int32_t zoom = 100;  // percent, 1 to 1000
  COLORREF background = 0;
  COLORREF defaultText = 0;
  COLORREF substitute = 0;  // drawn for colours the palette lacks; 0 none
  HPALETTE palette = nullptr;
  HDC dc = nullptr;  // only for the length of an operation
  RtfSavedDcState savedDc;
  std::int32_t width = 0;  // of all texts, after layout
  std::int32_t height = 0;
  // Page from the RTF, twips: read, not laid out.
  std::int32_t pageWidth = 12240;
  std::int32_t pageHeight = 15840;
  std::int32_t marginLeft = 1800;
  std::int32_t marginTop = 1440;
  std::int32_t marginRight = 1800;
  std::int32_t marginBottom = 1440;
  std::vector<RtfFont> fonts;
  std::vector<RtfColour> colours;
  std::vector<RtfFontCacheEntry> cache;
  // Drawing state: the format last selected (its cacheEntry is the cache
  // entry in use) and the colours it gives.
  COLORREF drawText = 0;
  COLORREF drawBack = 0;
  std::int32_t currentAlignment = 0;
  RtfRun current;
  std::int32_t currentTextIndex = 0;  // the text shown and edited
  std::vector<RtfText> texts;
  bool selectionShown = false;
  RtfRange selection;
  // The object's search and selection ranges.
  std::int32_t searchMode = 0;  // 0 find first, 1 find next, 2 find all
  bool wholeWord = false;
  char searchString[256] = {};
  RtfPosition searchPosition;
  std::vector<RtfRange> ranges;
  RtfRect updateRect;
  bool focusShown = false;  // the object's cursor
  RtfPosition focus;
  std::int32_t cursorIndex = 0;
  UINT codePage = 0;  // 0: the system's ANSI code page
  // A segment's text widened for drawing; keeps its room from one segment
  // and paint to the next.
  std::wstring drawnText;

  const RtfText* CurrentText() const;
  RtfText* CurrentText();
  const RtfParagraph* Paragraph(std::int32_t text, std::int32_t paragraph) const;
  RtfParagraph* Paragraph(std::int32_t text, std::int32_t paragraph);
};

// Null when memory runs out.
RtfDocument* CreateRtfDocument();
void DestroyRtfDocument(RtfDocument* document);

inline constexpr std::int32_t kRtfPropertyPosition = 0;
inline constexpr std::int32_t kRtfPropertySize = 1;
inline constexpr std::int32_t kRtfPropertyScrollX = 2;
inline constexpr std::int32_t kRtfPropertyScrollY = 3;
inline constexpr std::int32_t kRtfPropertyScroll = 4;
inline constexpr std::int32_t kRtfPropertyZoom = 5;
inline constexpr std::int32_t kRtfPropertyBackground = 6;
inline constexpr std::int32_t kRtfPropertyPalette = 7;
inline constexpr std::int32_t kRtfPropertySubstitute = 8;
inline constexpr std::int32_t kRtfPropertyFlags = 9;  // reads them; any other code sets them
inline constexpr std::int32_t kRtfPropertySetFlags = 10;

// 1 when something changed (code 9: the flags).
std::int32_t SetRtfDocumentProperty(RtfDocument& document, std::intptr_t a, std::intptr_t b, std::int32_t code);

// The changed bits: the XOR of the flags plus the bits of the fields that
// differ; the target takes the source's format.
std::uint32_t CopyRtfRunFormat(RtfCharFormat& target, const RtfCharFormat& source);

// Appends bytes to the paragraph with the format (upper-cased for capitals).
void AppendRtfRun(RtfDocument& document, RtfParagraph& paragraph, const RtfCharFormat& format, const char* bytes,
                  std::int32_t length);
// Appends a paragraph with the format to the current text (the first text
// is made when there is none); null when memory runs out.
RtfParagraph* OpenRtfParagraph(RtfDocument& document, const RtfParagraphFormat& format);

// Index of the run, word or line that holds the character (0 when none).
std::int32_t RtfRunAtCharacter(const RtfParagraph& paragraph, std::int32_t character);
std::int32_t RtfWordAtCharacter(const RtfParagraph& paragraph, std::int32_t character);
std::int32_t RtfLineAtCharacter(const RtfParagraph& paragraph, std::int32_t character);

// Tables.
std::int32_t FindRtfColour(const RtfDocument& document, COLORREF colour);  // -1 none
std::int32_t AddRtfColour(RtfDocument& document, std::int32_t number, COLORREF colour);
std::int32_t UseRtfColour(RtfDocument& document, std::int32_t number, COLORREF colour);
std::int32_t RtfColourIndexOfNumber(const RtfDocument& document, std::int32_t number);
// The colour of a table index; -1 outside the table.
std::int32_t RtfColourOfIndex(const RtfDocument& document, std::int32_t index);
std::int32_t AddRtfFont(RtfDocument& document, std::int32_t number, std::uint8_t family, const char* name);
std::int32_t FindRtfFontByName(const RtfDocument& document, const char* name);  // -1 none
std::int32_t UseRtfFont(RtfDocument& document, const RtfFormatChange& change);
std::int32_t RtfFontIndexOfNumber(const RtfDocument& document, std::int32_t number);
// The font-table entry of an index clamped to the table; null for an empty table.
const RtfFont* RtfFontOfIndex(const RtfDocument& document, std::int32_t index);

// Forgets a run's font-cache entry.
void DropRtfRunFont(RtfDocument& document, RtfRun& run);
// Drops every run's cache entry and deletes the cache's fonts.
void EmptyRtfFontCache(RtfDocument& document);

// The bytes a text uses.
std::int64_t RtfTextMemorySize(const RtfText& text);

// Moves the position one character back (see the editing file).
void StepRtfPositionBack(const RtfDocument& document, RtfPosition& position);

// Inserts every paragraph of the fragment at the position; 1 when the
// fragment had a paragraph. `redraw` receives the changed area.
std::int32_t InsertRtfFragment(RtfDocument& document, RtfRect& redraw, const RtfPosition& position,
                               RtfDocument& fragment);
// Applies the change over the range (end excluded); 1 when anything changed.
std::int32_t ApplyRtfFormat(RtfDocument& document, RtfRect& redraw, const RtfRange& range,
                            const RtfFormatChange& change);

// Resets the drawing state: no cache entry, default colours.
void ResetRtfDrawingState(RtfDocument& document);

}  // namespace qvx::player
