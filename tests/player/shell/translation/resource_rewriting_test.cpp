/*
 * Tests the copies made of dialog, string table and menu resources when their texts are
 * translated. Each test builds a resource as bytes, hands it to a rewriting function together with
 * a callback that looks texts up, and examines the copy. Some compare bytes or sizes, others let
 * Windows build a dialog or menu from the copy and read its texts back, which also shows that
 * lengths and alignment are right. The callback records each request, so the tests can tell which
 * texts were asked for and in what order. Resources cut short show where a copy ends early or is
 * not made.
 */
#include "shell/translation/resource_rewriting.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "appdata/menu_chunks.h"
#include "player/shell/translation/resource_templates.h"

namespace qvx::player {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::ControlSpec;
using test::DialogSpec;

// Translations by text, and every request kept as "text/kind/number".
struct Translations {
  // A text without an entry comes back unchanged, so an empty map makes the rewriting a plain
  // copy.
  std::map<std::wstring, std::wstring> texts;
  std::vector<std::wstring> asked;

  // The returned function holds a pointer to this object, which therefore has to outlive it and
  // must not be moved in between.
  TranslateFunction function() {
    return [this](std::wstring_view text, std::int32_t kind, std::int32_t number) {
      asked.push_back(std::wstring(text) + L"/" + std::to_wstring(kind) + L"/" + std::to_wstring(number));
      const auto found = texts.find(std::wstring(text));
      return found == texts.end() ? std::wstring(text) : found->second;
    };
  }
};

// Bytes placed at an address of the given remainder modulo 4.
class PlacedBytes {
 public:
  PlacedBytes(const Bytes& bytes, std::size_t misalignment) : storage_(bytes.size() + 8) {
    // With storage at a multiple of 4 and a misalignment of 2, the offset is (4 - 0 + 2) % 4 = 2;
    // with storage at remainder 3 and misalignment 0 it is 1. It is at most 3, so the 8 spare
    // bytes suffice.
    offset_ = (4 - reinterpret_cast<std::uintptr_t>(storage_.data()) % 4 + misalignment) % 4;
    std::memcpy(storage_.data() + offset_, bytes.data(), bytes.size());
    size_ = bytes.size();
  }
  std::span<const std::uint8_t> span() const { return {storage_.data() + offset_, size_}; }

 private:
  Bytes storage_;
  std::size_t offset_;
  std::size_t size_;
};

// FALSE leaves each message to the default handling of the dialog.
INT_PTR CALLBACK DoNothing(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// "title|id:text|...|face,height" as the system builds the dialog from the copy.
std::wstring Shown(const Bytes& copy) {
  // The system reads templates aligned as they were written: from a
  // multiple of 4.
  std::vector<std::uint32_t> aligned((copy.size() + 3) / 4);
  std::memcpy(aligned.data(), copy.data(), copy.size());
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(aligned.data()),
                                           nullptr, DoNothing, 0);
  // A template that Windows cannot read gives no window; the marker then makes the comparison fail
  // with a readable text.
  if (!dialog) return L"<no dialog>";
  wchar_t text[256];
  GetWindowTextW(dialog, text, 256);
  std::wstring shown = text;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    GetWindowTextW(child, text, 256);
    // A number title (an icon's) shows as 0xFFFF and the number.
    const std::wstring title = text[0] == 0xFFFF ? L"#" + std::to_wstring(static_cast<unsigned>(text[1])) : text;
    shown += L"|" + std::to_wstring(GetDlgCtrlID(child)) + L":" + title;
  }
  LOGFONTW font{};
  auto* handle = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  // A dialog without a font answers WM_GETFONT with null. The font always comes last, so tests can
  // cut it off at the last bar.
  shown += handle && GetObjectW(handle, sizeof font, &font) ? L"|" + std::wstring(font.lfFaceName) : L"|no font";
  DestroyWindow(dialog);
  return shown;
}

