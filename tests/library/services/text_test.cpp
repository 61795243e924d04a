/*
 * Checks text conversion between wide and ANSI strings, and the wrappers that use either the wide
 * Windows calls or their ANSI fallbacks. Two pieces of global state steer the code: the conversion
 * code page and the switch for the wide calls. Tests that change either hold a guard object that
 * puts the old value back when the scope ends, even after a failed assertion. The file dialog test
 * also swaps a function pointer, so that no real dialog opens and the converted record can be
 * inspected.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvx/text.h"
#include "services/text_internal.h"
#include "services/wide_api.h"

namespace {

using qvx::lib::AnsiText;
using qvx::lib::WideText;

// Runs a test body with the ANSI fallbacks, then restores the wide calls.
struct AnsiFallback {
  // The member initialiser runs before the constructor body, so the switch is read before it is
  // turned off.
  bool saved = qvx::lib::UseWideApi();
  AnsiFallback() { qvx::lib::SetUseWideApi(false); }
  ~AnsiFallback() { qvx::lib::SetUseWideApi(saved); }
};

struct CodePage {
  UINT saved;
  // The setter returns the page that was in force before, which is what the destructor needs.
  explicit CodePage(UINT page) : saved(SetConversionCodePage(page)) {}
  ~CodePage() { SetConversionCodePage(saved); }
};

TEST(TextConversion, NullTextGivesNull) {
  EXPECT_EQ(WideToAnsi(nullptr, kConversionCodePage), nullptr);
  EXPECT_EQ(AnsiToWide(nullptr, 1252), nullptr);
}

TEST(TextConversion, TheConversionCodePageStartsAsTheSystemAnsiPageAndIsReplaceable) {
  // 0 is CP_ACP, the system's ANSI page.
  EXPECT_EQ(GetConversionCodePage(), 0u);
  {
    CodePage cyrillic(1251);
    EXPECT_EQ(GetConversionCodePage(), 1251u);
    // The page was already 1251, so the same value comes back; the guard still restores 0 at the
    // end of the block.
    EXPECT_EQ(SetConversionCodePage(1251), 1251u);
  }
  EXPECT_EQ(GetConversionCodePage(), 0u);
}

TEST(TextConversion, RoundTripsThroughANonDefaultCodePage) {
  CodePage cyrillic(1251);
  const wchar_t* text = L"\x041F\x0440\x0438\x0432\x0435\x0442, world";  // "Привет, world"
  AnsiText ansi(WideToAnsi(text, kConversionCodePage));
  ASSERT_TRUE(ansi);
  EXPECT_EQ(static_cast<unsigned char>(ansi.get()[0]), 0xCF) << "П in code page 1251";
  // Six Cyrillic letters and the seven characters of ", world" take one byte each in this page, 13
  // in all.
  EXPECT_EQ(std::strlen(ansi.get()), 13u);
  WideText back(AnsiToWide(ansi.get(), kConversionCodePage));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::wstring(back.get()), std::wstring(text));
  // An explicit code page wins over the conversion code page.
  AnsiText latin(WideToAnsi(L"\x00E9", 1252));
  EXPECT_EQ(static_cast<unsigned char>(latin.get()[0]), 0xE9);
}

TEST(TextConversion, BoundedCopiesAlwaysTerminateInsideTheBuffer) {
  wchar_t wide[6];
  std::wmemset(wide, L'#', 6);
  // A size of 5 leaves room for four characters and the terminator. The sixth element is a marker
  // that must survive.
  qvx::lib::CopyAnsiToWide(wide, 5, "abcdefgh", CP_ACP);
  EXPECT_EQ(std::wstring(wide), L"abcd");
  EXPECT_EQ(wide[5], L'#') << "nothing is written past the stated size";
  char narrow[6];
  std::memset(narrow, '#', 6);
  qvx::lib::CopyWideToAnsi(narrow, 5, L"abcdefgh", CP_ACP);
  EXPECT_STREQ(narrow, "abcd");
  EXPECT_EQ(narrow[5], '#');
  // With a size of 1 only the terminator fits.
  qvx::lib::CopyWideToAnsi(narrow, 1, L"abc", CP_ACP);
  EXPECT_EQ(narrow[0], '\0');
}

TEST(WideOrAnsi, DetectUnicodeApiSelectsTheWideCalls) {
  // Starting with the switch off makes the change by DetectUnicodeApi visible; the guard then
  // restores the earlier state.
  AnsiFallback restore;
  EXPECT_EQ(DetectUnicodeApi(), 1);
  EXPECT_TRUE(qvx::lib::UseWideApi());
}

TEST(WideOrAnsi, LoadStringFallbackTruncatesToTheBufferAndReturnsTheAnsiCount) {
  AnsiFallback ansi;
  wchar_t buffer[6];
  std::wmemset(buffer, L'#', 6);
  EXPECT_GT(LoadStringU(GetModuleHandleW(nullptr), 1, buffer, 5), 0);
  EXPECT_EQ(std::wstring(buffer), L"Hell");
  EXPECT_EQ(buffer[5], L'#');
  wchar_t whole[32];
  // The whole string is 12 characters, and the count leaves out the terminator.
  EXPECT_EQ(LoadStringU(GetModuleHandleW(nullptr), 1, whole, 32), 12);
  EXPECT_EQ(std::wstring(whole), L"Hello, world");
  whole[0] = L'x';
  EXPECT_EQ(LoadStringU(GetModuleHandleW(nullptr), 999, whole, 32), 0);
  EXPECT_EQ(whole[0], L'\0') << "the buffer is set empty first";
}

TEST(WideOrAnsi, LogFontConversionKeepsMetricsAndBoundsTheFaceName) {
  LOGFONTA narrow{};
  narrow.lfHeight = -12;
  narrow.lfWeight = 700;
  narrow.lfItalic = 1;
  narrow.lfCharSet = 204;
  std::memset(narrow.lfFaceName, 'A', LF_FACESIZE);  // no terminator inside
  LOGFONTW wide;
  // Filling the target with junk first exposes a field or terminator the conversion fails to
  // write.
  std::memset(&wide, 0x7F, sizeof(wide));
  LogFontAToW(&wide, &narrow);
  EXPECT_EQ(wide.lfHeight, -12);
  EXPECT_EQ(wide.lfWeight, 700);
  EXPECT_EQ(wide.lfItalic, 1);
  EXPECT_EQ(wide.lfCharSet, 204);
  // All 32 places of the source name hold a letter, so the last one must give way to the
  // terminator and 31 remain.
  EXPECT_EQ(std::wstring(wide.lfFaceName), std::wstring(LF_FACESIZE - 1, L'A'));
  LOGFONTA back;
  LogFontWToA(&back, &wide);
  EXPECT_EQ(back.lfHeight, -12);
  EXPECT_EQ(std::string(back.lfFaceName), std::string(LF_FACESIZE - 1, 'A'));
}

TEST(WideOrAnsi, FindFileFallbackConvertsTheFoundNames) {
  AnsiFallback ansi;
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  // A full name without wildcards matches one file, which is why the later search for a next file
  // must fail.
  const std::wstring path = std::wstring(folder) + L"qvx-find-probe.tmp";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "12345", 5, &written, nullptr);
  CloseHandle(file);
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileU(path.c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::wstring(found.cFileName), L"qvx-find-probe.tmp");
  EXPECT_EQ(found.nFileSizeLow, 5u);
  EXPECT_FALSE(FindNextFileU(find, &found));
  FindClose(find);
  DeleteFileW(path.c_str());
}

std::string seenFilter, seenTitle;
DWORD seenMax;

BOOL WINAPI RecordingOpenDialog(OPENFILENAMEA* record) {
  // The filter is a run of terminated strings closed by an empty one. The walk stops at the empty
  // one, so the copy keeps the terminator of each string: 21 bytes for the first and 6 for the
  // second, 27 in all.
  const char* end = record->lpstrFilter;
  while (*end) end += std::strlen(end) + 1;
  seenFilter.assign(record->lpstrFilter, end);
  seenTitle = record->lpstrTitle;
  seenMax = record->nMaxFile;
  std::strcpy(record->lpstrFile, "C:\\games\\level-one.zps");
  std::strcpy(record->lpstrFileTitle, "level-one.zps");
  return TRUE;
}

TEST(WideOrAnsi, FileDialogFallbackConvertsTheRecordBothWays) {
  AnsiFallback ansi;
  auto& dialogs = qvx::lib::FileDialogs();
  // The table is shared by the whole program, so a copy is kept and put back right after the call.
  const auto saved = dialogs;
  dialogs.openA = RecordingOpenDialog;
  wchar_t file[10] = L"start";
  wchar_t title[64] = L"";
  OPENFILENAMEW record{};
  record.lStructSize = sizeof(record);
  record.lpstrFilter = L"Application Position\0*.zps\0\0";
  record.lpstrTitle = L"Open";
  record.lpstrFile = file;
  record.nMaxFile = 10;
  record.lpstrFileTitle = title;
  record.nMaxFileTitle = 64;
  EXPECT_TRUE(qvx::lib::GetOpenFileNameU(&record));
  dialogs = saved;
  EXPECT_EQ(seenFilter, std::string("Application Position\0*.zps\0", 27));
  EXPECT_EQ(seenTitle, "Open");
  EXPECT_EQ(seenMax, 10u);
  // Nine characters and the terminator fill the ten places of the caller's buffer.
  EXPECT_EQ(std::wstring(file), L"C:\\games\\") << "at most the stated maximum, terminated";
  EXPECT_EQ(std::wstring(title), L"level-one.zps");
}

}  // namespace
