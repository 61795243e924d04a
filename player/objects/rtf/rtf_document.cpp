/*
 * Builds the in-memory RTF document, changes its properties and answers lookups in its tables and
 * paragraphs. A text is filled by opening a paragraph and appending bytes to it; the document's
 * current format decides whether the bytes extend the last run or start a new one. Runs refer to
 * fonts, colours and cached fonts by index, so a table entry must keep its place while runs use
 * it. Words and lines are only read here, so their lookups find nothing until layout has made
 * them.
 */
#include "objects/rtf/rtf_document.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace qvx::player {

// The member initialisers have already set the font to null, so the assignment finds no old font
// to delete.
RtfFontCacheEntry::RtfFontCacheEntry(RtfFontCacheEntry&& other) noexcept { *this = std::move(other); }

// Each font handle has one owner. The entry deletes its own font first, then takes the other's and
// leaves null there, so that the other's destructor does not delete the font now held here.
// Declaring the move also rules out copies, and the cache vector moves its entries when it grows.
RtfFontCacheEntry& RtfFontCacheEntry::operator=(RtfFontCacheEntry&& other) noexcept {
  if (this != &other) {
    if (font) DeleteObject(font);
    useCount = other.useCount;
    font = std::exchange(other.font, nullptr);
    description = other.description;
    height = other.height;
    ascent = other.ascent;
    defaultWidth = other.defaultWidth;
    firstCharacter = other.firstCharacter;
    widths = std::move(other.widths);
  }
  return *this;
}

RtfFontCacheEntry::~RtfFontCacheEntry() {
  if (font) DeleteObject(font);
}

// The bounds check also covers a new document, whose index is 0 while it has no texts.
const RtfText* RtfDocument::CurrentText() const {
  return currentTextIndex >= 0 && static_cast<std::size_t>(currentTextIndex) < texts.size()
             ? &texts[static_cast<std::size_t>(currentTextIndex)]
             : nullptr;
}

RtfText* RtfDocument::CurrentText() {
  // Casting const away is allowed because this overload is called on a document that is not const.
  return const_cast<RtfText*>(static_cast<const RtfDocument*>(this)->CurrentText());
}

const RtfParagraph* RtfDocument::Paragraph(std::int32_t text, std::int32_t paragraph) const {
  if (text < 0 || static_cast<std::size_t>(text) >= texts.size()) return nullptr;
  const auto& paragraphs = texts[static_cast<std::size_t>(text)].paragraphs;
  if (paragraph < 0 || static_cast<std::size_t>(paragraph) >= paragraphs.size()) return nullptr;
  return &paragraphs[static_cast<std::size_t>(paragraph)];
}

RtfParagraph* RtfDocument::Paragraph(std::int32_t text, std::int32_t paragraph) {
  return const_cast<RtfParagraph*>(static_cast<const RtfDocument*>(this)->Paragraph(text, paragraph));
}

// The caller owns the result and ends it with DestroyRtfDocument. The background starts as the
// system's window colour; the other fields keep their initialisers.
RtfDocument* CreateRtfDocument() {
  auto* document = new (std::nothrow) RtfDocument;
  if (!document) return nullptr;
  document->background = GetSysColor(COLOR_WINDOW);
  return document;
}

void DestroyRtfDocument(RtfDocument* document) { delete document; }

// Only the cache entry of the current run is cleared. Its character format stays, and AppendRtfRun
// still compares against it.
void ResetRtfDrawingState(RtfDocument& document) {
  document.current.cacheEntry = -1;
  document.drawText = document.defaultText;
  document.drawBack = document.background;
}

// Setting the index to -1 makes a second call harmless to the count: the entry's use count drops
// once for each reference.
void DropRtfRunFont(RtfDocument& document, RtfRun& run) {
  if (run.cacheEntry >= 0 && static_cast<std::size_t>(run.cacheEntry) < document.cache.size()) {
    --document.cache[static_cast<std::size_t>(run.cacheEntry)].useCount;
  }
  run.cacheEntry = -1;
}

// The runs of all texts let go first, not just those of the current one, because the use counts
// live in the entries that clear() destroys. An index left behind would later point at a different
// font.
void EmptyRtfFontCache(RtfDocument& document) {
  for (RtfText& text : document.texts) {
    for (RtfParagraph& paragraph : text.paragraphs) {
      for (RtfRun& run : paragraph.runs) DropRtfRunFont(document, run);
    }
  }
  document.cache.clear();
  document.current.cacheEntry = -1;
}

