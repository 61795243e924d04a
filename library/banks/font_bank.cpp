// Bank 5: the application's fonts as wide logical fonts, and the
// conversions to and from the 16-bit form.
#include <cstring>

#include "banks/resource_bank.h"
#include "qvx/fonts.h"
#include "qvx/text.h"

namespace lib = qvx::lib;

namespace {

// The font of an index, null when there is none.
FontEntry* FontAt(MediaApp* app, std::int32_t index) {
  // The header size is checked before the cast, so an entry too short to hold a FontEntry counts
  // as no font.
  BankEntry* entry = GetBankEntry(app, qvx::kBankFonts, index);
  return entry && entry->headerSize >= sizeof(FontEntry) ? reinterpret_cast<FontEntry*>(entry) : nullptr;
}

// Over the reserved word and the 8-bit form of the font, so that the same
// font has the same checksum whichever form it came in.
std::uint32_t FontChecksum(const FontEntry& entry) {
  // Starts zeroed, and the assertion pins it at 64 bytes (4 for the reserved word, 60 for
  // LOGFONTA), so no padding enters the checksum.
  struct {
    std::uint32_t reserved;
    LOGFONTA font;
  } covered{};
  static_assert(sizeof covered == 64);
  covered.reserved = entry.reserved;
  LogFontWToA(&covered.font, &entry.font);
  return lib::ComputeBankChecksum(&covered, sizeof covered);
}

// A template because FontInfoW and FontInfoA share these field names but differ in size. It clears
// the whole record, so the font must be filled in afterwards.
template <typename Info>
void FillInfoHead(Info& info, const FontEntry& entry) {
  std::memset(&info, 0, sizeof info);
  info.checksum = entry.head.checksum;
  info.referenceCount = entry.head.referenceCount;
  info.dataSize = entry.head.dataSize;
}

// The eight style bytes, which the 16-bit form keeps as LOGFONTA does.
void CopyStyle(LOGFONTA& out, const LogFont16& in) {
  out.lfItalic = in.italic;
  out.lfUnderline = in.underline;
  out.lfStrikeOut = in.strikeOut;
  out.lfCharSet = in.charSet;
  out.lfOutPrecision = in.outPrecision;
  out.lfClipPrecision = in.clipPrecision;
  out.lfQuality = in.quality;
  out.lfPitchAndFamily = in.pitchAndFamily;
}

}  // namespace

// Returns the font's index in the low 16 bits, or 0 on failure. Of `info` only the font is read;
// the checksum is computed here.
std::uint32_t AddFontW(MediaApp* app, std::uint32_t flags, const FontInfoW* info, qvx::Word, qvx::Word) {
  if (!app || !info) return 0;
  // The font goes into the bank before the duplicate search, because the search compares stored
  // entries. Zeroed memory matters here: the bytes after the head are compared too, and the
  // reserved word is never set.
  const std::int32_t index =
      lib::AddBankEntry(app, qvx::kBankFonts, sizeof(FontEntry), 0, qvx::kBankEntryZeroed, nullptr);
  FontEntry* entry = FontAt(app, index);
  if (!entry) return 0;
  entry->font = info->font;
  entry->head.checksum = FontChecksum(*entry);
  if (flags & qvx::kAddFontShared) {
    if (const std::int32_t equal = lib::FindDuplicateBankEntry(app, qvx::kBankFonts, &entry->head)) {
      // The equal font gains its reference first, then the entry just added is given up, and the
      // caller gets the older index.
      lib::AddBankEntryReference(app, qvx::kBankFonts, equal);
      lib::ReleaseBankEntry(app, qvx::kBankFonts, index);
      return static_cast<std::uint16_t>(equal);
    }
  }
  return static_cast<std::uint16_t>(index);
}

// `app` is not tested here because AddFontW does so. The head fields copied into `wide` have no
// influence on the stored entry.
std::uint32_t AddFontA(MediaApp* app, std::uint32_t flags, const FontInfoA* info, qvx::Word a, qvx::Word b) {
  if (!info) return 0;
  FontInfoW wide{info->checksum, info->referenceCount, info->dataSize, {}};
  LogFontAToW(&wide.font, &info->font);
  return AddFontW(app, flags, &wide, a, b);
}