// Four kinds of title: plain text, a number, text on a button, and an empty one. The order of the
// identifiers, 11, 10, 1, 2, is the order in which Shown lists them.
const std::vector<ControlSpec> kControls = {
    {11, test::kStaticClass, L"Name"},
    // An icon: its title is a number and gives no text.
    {10, test::kStaticClass, L"", 32512, 0x50000003},
    {1, test::kButtonClass, L"OK"},
    {2, test::kButtonClass, L""},
};

TEST(DialogRewriting, TranslatesTheTitleAndStringTitlesAndKeepsNumberTitles) {
  for (const bool extended : {false, true}) {
    // Remainders 0 and 2, each in both template forms, make four runs. The same remainder goes to
    // the builder and to the placement.
    for (std::size_t misalignment = 0; misalignment < 4; misalignment += 2) {
      DialogSpec spec;
      spec.extended = extended;
      spec.controls = kControls;
      const PlacedBytes resource(test::DialogTemplate(spec, misalignment), misalignment);
      Translations translations;
      translations.texts = {{L"Settings", L"Param\u00E8tres"}, {L"Name", L"Nom"}, {L"OK", L"D'accord"}};
      const auto copy = RewriteDialog(resource.span(), 701, translations.function(), {});
      ASSERT_TRUE(copy) << extended << misalignment;
      // Empty texts are not asked for; class names never.
      EXPECT_EQ(translations.asked, (std::vector<std::wstring>{L"Settings/1/701", L"Name/1/701", L"OK/1/701"}));
      EXPECT_EQ(Shown(*copy), L"Param\u00E8tres|11:Nom|10:#32512|1:D'accord|2:|Tahoma") << extended << misalignment;
    }
  }
}

// Each translated text adds twice its change in length (and alignment).
TEST(DialogRewriting, TheCopyGrowsWithTheTranslationsOnly) {
  // "Name" has 4 characters and its translation 13, so the copy grows by 9 * 2 = 18 bytes, give or
  // take the alignment. Without translations it must equal the resource byte for byte.
  DialogSpec spec;
  spec.controls = kControls;
  const Bytes resource = test::DialogTemplate(spec);
  Translations same;
  const auto unchanged = RewriteDialog(resource, 5, same.function(), {});
  ASSERT_TRUE(unchanged);
  EXPECT_EQ(*unchanged, resource);
  Translations longer;
  longer.texts = {{L"Name", L"Name and more"}};  // 9 more characters
  const auto grown = RewriteDialog(resource, 5, longer.function(), {});
  ASSERT_TRUE(grown);
  // The controls after it may lose or gain 2 bytes of alignment.
  EXPECT_GE(grown->size(), resource.size() + 18 - 2);
  EXPECT_LE(grown->size(), resource.size() + 18 + 2);
}

// Face and size are replaced independently: an empty face keeps Tahoma, and a size of 0 keeps the
// template's 8 points. The stored size is checked in the bytes as well, since Shown reports only
// the face.
TEST(DialogRewriting, TheModulesFontReplacesATemplatesFontOnly) {
  struct Case {
    bool extended;
    bool font;
    std::wstring face;
    std::int32_t pointSize;
    std::wstring shownFace;
    std::uint16_t storedPoints;
  } cases[] = {
      {false, true, L"Courier New", 12, L"Courier New", 12},
      {true, true, L"Courier New", 12, L"Courier New", 12},
      // "dlgfontsize" 0 keeps the dialog's size, the face still changes.
      {false, true, L"Courier New", 0, L"Courier New", 8},
      {false, true, L"", 14, L"Tahoma", 14},
      // A dialog without a font keeps its font-less form.
      {false, false, L"Courier New", 12, L"no font", 0},
  };
  for (const Case& c : cases) {
    DialogSpec spec;
    spec.extended = c.extended;
    spec.font = c.font;
    spec.controls = {{1, test::kButtonClass, L"OK"}};
    const Bytes resource = test::DialogTemplate(spec);
    Translations none;
    const auto copy = RewriteDialog(resource, 5, none.function(), DialogFontChoice{c.face, c.pointSize});
    ASSERT_TRUE(copy);
    const std::wstring shown = Shown(*copy);
    EXPECT_EQ(shown.substr(shown.rfind(L'|') + 1), c.shownFace) << c.face << c.pointSize;
    if (c.font) {
      // The point size follows the title "Settings" and the header.
      const std::size_t at = (c.extended ? 26 : 18) + 4 + 18;
      // The header of 18 or 26 bytes is followed by two words for menu and class, 4 bytes, and by
      // "Settings" with its terminator, 9 * 2 = 18. The size thus lies at 40 or at 48.
      std::uint16_t points;
      std::memcpy(&points, copy->data() + at, 2);
      EXPECT_EQ(points, c.storedPoints);
    } else {
      // No font data may be added here: without the font style the system would take those bytes
      // for the first control.
      EXPECT_EQ(copy->size(), resource.size());
    }
  }
}

