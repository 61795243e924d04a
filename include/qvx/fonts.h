// The application's fonts (bank 5) and the logical-font records they are
// stored and exchanged in: the wide and 8-bit Win32 forms and the packed
// 16-bit form of older data.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/banks.h"

struct MediaApp;

// An entry of bank 5.
struct FontEntry {
  BankEntry head;           // header size 112, data size 0
  std::uint32_t reserved;   // 0; the checksum covers it
  LOGFONTW font;
};
QVX_ASSERT_SIZE(FontEntry, 112);
QVX_ASSERT_OFFSET(FontEntry, reserved, 16);
QVX_ASSERT_OFFSET(FontEntry, font, 20);

// What callers hand in and receive.
struct FontInfoW {
  std::uint32_t checksum;
  std::uint32_t referenceCount;
  std::uint32_t dataSize;
  LOGFONTW font;
};
QVX_ASSERT_SIZE(FontInfoW, 104);
QVX_ASSERT_OFFSET(FontInfoW, font, 12);

struct FontInfoA {
  std::uint32_t checksum;
  std::uint32_t referenceCount;
  std::uint32_t dataSize;
  LOGFONTA font;
};
QVX_ASSERT_SIZE(FontInfoA, 72);
QVX_ASSERT_OFFSET(FontInfoA, font, 12);

// The 16-bit logical font: the five numbers in 16 bits, then the eight
// style bytes and the face name as in LOGFONTA.
struct LogFont16 {
  std::int16_t height;
  std::int16_t width;
  std::int16_t escapement;
  std::int16_t orientation;
  std::int16_t weight;
  std::uint8_t italic;
  std::uint8_t underline;
  std::uint8_t strikeOut;
  std::uint8_t charSet;
  std::uint8_t outPrecision;
  std::uint8_t clipPrecision;
  std::uint8_t quality;
  std::uint8_t pitchAndFamily;
  char faceName[LF_FACESIZE];
};
QVX_ASSERT_SIZE(LogFont16, 50);
QVX_ASSERT_OFFSET(LogFont16, italic, 10);
QVX_ASSERT_OFFSET(LogFont16, faceName, 18);

namespace qvx {

// AddFont flag: an equal font already in the bank is shared instead.
inline constexpr std::uint32_t kAddFontShared = 0x100;

}  // namespace qvx

// A new font from the record's LOGFONTW (the other fields are not read);
// its index (16 bits), 0 on failure. The last two arguments are not read.
QVXS2_API std::uint32_t AddFontW(MediaApp* app, std::uint32_t flags, const FontInfoW* info, qvx::Word, qvx::Word);
QVXS2_API std::uint32_t AddFontA(MediaApp* app, std::uint32_t flags, const FontInfoA* info, qvx::Word, qvx::Word);
// One reference less: the references left, 0 for an empty slot, -1 for a bad index.
QVXS2_API std::int32_t DeleteFont(MediaApp* app, std::int32_t index);
// One reference more: the new count, 0 for a bad index.
QVXS2_API std::int32_t AddFontReference(MediaApp* app, std::int32_t index);
// Fills the record (zeroed first) from the font; 0, leaving the record
// alone, when there is no such font.
QVXS2_API qvx::Bool32 GetFontInfoW(MediaApp* app, std::int32_t index, FontInfoW* info, qvx::Word);
QVXS2_API qvx::Bool32 GetFontInfoA(MediaApp* app, std::int32_t index, FontInfoA* info, qvx::Word);
// A new GDI font of the entry (the caller deletes it); null for a missing font.
QVXS2_API HFONT CreateBankFont(MediaApp* app, std::int32_t index);
QVXS2_API HFONT CreateFont16(const LogFont16* font);

// Conversions: the numbers sign-extended or cut to 16 bits, the style
// bytes copied, face names through the ANSI code page.
QVXS2_API void LogFont16ToA(LOGFONTA* out, const LogFont16* in);
QVXS2_API void LogFontAToLogFont16(LogFont16* out, const LOGFONTA* in);
QVXS2_API void LogFont16ToW(LOGFONTW* out, const LogFont16* in);
QVXS2_API void LogFontWToLogFont16(LogFont16* out, const LOGFONTW* in);
