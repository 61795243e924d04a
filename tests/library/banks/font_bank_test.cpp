// Fonts in bank 5, and the 16-bit logical font.
#include <gtest/gtest.h>

#include <cstring>

#include "banks/resource_bank.h"
#include "qvx/fonts.h"
#include "support/media_app_holder.h"

namespace {

using qvx::test::MediaAppHolder;

// Adds logical fonts to a fresh application's font bank and checks what comes back, both by
// reading the bank entries directly and through the info and GDI calls. Each bank test builds its
// input here, from a zeroed record, so that the unused tail of the face name is zero and whole
// fonts can be compared byte by byte. An index returned by an add is the key for the later
// reference, info, create and delete calls, and the reference count decides when the entry goes.
// The last test needs no bank and converts fonts between the 16-bit, ANSI and wide forms.
FontInfoW WideInfo(const wchar_t* face, LONG height = -12) {
  FontInfoW info{};
  info.checksum = 0xDEAD;  // not read
  info.font.lfHeight = height;
  info.font.lfWeight = FW_BOLD;
  info.font.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(info.font.lfFaceName, face, LF_FACESIZE - 1);
  return info;
}

const FontEntry* EntryOf(MediaApp* app, std::int32_t index) {
  return reinterpret_cast<const FontEntry*>(GetBankEntry(app, qvx::kBankFonts, index));
}

TEST(FontBank, EqualFontsShareOneEntryWhenAsked) {
  MediaAppHolder app;
  const FontInfoW arial = WideInfo(L"Arial");
  const std::uint32_t first = AddFontW(app, qvx::kAddFontShared, &arial, 0, 0);
  ASSERT_EQ(first, 1u);
  EXPECT_EQ(AddFontW(app, qvx::kAddFontShared, &arial, 0, 0), first);
  // One reference comes from the first add and one from the shared add that found it.
  EXPECT_EQ(EntryOf(app, 1)->head.referenceCount, 2u);
  EXPECT_EQ(AddFontW(app, 0, &arial, 0, 0), 2u);  // not asked: an entry of its own

  // Differs from the first font in height alone, which is enough to refuse sharing and take slot
  // 3.
  const FontInfoW taller = WideInfo(L"Arial", -20);
  EXPECT_EQ(AddFontW(app, qvx::kAddFontShared, &taller, 0, 0), 3u);
  // Index 0 stands for failure, so a null application or a null font gives 0 and valid indexes
  // start at 1.
  EXPECT_EQ(AddFontW(nullptr, 0, &arial, 0, 0), 0u);
  EXPECT_EQ(AddFontW(app, 0, nullptr, 0, 0), 0u);
}

TEST(FontBank, FacesThatDifferOnlyBeyondTheAnsiPageStayApart) {
  MediaAppHolder app;
  // Both faces become "?" in the 8-bit form the checksum covers.
  const FontInfoW first = WideInfo(L"\u4E00");
  const FontInfoW second = WideInfo(L"\u4E01");
  const std::uint32_t a = AddFontW(app, qvx::kAddFontShared, &first, 0, 0);
  const std::uint32_t b = AddFontW(app, qvx::kAddFontShared, &second, 0, 0);
  EXPECT_NE(a, b);
  // Equal checksums are what make this case count: a search that trusted them alone would merge
  // the two faces, so the wide fonts themselves must be compared.
  EXPECT_EQ(EntryOf(app, a)->head.checksum, EntryOf(app, b)->head.checksum);
}

TEST(FontBank, TheEntryAndItsChecksum) {
  MediaAppHolder app;
  const FontInfoW info = WideInfo(L"Tahoma");
  const std::int32_t index = AddFontW(app, 0, &info, 0, 0);
  const FontEntry* entry = EntryOf(app, index);
  ASSERT_NE(entry, nullptr);
  // The wide font takes 92 bytes and the reserved word 4, which leaves 16 for the head.
  EXPECT_EQ(entry->head.headerSize, 112u);
  EXPECT_EQ(entry->head.dataSize, 0u);
  EXPECT_EQ(entry->reserved, 0u);
  EXPECT_EQ(std::memcmp(&entry->font, &info.font, sizeof info.font), 0);
  // Over the reserved word and the 8-bit form of the font.
  std::uint8_t covered[64] = {};
  // Zeroed first, because the bytes after the face name's terminator enter the checksum too.
  LOGFONTA ansi{};
  ansi.lfHeight = -12;
  ansi.lfWeight = FW_BOLD;
  ansi.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(ansi.lfFaceName, "Tahoma");
  // Offset 4 leaves the reserved word zero, and the 60 bytes of LOGFONTA then fill the 64 exactly.
  std::memcpy(covered + 4, &ansi, sizeof ansi);
  EXPECT_EQ(entry->head.checksum, qvx::lib::ComputeBankChecksum(covered, sizeof covered));

  // The 8-bit form makes the same font.
  FontInfoA narrow{};
  narrow.font = ansi;
  // The entry was added without the sharing flag and is still found: the flag matters on the add
  // that looks, not on the one that stored.
  const std::int32_t again = AddFontA(app, qvx::kAddFontShared, &narrow, 0, 0);
  EXPECT_EQ(again, index);
}

TEST(FontBank, InfoAndGdiFonts) {
  MediaAppHolder app;
  const FontInfoW info = WideInfo(L"Courier New", -15);
  const std::int32_t index = AddFontW(app, 0, &info, 0, 0);
  AddFontReference(app, index);

  FontInfoW wide;
  // The filler shows that the two refused calls below write nothing to the checksum.
  std::memset(&wide, 0x5A, sizeof wide);
  EXPECT_EQ(GetFontInfoW(app, 0, &wide, 0), 0);
  EXPECT_EQ(GetFontInfoW(app, index + 1, &wide, 0), 0);
  EXPECT_EQ(wide.checksum, 0x5A5A5A5Au);  // untouched
  ASSERT_EQ(GetFontInfoW(app, index, &wide, 0), 1);
  EXPECT_EQ(wide.checksum, EntryOf(app, index)->head.checksum);
  EXPECT_EQ(wide.referenceCount, 2u);
  EXPECT_EQ(wide.dataSize, 0u);
  EXPECT_EQ(std::memcmp(&wide.font, &info.font, sizeof info.font), 0);

  FontInfoA narrow;
  // With filler in place the face name compares equal only if the call writes its terminator as
  // well.
  std::memset(&narrow, 0x5A, sizeof narrow);
  ASSERT_EQ(GetFontInfoA(app, index, &narrow, 0), 1);
  EXPECT_STREQ(narrow.font.lfFaceName, "Courier New");
  EXPECT_EQ(narrow.font.lfHeight, -15);

  HFONT font = CreateBankFont(app, index);
  ASSERT_NE(font, nullptr);
  LOGFONTW made{};
  // GetObjectW returns the number of bytes it stored, so a full LOGFONTW is expected.
  ASSERT_EQ(GetObjectW(font, sizeof made, &made), static_cast<int>(sizeof made));
  EXPECT_EQ(made.lfHeight, -15);
  EXPECT_STREQ(made.lfFaceName, L"Courier New");
  // The GDI font belongs to the caller, apart from the bank entry, which is still there for the
  // deletes below.
  DeleteObject(font);
  EXPECT_EQ(CreateBankFont(app, 0), nullptr);
  EXPECT_EQ(CreateBankFont(nullptr, index), nullptr);

  // DeleteFont returns the references left: 2 becomes 1, then 0 frees the entry, and an index
  // beyond the bank gives -1.
  EXPECT_EQ(DeleteFont(app, index), 1);
  EXPECT_EQ(DeleteFont(app, index), 0);
  EXPECT_EQ(CreateBankFont(app, index), nullptr);
  EXPECT_EQ(DeleteFont(app, index + 5), -1);
}

TEST(LogFont16, Conversions) {
  LogFont16 packed{};
  packed.height = -12;
  packed.width = 7;
  packed.escapement = -900;
  packed.orientation = 450;
  packed.weight = 700;
  const std::uint8_t style[8] = {1, 1, 0, 238, 3, 2, 4, 0x31};
  // Copies eight adjacent byte fields at once, from italic on, in the order LOGFONT also uses; the
  // fourth, 238, is read back as the character set.
  std::memcpy(&packed.italic, style, sizeof style);
  std::strcpy(packed.faceName, "Arial");

  LOGFONTA ansi;
  LogFont16ToA(&ansi, &packed);
  EXPECT_EQ(ansi.lfHeight, -12);
  EXPECT_EQ(ansi.lfEscapement, -900);
  EXPECT_EQ(ansi.lfWeight, 700);
  EXPECT_EQ(std::memcmp(&ansi.lfItalic, style, sizeof style), 0);
  EXPECT_STREQ(ansi.lfFaceName, "Arial");

  LOGFONTW wide;
  LogFont16ToW(&wide, &packed);
  EXPECT_EQ(wide.lfOrientation, 450);
  EXPECT_EQ(wide.lfCharSet, 238);
  EXPECT_STREQ(wide.lfFaceName, L"Arial");

  // Back to 16 bits: the numbers keep their low 16 bits.
  ansi.lfHeight = 70000;
  // 70000 keeps 4464 in its low 16 bits and -70000 keeps -4464, so both wrap instead of being
  // clamped.
  ansi.lfWidth = -70000;
  LogFont16 back{};
  LogFontAToLogFont16(&back, &ansi);
  EXPECT_EQ(back.height, static_cast<std::int16_t>(70000 & 0xFFFF));
  EXPECT_EQ(back.width, static_cast<std::int16_t>(-70000 & 0xFFFF));
  EXPECT_EQ(back.escapement, -900);
  EXPECT_EQ(std::memcmp(&back.italic, style, sizeof style), 0);
  EXPECT_STREQ(back.faceName, "Arial");

  wide.lfWeight = 400;
  LogFontWToLogFont16(&back, &wide);
  EXPECT_EQ(back.weight, 400);
  // The wide font still has the first height, so -12 must replace the 4464 left in the target by
  // the ANSI conversion.
  EXPECT_EQ(back.height, -12);
  EXPECT_STREQ(back.faceName, "Arial");

  HFONT font = CreateFont16(&packed);
  ASSERT_NE(font, nullptr);
  LOGFONTW made{};
  GetObjectW(font, sizeof made, &made);
  EXPECT_EQ(made.lfWeight, 700);
  EXPECT_EQ(made.lfItalic, 1);
  DeleteObject(font);
  EXPECT_EQ(CreateFont16(nullptr), nullptr);
}

}  // namespace