// A control cut off by the resource's end is not counted, so the system
// reads nothing past the copy.
TEST(DialogRewriting, CountsOnlyTheControlsTheResourceHoldsWhole) {
  for (const bool extended : {false, true}) {
    DialogSpec spec;
    spec.extended = extended;
    spec.controls = kControls;
    Bytes resource = test::DialogTemplate(spec);
    // Three bytes less cut into the last of the four controls, so three remain and button 2 is
    // missing from the dialog.
    resource.resize(resource.size() - 3);
    Translations none;
    const auto copy = RewriteDialog(resource, 5, none.function(), {});
    ASSERT_TRUE(copy);
    std::uint16_t count;
    // The number of controls comes after two 4-byte fields in the plain form, at offset 8, and at
    // 16 in the extended one.
    std::memcpy(&count, copy->data() + (extended ? 16 : 8), 2);
    EXPECT_EQ(count, 3);
    EXPECT_LE(copy->size(), resource.size());
    EXPECT_EQ(Shown(*copy), L"Settings|11:Name|10:#32512|1:OK|Tahoma");
  }
}

TEST(DialogRewriting, AHeaderCutShortGetsNoCopy) {
  DialogSpec spec;
  const Bytes whole = test::DialogTemplate(spec);
  Translations none;
  // 18 bytes are just the fixed part of the header, without menu, class, title or font. Even a
  // single missing byte at the end leaves the header incomplete, and no copy is made.
  for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{18}, whole.size() - 1}) {
    EXPECT_FALSE(RewriteDialog(std::span(whole.data(), size), 5, none.function(), {})) << size;
  }
  // A count far beyond the controls held: only those are kept.
  Bytes counted = whole;
  // Bytes 8 and 9 hold the number of controls, here raised to 65535 although the template holds
  // none. The copy must say 0.
  counted[8] = 0xFF;
  counted[9] = 0xFF;
  const auto copy = RewriteDialog(counted, 5, none.function(), {});
  ASSERT_TRUE(copy);
  EXPECT_EQ((*copy)[8], 0);
  EXPECT_EQ((*copy)[9], 0);
}

// Blocks hold 16 strings and count from 1, so the string at index 1 of block 7 has identifier (7 -
// 1) * 16 + 1 = 97. The identifier is passed in the callback's second argument and 0 in its third,
// unlike for dialogs and menus, where the second is 1 or 2 and the third the resource's number.
TEST(StringTableRewriting, TranslatesEachStringByItsIdentifier) {
  const Bytes block = test::StringBlock({L"", L"Frame %d", L"OK", L""});
  Translations translations;
  translations.texts = {{L"Frame %d", L"Tableau n\u00B0 %d"}};
  const auto copy = RewriteStringTable(block, 7, translations.function());
  ASSERT_TRUE(copy);
  // Block 7 holds strings 96 to 111; empty strings are not asked for.
  EXPECT_EQ(translations.asked, (std::vector<std::wstring>{L"Frame %d/97/0", L"OK/98/0"}));
  EXPECT_EQ(*copy, test::StringBlock({L"", L"Tableau n\u00B0 %d", L"OK", L""}));
  // Longer by exactly twice the difference in characters.
  EXPECT_EQ(copy->size(), block.size() + 2 * (std::wstring(L"Tableau n\u00B0 %d").size() - 8));
}

