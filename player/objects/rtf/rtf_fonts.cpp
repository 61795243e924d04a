// Fonts of runs: the font description a run asks for, the document's font
// cache, the device context's saved values, and the colours runs draw with.
#include <algorithm>
#include <cstring>

#include "objects/rtf/rtf_layout.h"
#include "objects/rtf/rtf_metrics.h"

namespace qvx::player {

namespace {

// Flags that shape the font description or mark its font and size as set. SelectRtfRunFont
// rebuilds the description only when one of these changes, so a change of colour alone keeps the
// selected font.
constexpr std::uint32_t kFontBits = kRtfBold | kRtfItalic | kRtfUnderline | kRtfStrike | kRtfFontSet | kRtfSizeSet;

// Every field not assigned here stays zero from the initialiser. A zero lfWidth lets the system
// pick the width that suits the height, and SameDescription compares these zero fields too.
LOGFONTA MakeRtfLogFont(const RtfDocument& document, const RtfCharFormat& format) {
  LOGFONTA font{};
  // Whole-number arithmetic that drops the fraction: size 24 gives 2400 / 144 = 16, and a zoom of
  // 150 then makes it 16 * 150 / 100 = 24.
  std::int32_t height = format.size * 100 / 144;
  if (document.zoom != 100) height = height * document.zoom / 100;
  // A small size or zoom can come out as 0, which Windows reads as a request for its default
  // height, so 1 is the least. The minus sign applied below asks for character height rather than
  // cell height.
  height = std::max(1, height);
  // Kept to 16 bits as stored; and no taller than a font can be drawn at
  // in reasonable time (a glyph of tens of thousands of pixels takes the
  // system seconds to draw, every frame).
  font.lfHeight = -std::clamp<std::int32_t>(static_cast<std::int16_t>(height), 1, kRtfLargestFontHeight);
  font.lfWeight = (format.flags & kRtfBold) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (format.flags & kRtfItalic) ? 1 : 0;
  font.lfUnderline = (format.flags & kRtfUnderline) ? 1 : 0;
  font.lfStrikeOut = (format.flags & kRtfStrike) ? 1 : 0;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = PROOF_QUALITY;
  // When the index finds no font, the family stays 0 and the name empty, and the system chooses by
  // the remaining fields. The copy takes the whole name array, which therefore must not be larger
  // than lfFaceName.
  if (const RtfFont* entry = RtfFontOfIndex(document, format.font)) {
    font.lfPitchAndFamily = entry->family;
    std::memcpy(font.lfFaceName, entry->name, sizeof entry->name);
  }
  return font;
}

// Compared field by field because the bytes after the end of a face name don't matter: strncmp
// stops at the zero, where comparing raw memory would not. Names differing only in case count as
// different and get separate cache entries.
bool SameDescription(const LOGFONTA& a, const LOGFONTA& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// Gives an index rather than a pointer because runs and document.current keep the result, and a
// later push_back may move the entries.
std::int32_t FindRtfCachedFont(const RtfDocument& document, const LOGFONTA& description) {
  for (std::size_t i = 0; i < document.cache.size(); ++i) {
    if (SameDescription(document.cache[i].description, description)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Creates, measures and stores a font the cache lacks. Measuring happens once here, so other runs
// with the same description read the stored widths. A font that can't be created returns -1 and
// adds nothing.
std::int32_t AddRtfCachedFont(RtfDocument& document, const LOGFONTA& description) {
  LOGFONTW wide{};
  // The two structures have the same layout up to the face name, so only the name needs
  // converting.
  std::memcpy(&wide, &description, offsetof(LOGFONTA, lfFaceName));
  const UINT codePage = document.codePage ? document.codePage : CP_ACP;
  // At most LF_FACESIZE - 1 bytes are read and as many characters written. MultiByteToWideChar
  // adds no terminator when given a length, so the zeroed last character of `wide` ends the name.
  const int nameLength = static_cast<int>(strnlen(description.lfFaceName, LF_FACESIZE - 1));
  if (nameLength > 0) {
    MultiByteToWideChar(codePage, 0, description.lfFaceName, nameLength, wide.lfFaceName, LF_FACESIZE - 1);
  }
  RtfFontCacheEntry entry;
  entry.description = description;
  entry.font = CreateFontIndirectW(&wide);
  if (!entry.font) return -1;
  RtfFontMeasures measures;
  RtfFontMeasurer()(document.dc, entry.font, description, measures);
  entry.height = measures.height;
  entry.ascent = measures.ascent;
  entry.defaultWidth = measures.defaultWidth;
  entry.firstCharacter = measures.firstCharacter;
  entry.widths = std::move(measures.widths);
  document.cache.push_back(std::move(entry));
  return static_cast<std::int32_t>(document.cache.size() - 1);
}

// Keeps the cache's use counts in step with the runs. A run that already holds the entry returns
// at once, so selecting it repeatedly counts it once.
void RememberRunFont(RtfDocument& document, RtfRun& run, std::int32_t entry) {
  if (run.cacheEntry == entry) return;
  // The old entry is dropped while run.cacheEntry still names it; after the assignment below that
  // index would be lost.
  DropRtfRunFont(document, run);
  run.cacheEntry = entry;
  if (entry >= 0) ++document.cache[static_cast<std::size_t>(entry)].useCount;
}

}  // namespace

// Rounds to whole pixels first and zooms afterwards, dropping the fraction. Sums may therefore
// differ from their parts: at zoom 50, 3 pixels become 1, yet 6 become 3. The product is taken in
// 64 bits so that it can't overflow.
std::int32_t RtfPixels(const RtfDocument& document, std::int32_t twips) {
  const std::int32_t pixels = (twips + 7) / kRtfTwipsPerPixel;
  if (document.zoom == 100) return pixels;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(pixels) * document.zoom / 100);
}

// Takes zoomed pixels back to unzoomed twips: at zoom 150, 30 pixels give the twips of 20. The
// zoom must not be zero.
std::int32_t RtfTwips(const RtfDocument& document, std::int32_t pixels) {
  const std::int64_t twips = static_cast<std::int64_t>(pixels) * kRtfTwipsPerPixel;
  return static_cast<std::int32_t>(document.zoom == 100 ? twips : twips * 100 / document.zoom);
}

// Must be paired with EndRtfDeviceContext, which puts back the values read here. A null context is
// allowed: nothing is read, and `saved` stays false so that nothing is restored.
void BeginRtfDeviceContext(RtfDocument& document, HDC dc) {
  document.dc = dc;
  RtfSavedDcState& saved = document.savedDc;
  saved = {};
  if (dc) {
    saved.textAlign = GetTextAlign(dc);
    saved.backMode = GetBkMode(dc);
    saved.textColour = GetTextColor(dc);
    saved.backColour = GetBkColor(dc);
    saved.font = GetCurrentObject(dc, OBJ_FONT);
    saved.rop2 = GetROP2(dc);
    saved.saved = true;
  }
  // SelectRtfRunFont skips SelectObject when document.current already names a fitting font, so
  // state from an earlier context must not carry over to this one.
  ResetRtfDrawingState(document);
}

void EndRtfDeviceContext(RtfDocument& document) {
  const RtfSavedDcState& saved = document.savedDc;
  if (document.dc && saved.saved) {
    SetTextAlign(document.dc, saved.textAlign);
    SetBkMode(document.dc, saved.backMode);
    SetTextColor(document.dc, saved.textColour);
    SetBkColor(document.dc, saved.backColour);
    // Selecting the earlier font also takes the cached one out of the context; a font can't be
    // deleted properly while it is selected.
    if (saved.font) SelectObject(document.dc, saved.font);
    SetROP2(document.dc, saved.rop2);
  }
  document.savedDc = {};
  document.dc = nullptr;
  ResetRtfDrawingState(document);
}

// With a palette and a non-zero substitute, a colour whose nearest palette entry is number 0 is
// replaced by the substitute. The high byte 2 is the PALETTERGB form, which asks Windows to match
// against the palette: 0x00123456 becomes 0x02123456.
COLORREF RtfDrawnColour(const RtfDocument& document, COLORREF colour) {
  colour &= 0x00FFFFFF;
  if (document.palette && document.substitute != 0 && GetNearestPaletteIndex(document.palette, colour) == 0) {
    colour = document.substitute & 0x00FFFFFF;
  }
  return colour | 0x02000000;
}

// A run's own colour needs both its flag and an index that resolves; otherwise the document's
// default stands in.
void RtfRunColours(const RtfDocument& document, const RtfCharFormat& run, COLORREF& text, COLORREF& back) {
  const std::int32_t textColour = RtfColourOfIndex(document, run.textColour);
  const std::int32_t backColour = RtfColourOfIndex(document, run.backColour);
  text = (run.flags & kRtfTextColourSet) && textColour != -1 ? static_cast<COLORREF>(textColour)
                                                              : document.defaultText;
  back = (run.flags & kRtfBackColourSet) && backColour != -1 ? static_cast<COLORREF>(backColour)
                                                              : document.background;
  // Swapped after the defaults are filled in, so inverse also works for a run that sets no
  // colours.
  if (run.flags & kRtfInverse) std::swap(text, back);
  text = RtfDrawnColour(document, text);
  back = RtfDrawnColour(document, back);
}

// Makes the run's format current and returns its cache entry, or null when no font could be
// created. The pointer goes into the cache, so it should not be kept across calls that may add
// entries.
const RtfFontCacheEntry* SelectRtfRunFont(RtfDocument& document, RtfRun& run, bool colours) {
  const std::uint32_t changed = CopyRtfRunFormat(document.current, run);
  if ((changed & kFontBits) || document.current.cacheEntry < 0) {
    const LOGFONTA description = MakeRtfLogFont(document, run);
    std::int32_t entry = document.current.cacheEntry;
    // A changed flag need not mean a different font, so the new description is compared with the
    // current entry before the cache is searched.
    if (entry < 0 || !SameDescription(document.cache[static_cast<std::size_t>(entry)].description, description)) {
      entry = FindRtfCachedFont(document, description);
      if (entry < 0) entry = AddRtfCachedFont(document, description);
      if (entry >= 0 && document.dc) SelectObject(document.dc, document.cache[static_cast<std::size_t>(entry)].font);
      document.current.cacheEntry = entry;
    }
  }
  // Done even when the font was already current, because this run may not yet be counted as a user
  // of the entry.
  RememberRunFont(document, run, document.current.cacheEntry);
  if (colours) RtfRunColours(document, run, document.drawText, document.drawBack);
  const std::int32_t entry = document.current.cacheEntry;
  return entry >= 0 ? &document.cache[static_cast<std::size_t>(entry)] : nullptr;
}

}  // namespace qvx::player
