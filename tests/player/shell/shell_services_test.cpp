/*
 * Tests small helpers of the player's shell: palette, locale, wide text, icon, dialog font and
 * help program. The palette and text tests mostly compare results in plain memory, while the icon,
 * font and help tests work with real Windows objects and have to release them. The dialog font,
 * the kept help process and the counter g_helpRuns outlast a single call, so their tests end by
 * releasing them or start by resetting them. StringList and IconDib build input blocks byte by
 * byte, so that a case can end too early.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qvx/memory.h"
#include "runner/data/wide_strings.h"
#include "shell/dialog_font.h"
#include "shell/help_program.h"
#include "shell/icon_from_dib.h"
#include "shell/locale_names.h"
#include "shell/palette_preparation.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

// Entries 0 to 9 and 246 to 255 are the 20 static colours of Windows, so 245 is the last one taken
// from the source. The black at 100 would coincide with the system's, so it becomes red 8 and
// PC_NOCOLLAPSE gives it an entry of its own.
TEST(PreparePalette, StaticColoursAreTheScreensAndNoOtherEntryIsTheirBlack) {
  PALETTEENTRY source[kPaletteEntries];
  for (int i = 0; i < kPaletteEntries; ++i) source[i] = PALETTEENTRY{static_cast<BYTE>(i), 1, 2, 0};
  source[0] = source[100] = PALETTEENTRY{0, 0, 0, 0};
  PALETTEENTRY prepared[kPaletteEntries];
  PreparePalette(prepared, source);
  const PALETTEENTRY index100 = prepared[100];
  EXPECT_EQ(index100.peRed, 8);
  EXPECT_EQ(index100.peGreen, 0);
  EXPECT_EQ(index100.peBlue, 0);
  EXPECT_EQ(index100.peFlags, PC_NOCOLLAPSE);
  EXPECT_EQ(prepared[0].peRed, 0) << "index 0 is the system's black";
  EXPECT_EQ(prepared[0].peFlags, 0);
  EXPECT_EQ(prepared[255].peRed, 255) << "the last static entry is the system's white";
  EXPECT_EQ(prepared[245].peRed, 245) << "the others are the source's";
  EXPECT_EQ(prepared[245].peGreen, 1);

  PreparePalette(source, source);
  EXPECT_EQ(source[100].peRed, 8) << "in place";
}

TEST(MakeLocaleName, LanguageAndCountryOfTheIdentifier) {
  wchar_t name[kLocaleNameCapacity];
  // The result counts characters without the terminator, 5 for "en-US". Identifier 0 gives 0, and
  // the buffer still ends up as a valid empty string.
  EXPECT_EQ(MakeLocaleName(name, 0x0409), 5u);
  EXPECT_STREQ(name, L"en-US");
  EXPECT_EQ(MakeLocaleName(name, 0x040C), 5u);
  EXPECT_STREQ(name, L"fr-FR");
  EXPECT_EQ(MakeLocaleName(name, 0), 0u);
  EXPECT_STREQ(name, L"");
}

TEST(SetApplicationLocale, MakesTheLocaleOnceAndFreesIt) {
  ApplicationRecord application{};
  application.localeId = 0x0409;
  SetApplicationLocale(application);
  EXPECT_TRUE(application.localeMade);
  EXPECT_NE(application.locale, nullptr);
  // Identifier 0 names no locale, so this second call frees the first one and clears both the flag
  // and the pointer.
  application.localeId = 0;
  SetApplicationLocale(application);
  EXPECT_FALSE(application.localeMade);
  EXPECT_EQ(application.locale, nullptr);
}

// The count is written as given and need not match the strings behind it, so a case can claim more
// than the block holds.
std::vector<std::uint8_t> StringList(std::uint32_t count, std::string_view strings) {
  std::vector<std::uint8_t> block(sizeof count + strings.size());
  std::memcpy(block.data(), &count, sizeof count);
  std::memcpy(block.data() + sizeof count, strings.data(), strings.size());
  return block;
}

TEST(ConvertStringListToWide, EveryStringMustLieInTheBlock) {
  // "ab\0c\0" holds two terminated strings, so a count of 3 runs past the end; "abc" lacks its
  // terminator, and 0xFFFFFFFF exceeds the three empty strings present. These must be refused,
  // while 0 strings convert.
  const struct {
    std::uint32_t count;
    std::string_view strings;
    bool converts;
  } cases[] = {
      {2, std::string_view("ab\0c\0", 5), true},
      {0, std::string_view(), true},
      {3, std::string_view("ab\0c\0", 5), false},
      {1, std::string_view("abc", 3), false},
      {0xFFFFFFFF, std::string_view("\0\0\0", 3), false},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> list = StringList(c.count, c.strings);
    void* block;
    ASSERT_TRUE(AllocMemory(list.size(), &block));
    std::memcpy(block, list.data(), list.size());
    EXPECT_EQ(ConvertStringListToWide(&block, static_cast<std::uint32_t>(list.size())), c.converts) << c.count;
    if (c.converts && c.count == 2) {
      // The text starts after the 4-byte count. "ab" and its terminator take three wide
      // characters, so "c" begins at wide + 3.
      const auto* wide = reinterpret_cast<const wchar_t*>(static_cast<std::uint8_t*>(block) + 4);
      EXPECT_STREQ(wide, L"ab");
      EXPECT_STREQ(wide + 3, L"c");
    }
    FreeMemory(&block);
  }
}

TEST(AnsiToWide, MakesTheWholeTextWideAndNothingMore) {
  EXPECT_EQ(AnsiToWide("Fade.dll"), std::wstring(L"Fade.dll"));
  EXPECT_EQ(AnsiToWide(""), std::wstring());
  const std::wstring name = AnsiToWide("ab");
  EXPECT_EQ(name.size(), 2u);
  EXPECT_EQ(name.c_str()[2], L'\0');
}

// An 8-bit icon DIB: header, 256 colours, pixels, then the mask at the gap
// icons of its width keep.
std::vector<std::uint8_t> IconDib(LONG width) {
  // The height is doubled because an icon DIB counts picture and mask together. For width 16 the
  // sizes are 40 + 1024 + 256 and a mask of 4 * 16 = 64, 1384 bytes in all.
  BITMAPINFOHEADER header{sizeof header, width, 2 * width, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  const std::size_t pixels = sizeof header + 256 * sizeof(RGBQUAD);
  const std::size_t mask = pixels + (width == 16 ? 256 : 1024);
  std::vector<std::uint8_t> dib(mask + ((width + 31) / 32) * 4 * width, 0);
  std::memcpy(dib.data(), &header, sizeof header);
  return dib;
}

TEST(CreateIconFromDib, MakesAnIconOnlyFromADibThatHoldsItsMask) {
  for (LONG width : {16, 32}) {
    std::vector<std::uint8_t> dib = IconDib(width);
    HICON icon = CreateIconFromDib(dib.data(), dib.size());
    ASSERT_NE(icon, nullptr) << width;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, width);
    // GetIconInfo creates new bitmaps that belong to the caller; DestroyIcon does not free them.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(icon);
    EXPECT_EQ(CreateIconFromDib(dib.data(), dib.size() - 1), nullptr) << "the mask reaches past the block";
    // This spoils the header, so it comes after the checks that need it intact.
    reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biWidth = 100000;
    EXPECT_EQ(CreateIconFromDib(dib.data(), dib.size()), nullptr);
  }
  EXPECT_EQ(CreateIconFromDib(nullptr, 0), nullptr);
}

TEST(ApplyNormalDialogFont, EveryChildGetsOneNormalWeightFont) {
  // A static control can stand for the dialog: it keeps the font sent with WM_SETFONT and returns
  // it for WM_GETFONT.
  HWND dialog = CreateWindowW(L"static", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  LOGFONTW bold{};
  bold.lfHeight = -12;
  bold.lfWeight = FW_BOLD;
  HFONT dialogFont = CreateFontIndirectW(&bold);
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
  HWND children[2];
  for (HWND& child : children) {
    child = CreateWindowW(L"static", L"", WS_CHILD, 0, 0, 10, 10, dialog, nullptr, nullptr, nullptr);
  }
  ApplyNormalDialogFont(dialog);
  ApplyNormalDialogFont(dialog);
  HFONT kept = Program().normalDialogFont;
  ASSERT_NE(kept, nullptr);
  for (HWND child : children) EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), kept);
  LOGFONTW description{};
  GetObjectW(kept, sizeof description, &description);
  EXPECT_EQ(description.lfWeight, FW_NORMAL);
  EXPECT_EQ(description.lfHeight, -12) << "a copy of the dialog's font";
  // The windows go first, while the fonts they use still exist.
  DestroyWindow(dialog);
  DeleteObject(dialogFont);
  DeleteDialogFonts();
  EXPECT_EQ(Program().normalDialogFont, nullptr);
  // GetObjectType gives 0 for a handle whose object is gone, which shows that the font was deleted
  // and not just forgotten.
  EXPECT_EQ(GetObjectType(kept), 0u);
}

int g_helpRuns = 0;
// Counts the starts. GetCurrentProcess gives only a pseudo handle, so it is duplicated into a real
// one that the receiver can wait on and close.
BOOL WINAPI OpenAndKeepRunning(SHELLEXECUTEINFOW* info) {
  ++g_helpRuns;
  // This process stands for the help program: it runs as long as the test.
  DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &info->hProcess, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  EXPECT_STREQ(info->lpVerb, L"open");
  EXPECT_TRUE(info->fMask & SEE_MASK_NOCLOSEPROCESS);
  return TRUE;
}

TEST(RunHelpProgram, OneHelpProgramAtATime) {
  const ScopedShellExecute shell(OpenAndKeepRunning);
  g_helpRuns = 0;
  RunHelpProgram(L"help.txt");
  RunHelpProgram(L"help.txt");
  EXPECT_EQ(g_helpRuns, 1) << "the first still runs";
  // Once the kept process is released, the next call starts a program again although the first
  // still runs: the count goes from 1 to 2.
  ReleaseHelpProgram();
  RunHelpProgram(L"help.txt");
  EXPECT_EQ(g_helpRuns, 2);
  ReleaseHelpProgram();
}

}  // namespace
}  // namespace qvx::player