TEST(StringTableRewriting, StopsAtAStringCutOffByTheEnd) {
  Bytes block = test::StringBlock({L"One", L"Two"});
  // Each string takes a length word and 3 characters, 8 bytes. With 15 bytes left, "Two" still
  // claims 3 characters but has only 5 bytes for them, so the copy ends after "One".
  block.resize(block.size() - 1);
  Translations none;
  const auto copy = RewriteStringTable(block, 1, none.function());
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, test::StringBlock({L"One"}));
}

// Lists a menu depth first, a popup's own text before its items, and indents by two spaces per
// level. Items are read by position, because popups and separators have no usable identifier. A
// separator has no text and shows as its indentation alone.
std::vector<std::wstring> MenuTexts(HMENU menu) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    texts.emplace_back(text);
    if (HMENU submenu = GetSubMenu(menu, i)) {
      for (std::wstring& inner : MenuTexts(submenu)) texts.push_back(L"  " + inner);
    }
  }
  return texts;
}

TEST(MenuRewriting, TranslatesEveryLevelsTexts) {
  using tools::MenuCommand;
  using tools::MenuPopup;
  const Bytes menu = tools::EncodeMenuTemplate({
      MenuPopup(L"&File", {MenuCommand(L"&Open", 1001), tools::MenuSeparator(),
                           MenuPopup(L"&Recent", {MenuCommand(L"&Clear", 1005)}), MenuCommand(L"E&xit", 1002)}),
      MenuPopup(L"&Help", {MenuCommand(L"&About", 1003)}),
  });
  Translations translations;
  translations.texts = {{L"&File", L"&Fichier"}, {L"E&xit", L"&Quitter"}, {L"&Clear", L"&Effacer"}};
  const auto copy = RewriteMenu(menu, 200, translations.function());
  ASSERT_TRUE(copy);
  // Seven texts for eight items: the separator has nothing to translate.
  EXPECT_EQ(translations.asked.size(), 7u);
  EXPECT_EQ(translations.asked.front(), L"&File/2/200");
  // Windows reads the copy itself here, so a wrong end mark or a lost terminator would change the
  // list below or give no menu.
  HMENU loaded = LoadMenuIndirectW(copy->data());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MenuTexts(loaded), (std::vector<std::wstring>{L"&Fichier", L"  &Open", L"  ", L"  &Recent", L"    &Effacer",
                                                          L"  &Quitter", L"&Help", L"  &About"}));
  DestroyMenu(loaded);
}

TEST(MenuRewriting, AnExtendedTemplatePassesUnchangedAndACutOneGetsNoCopy) {
  // The first word is 1, the version of the extended form. Such a template is copied as it is, and
  // its text "A" is not asked for.
  const Bytes extended = {1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 'A', 0, 0, 0, 0, 0};
  Translations translations;
  const auto copy = RewriteMenu(extended, 200, translations.function());
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, extended);
  EXPECT_TRUE(translations.asked.empty());
  Bytes cut = tools::EncodeMenuTemplate({tools::MenuPopup(L"&File", {tools::MenuCommand(L"&Open", 1001)})});
  // Takes away the terminator of the last text, so that text has no end within the resource.
  cut.resize(cut.size() - 2);
  // The second word claims 0x40 = 64 bytes of extra header in a resource of 6.
  EXPECT_FALSE(RewriteMenu(cut, 200, translations.function()));
  // A header extension reaching past the end.
  EXPECT_FALSE(RewriteMenu(Bytes{0, 0, 0x40, 0, 0, 0}, 200, translations.function()));
}

}  // namespace
}  // namespace qvx::player