std::int32_t DeleteFont(MediaApp* app, std::int32_t index) {
  return lib::ReleaseBankEntry(app, qvx::kBankFonts, index);
}

std::int32_t AddFontReference(MediaApp* app, std::int32_t index) {
  return lib::AddBankEntryReference(app, qvx::kBankFonts, index);
}

// `info` is left untouched when the call returns 0.
qvx::Bool32 GetFontInfoW(MediaApp* app, std::int32_t index, FontInfoW* info, qvx::Word) {
  const FontEntry* entry = FontAt(app, index);
  if (!entry || !info) return 0;
  FillInfoHead(*info, *entry);
  info->font = entry->font;
  return 1;
}

qvx::Bool32 GetFontInfoA(MediaApp* app, std::int32_t index, FontInfoA* info, qvx::Word) {
  const FontEntry* entry = FontAt(app, index);
  if (!entry || !info) return 0;
  FillInfoHead(*info, *entry);
  LogFontWToA(&info->font, &entry->font);
  return 1;
}

HFONT CreateBankFont(MediaApp* app, std::int32_t index) {
  const FontEntry* entry = FontAt(app, index);
  return entry ? CreateFontIndirectU(&entry->font) : nullptr;
}

HFONT CreateFont16(const LogFont16* font) {
  if (!font) return nullptr;
  LOGFONTW wide;
  // `font` is known to be non-null here, so the conversion fills `wide`; with a null it would
  // return early and leave it uninitialised.
  LogFont16ToW(&wide, font);
  return CreateFontIndirectU(&wide);
}

// The five measures widen without loss, so a height of -12 stays -12.
void LogFont16ToA(LOGFONTA* out, const LogFont16* in) {
  if (!out || !in) return;
  out->lfHeight = in->height;
  out->lfWidth = in->width;
  out->lfEscapement = in->escapement;
  out->lfOrientation = in->orientation;
  out->lfWeight = in->weight;
  CopyStyle(*out, *in);
  // The face name is copied as raw bytes, including whatever follows its terminator.
  std::memcpy(out->lfFaceName, in->faceName, sizeof out->lfFaceName);
}

// The measures keep only their low 16 bits: -24 survives, but a width of 70000 becomes 4464.
void LogFontAToLogFont16(LogFont16* out, const LOGFONTA* in) {
  if (!out || !in) return;
  out->height = static_cast<std::int16_t>(in->lfHeight);
  out->width = static_cast<std::int16_t>(in->lfWidth);
  out->escapement = static_cast<std::int16_t>(in->lfEscapement);
  out->orientation = static_cast<std::int16_t>(in->lfOrientation);
  out->weight = static_cast<std::int16_t>(in->lfWeight);
  out->italic = in->lfItalic;
  out->underline = in->lfUnderline;
  out->strikeOut = in->lfStrikeOut;
  out->charSet = in->lfCharSet;
  out->outPrecision = in->lfOutPrecision;
  out->clipPrecision = in->lfClipPrecision;
  out->quality = in->lfQuality;
  out->pitchAndFamily = in->lfPitchAndFamily;
  std::memcpy(out->faceName, in->lfFaceName, sizeof out->faceName);
}

// Goes by way of LOGFONTA, so the face name's change to wide characters stays in LogFontAToW
// alone.
void LogFont16ToW(LOGFONTW* out, const LogFont16* in) {
  if (!out || !in) return;
  LOGFONTA ansi;
  LogFont16ToA(&ansi, in);
  LogFontAToW(out, &ansi);
}

// The reverse route narrows twice: first the face name to 8-bit characters, then the measures to
// 16 bits.
void LogFontWToLogFont16(LogFont16* out, const LOGFONTW* in) {
  if (!out || !in) return;
  LOGFONTA ansi;
  LogFontWToA(&ansi, in);
  LogFontAToLogFont16(out, &ansi);
}