namespace {

// New zoom over the old one, in the integer steps the positions were saved with.
std::int32_t Rescale(std::int32_t scroll, std::int32_t oldZoom, std::int32_t newZoom) {
  // The product is taken in 64 bits so that a large scroll does not overflow. Both divisions cut
  // off: 125 from zoom 150 to 100 gives 83, and 83 back to 150 gives 124.
  const std::int64_t unzoomed = static_cast<std::int64_t>(scroll) * 100 / oldZoom;
  return static_cast<std::int32_t>(newZoom * unzoomed / 100);
}

}  // namespace

// The meaning of a and b depends on the code. Coordinates and zoom use the values narrowed to 32
// bits, while the palette handle is read from the full a, as a handle can be wider.
std::int32_t SetRtfDocumentProperty(RtfDocument& document, std::intptr_t a, std::intptr_t b, std::int32_t code) {
  const auto ia = static_cast<std::int32_t>(a);
  const auto ib = static_cast<std::int32_t>(b);
  RtfRect& view = document.view;
  switch (code) {
    case kRtfPropertyPosition: {
      if (view.left == ia && view.top == ib) return 0;
      // Right and bottom move by the same distance as left and top, and must do so before those
      // are overwritten. A view from 10 to 110 moved to 30 ends at 130, still 100 wide.
      view.right += ia - view.left;
      view.bottom += ib - view.top;
      view.left = ia;
      view.top = ib;
      return 1;
    }
    case kRtfPropertySize: {
      if (view.right == view.left + ia && view.bottom == view.top + ib) return 0;
      view.right = view.left + ia;
      view.bottom = view.top + ib;
      return 1;
    }
    case kRtfPropertyScrollX:
      if (document.scrollX == ia) return 0;
      document.scrollX = ia;
      return 1;
    case kRtfPropertyScrollY:
      if (document.scrollY == ia) return 0;
      document.scrollY = ia;
      return 1;
    case kRtfPropertyScroll:
      if (document.scrollX == ia && document.scrollY == ib) return 0;
      document.scrollX = ia;
      document.scrollY = ib;
      return 1;
    case kRtfPropertyZoom:
      // A zoom outside 1 to 1000 is refused, which also keeps Rescale from dividing by zero. The
      // scrolls are converted while the old zoom is still stored: 40 at 100 percent becomes 60 at
      // 150. The cached fonts were made for the old zoom, so the caller has to lay the document
      // out again.
      if (ia < 1 || ia > 1000 || ia == document.zoom) return 0;
      document.scrollX = Rescale(document.scrollX, document.zoom, ia);
      document.scrollY = Rescale(document.scrollY, document.zoom, ia);
      document.zoom = ia;
      EmptyRtfFontCache(document);
      return 1;
    case kRtfPropertyBackground:
      if (document.background == static_cast<COLORREF>(a)) return 0;
      document.background = static_cast<COLORREF>(a);
      return 1;
    case kRtfPropertyPalette:
      if (document.palette == reinterpret_cast<HPALETTE>(a)) return 0;
      document.palette = reinterpret_cast<HPALETTE>(a);
      return 1;
    case kRtfPropertySubstitute:
      if (document.substitute == static_cast<COLORREF>(a)) return 0;
      document.substitute = static_cast<COLORREF>(a);
      return 1;
    case kRtfPropertyFlags:
      return static_cast<std::int32_t>(document.flags);
    default:
      if (document.flags == static_cast<std::uint32_t>(a)) return 0;
      document.flags = static_cast<std::uint32_t>(a);
      return 1;
  }
}

// A set bit says that the property differs, not that the target now has it. Going from bold at
// size 24 to plain at size 28, with equal flags otherwise, gives kRtfBold and kRtfSizeSet. Zero
// means that the two formats were equal in every field.
std::uint32_t CopyRtfRunFormat(RtfCharFormat& target, const RtfCharFormat& source) {
  std::uint32_t changed = target.flags ^ source.flags;
  if (target.font != source.font) changed |= kRtfFontSet;
  if (target.size != source.size) changed |= kRtfSizeSet;
  if (target.outlineWidth != source.outlineWidth || target.outlineColour != source.outlineColour) {
    changed |= kRtfOutline;
  }
  if (target.hatchColour != source.hatchColour) changed |= kRtfHatch;
  if (target.textColour != source.textColour) changed |= kRtfTextColourSet;
  if (target.backColour != source.backColour) changed |= kRtfBackColourSet;
  target = source;
  return changed;
}

// The format is compared with the last one appended anywhere in the document, not with this
// paragraph's last run, so paragraphs must be filled one after another.
void AppendRtfRun(RtfDocument& document, RtfParagraph& paragraph, const RtfCharFormat& format, const char* bytes,
                  std::int32_t length) {
  if (length <= 0) return;
  RtfCharFormat& current = document.current;
  const std::uint32_t changed = CopyRtfRunFormat(current, format);
  // A new paragraph needs its own first run even when the format carries on unchanged from the
  // paragraph before.
  if (paragraph.runs.empty() || changed != 0) {
    RtfRun run;
    // Only the format part is copied, so the new run keeps its cache entry of -1 and is measured
    // by layout.
    static_cast<RtfCharFormat&>(run) = current;
    // Taken before the bytes are appended, so each run starts where the previous one ends.
    run.start = paragraph.Length();
    run.length = 0;
    paragraph.runs.push_back(run);
  }
  paragraph.runs.back().length += length;
  const std::size_t start = paragraph.text.size();
  paragraph.text.append(bytes, static_cast<std::size_t>(length));
  if (format.flags & (kRtfSmallCapitals | kRtfCapitals)) {
    // Upper-casing happens in place and keeps the byte count, so the run lengths still fit.
    CharUpperBuffA(paragraph.text.data() + start, static_cast<DWORD>(length));
  }
}

// The returned pointer lasts only until another paragraph is added to the text, since the vector
// may then move its elements.
RtfParagraph* OpenRtfParagraph(RtfDocument& document, const RtfParagraphFormat& format) {
  if (document.texts.empty()) {
    document.texts.emplace_back();
    document.currentTextIndex = 0;
  }
  RtfText* text = document.CurrentText();
  if (!text) text = &document.texts.back();
  RtfParagraph& paragraph = text->paragraphs.emplace_back();
  static_cast<RtfParagraphFormat&>(paragraph) = format;
  // Keeps later walks over the tab stops inside the fixed array: a count of 20 becomes 12.
  paragraph.tabCount = std::clamp(paragraph.tabCount, 0, kRtfTabStops);
  ResetRtfDrawingState(document);
  return &paragraph;
}

std::int32_t RtfRunAtCharacter(const RtfParagraph& paragraph, std::int32_t character) {
  // Runs are in order of their starts: the last one starting at or before it.
  const auto& runs = paragraph.runs;
  // Finds the first run that starts after the character, then steps back one. With starts 0, 5 and
  // 9, character 7 finds the run at 9 and yields index 1.
  auto after = std::upper_bound(runs.begin(), runs.end(), character,
                                [](std::int32_t c, const RtfRun& run) { return c < run.start; });
  if (after == runs.begin()) return 0;
  const auto& run = *(after - 1);
  // A character past the end gives 0, the same as a hit in the first run, so callers cannot tell
  // the two apart.
  if (character >= run.start + run.length) return 0;
  return static_cast<std::int32_t>(after - 1 - runs.begin());
}

// Relies on the words being in order of their first character, as the run lookup does for starts.
std::int32_t RtfWordAtCharacter(const RtfParagraph& paragraph, std::int32_t character) {
  const auto& words = paragraph.words;
  auto after = std::upper_bound(words.begin(), words.end(), character,
                                [](std::int32_t c, const RtfWord& word) { return c < word.first; });
  if (after == words.begin()) return 0;
  const auto& word = *(after - 1);
  if (character >= word.first + word.length) return 0;
  return static_cast<std::int32_t>(after - 1 - words.begin());
}

// Lines hold ranges of words, not characters, so the word is found first. A line with first word 4
// and count 3 holds words 4 to 6.
std::int32_t RtfLineAtCharacter(const RtfParagraph& paragraph, std::int32_t character) {
  const std::int32_t word = RtfWordAtCharacter(paragraph, character);
  for (std::size_t i = 0; i < paragraph.lines.size(); ++i) {
    const RtfLine& line = paragraph.lines[i];
    if (word >= line.firstWord && word < line.firstWord + line.wordCount) return static_cast<std::int32_t>(i);
  }
  return 0;
}

std::int32_t FindRtfColour(const RtfDocument& document, COLORREF colour) {
  for (std::size_t i = 0; i < document.colours.size(); ++i) {
    // The whole value is compared, including the palette-relative bit, so the same RGB without
    // that bit does not match.
    if (document.colours[i].colour == colour) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t AddRtfColour(RtfDocument& document, std::int32_t number, COLORREF colour) {
  document.colours.push_back({0, colour, number});
  return static_cast<std::int32_t>(document.colours.size() - 1);
}

// A colour already in the table keeps its index, so runs using it are unaffected, but it answers
// only to the newest number from then on.
std::int32_t UseRtfColour(RtfDocument& document, std::int32_t number, COLORREF colour) {
  const std::int32_t found = FindRtfColour(document, colour);
  if (found < 0) return AddRtfColour(document, number, colour);
  document.colours[static_cast<std::size_t>(found)].number = number;
  return found;
}

// Number 0 is the default colour at index 0, and an unknown number falls back to it as well.
std::int32_t RtfColourIndexOfNumber(const RtfDocument& document, std::int32_t number) {
  if (number == 0) return 0;
  for (std::size_t i = 0; i < document.colours.size(); ++i) {
    if (document.colours[i].number == number) return static_cast<std::int32_t>(i);
  }
  return 0;
}

std::int32_t RtfColourOfIndex(const RtfDocument& document, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= document.colours.size()) return -1;
  return static_cast<std::int32_t>(document.colours[static_cast<std::size_t>(index)].colour);
}

namespace {

// Cuts the name to 31 bytes and always ends it with a zero; a null name becomes an empty one.
void CopyName(char (&target)[kRtfNameLength + 1], const char* name) {
  std::size_t length = 0;
  while (name && length < kRtfNameLength && name[length]) ++length;
  std::memcpy(target, name ? name : "", length);
  target[length] = 0;
}

}  // namespace

std::int32_t AddRtfFont(RtfDocument& document, std::int32_t number, std::uint8_t family, const char* name) {
  RtfFont font;
  CopyName(font.name, name);
  font.family = family;
  font.number = number;
  document.fonts.push_back(font);
  return static_cast<std::int32_t>(document.fonts.size() - 1);
}

std::int32_t FindRtfFontByName(const RtfDocument& document, const char* name) {
  for (std::size_t i = 0; i < document.fonts.size(); ++i) {
    // The comparison ignores case, and the first match wins.
    if (lstrcmpiA(document.fonts[i].name, name) == 0) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t UseRtfFont(RtfDocument& document, const RtfFormatChange& change) {
  char name[kRtfNameLength + 1];
  // The name is cut as stored names are before the search. Otherwise a 33-character name would
  // never match its 31-character entry, and each change would add another font.
  CopyName(name, change.fontName);
  const std::int32_t found = FindRtfFontByName(document, name);
  if (found < 0) return AddRtfFont(document, -1, change.family, name);
  // The entry gives up its RTF number, so a number lookup no longer finds it; its index stays the
  // same.
  document.fonts[static_cast<std::size_t>(found)].number = -1;
  return found;
}

// An unknown number gives 0 even for an empty table, a case RtfFontOfIndex answers with null.
std::int32_t RtfFontIndexOfNumber(const RtfDocument& document, std::int32_t number) {
  for (std::size_t i = 0; i < document.fonts.size(); ++i) {
    if (document.fonts[i].number == number) return static_cast<std::int32_t>(i);
  }
  return 0;
}

const RtfFont* RtfFontOfIndex(const RtfDocument& document, std::int32_t index) {
  if (document.fonts.empty()) return nullptr;
  const std::size_t last = document.fonts.size() - 1;
  // With three fonts, index 7 gives the last entry and -1 the first.
  return &document.fonts[index < 0 ? 0 : std::min(static_cast<std::size_t>(index), last)];
}

// Counts the elements in use, not the spare room the vectors and strings hold. The document's
// shared font, colour and cache tables are left out.
std::int64_t RtfTextMemorySize(const RtfText& text) {
  std::int64_t size = sizeof(RtfText);
  for (const RtfParagraph& paragraph : text.paragraphs) {
    size += sizeof(RtfParagraph) + static_cast<std::int64_t>(paragraph.runs.size() * sizeof(RtfRun)) +
            static_cast<std::int64_t>(paragraph.words.size() * sizeof(RtfWord)) +
            static_cast<std::int64_t>(paragraph.lines.size() * sizeof(RtfLine)) + paragraph.Length();
  }
  return size;
}

}  // namespace qvx::player
