/*
 * Checks how translation files are accepted, looked up and released, without redirecting the
 * imports of a real module. A test writes JSON text to a temporary folder, attaches it to an
 * invented module handle and asks for translations by text, kind and number. The fixture's
 * translator creates its implementation on the first load and deletes it at teardown. That
 * implementation holds the module slots and the shared language, and may be the program-wide
 * current translator, so both constructor and destructor clear up. The last test checks the
 * virtual table order of the classes involved.
 */
#include "shell/translation/resource_translator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qvx/memory.h"
#include "support/filter_folder.h"

namespace qvx::player {
namespace {

// Gives distinct handles such as 0x10000 for 1 and 0x20000 for 2. No module lies behind them, so
// they serve as keys only and must be attached without redirection.
HMODULE FakeModule(int n) { return reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x10000 * n)); }

class ResourceTranslatorTest : public ::testing::Test {
 protected:
  // A translator left current would keep the one made in the test from becoming current, and the
  // checks on CurrentTranslator would then fail.
  ResourceTranslatorTest() { ResourceTranslator().DeleteImplementation(); }
  ~ResourceTranslatorTest() override { translator.DeleteImplementation(); }

  std::wstring File(const std::string& text, const wchar_t* name = L"module.txt") {
    return folder.Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Attached without redirection: the fake modules have no imports.
  bool Attach(HMODULE module, const std::string& text) {
    // The 1 asks for no redirection. With 0 the load would walk the import table at the handle's
    // address, where a fake module has none.
    return translator.LoadModuleTranslation(module, File(text).c_str(), 1) != 0;
  }
  // TranslateText returns either the caller's own pointer, when there is no translation, or a new
  // block that the caller must free. Comparing the pointers tells the two apart, and the text is
  // copied before the block goes.
  std::wstring Translate(HMODULE module, const wchar_t* text, std::int32_t kind, std::int32_t number) {
    wchar_t* translated = translator.TranslateText(module, text, kind, number);
    std::wstring copy = translated;
    if (translated != text) FreeBlock(translated);
    return copy;
  }

  test::FilterFolder folder{};
  CResourceTranslator translator;
};

TEST_F(ResourceTranslatorTest, AllModulesShareTheLanguageOfTheFirstFileAccepted) {
  // The default before any load is 1033. Once an implementation exists but no file has been
  // accepted, the answer is 0 instead, as the test of refused files shows.
  EXPECT_EQ(translator.GetLanguage(), 1033u);  // no implementation yet
  // Without the program's file, the first plug-in's fixes the language.
  EXPECT_TRUE(Attach(FakeModule(1), R"({"lang": 1036})"));
  EXPECT_EQ(translator.GetLanguage(), 1036u);
  EXPECT_EQ(translator.implementation->GetCodePage(), 1252u);
  // 1031 differs from the 1036 already fixed, so the whole file is refused, its "general" section
  // included. The module gets no entry and its "OK" comes back unchanged.
  EXPECT_FALSE(Attach(FakeModule(2), R"({"lang": 1031, "general": {"OK": "Gut"}})"));
  EXPECT_EQ(Translate(FakeModule(2), L"OK", 7, 0), L"OK");
  // The language may also be written as a string, and a fraction is cut off: both "1036" and
  // 1036.9 count as 1036 and match.
  EXPECT_TRUE(Attach(FakeModule(3), R"({"lang": "1036"})"));
  EXPECT_TRUE(Attach(FakeModule(4), R"({"lang": 1036.9})"));
  EXPECT_EQ(CurrentTranslator(), translator.implementation);
}

TEST_F(ResourceTranslatorTest, TheCodePageComesFromTheLanguagesLocale) {
  EXPECT_EQ(GetAnsiCodePageOfLanguage(0x0419), 1251u);  // Russian
  EXPECT_EQ(GetAnsiCodePageOfLanguage(0x0411), 932u);   // Japanese
  EXPECT_EQ(GetAnsiCodePageOfLanguage(0x0409), 1252u);
}

TEST_F(ResourceTranslatorTest, SectionsKindsAndGeneral) {
  // A lookup tries the section named after kind and number first, here "dialog_701" for kind 1 and
  // "menu_200" for kind 2, then "general". Where the value is an object, a member named after the
  // kind supplies the text: "Cancel" in dialog 701 takes member "1".
  ASSERT_TRUE(Attach(FakeModule(1), R"({
    "lang": 1036,
    "general": {"OK": "D'accord", "Cancel": "Annuler", "Frame %d": {"96": "Tableau %d"}, "Menu": {"2": "no"},
                "Count": 12, "Ratio": 0.5, "Yes": true, "List": ["x"], "Nothing": null, "Empty": ""},
    "dialog_701": {"OK": "Valider", "Cancel": {"1": "Abandonner"}, "Help": {"2": "no"}},
    "menu_200": {"&File": "&Fichier"},
    "dialog_0": {"Open": "Ouvrir"},
    "menu_0": {"Save": "Enregistrer"}
  })"));
  const HMODULE module = FakeModule(1);
  // For strings the kind field carries the string's identifier and number is 0. That is why 96
  // picks the member "96" of "Frame %d" while 97 finds nothing.
  struct Case {
    const wchar_t* text;
    std::int32_t kind;
    std::int32_t number;
    const wchar_t* expected;
  } cases[] = {
      {L"OK", 1, 701, L"Valider"},          // the dialog's own section wins
      {L"OK", 1, 702, L"D'accord"},         // other dialogs: "general"
      {L"OK", 2, 200, L"D'accord"},         // menus too
      {L"OK", 9, 0, L"D'accord"},           // and strings
      {L"Cancel", 1, 701, L"Abandonner"},   // an object's member "1"
      {L"Help", 1, 701, L"Help"},           // an object without "1"
      {L"Frame %d", 96, 0, L"Tableau %d"},  // string 96 only
      {L"Frame %d", 97, 0, L"Frame %d"},
      {L"Menu", 2, 200, L"Menu"},  // an object in "general" gives nothing to menus
      {L"&File", 2, 200, L"&Fichier"},
      {L"&File", 2, 201, L"&File"},
      {L"Count", 5, 0, L"12"},
      {L"Ratio", 5, 0, L"0.5"},
      {L"Yes", 5, 0, L"1"},
      {L"List", 5, 0, L"List"},
      {L"Nothing", 5, 0, L"Nothing"},
      {L"Empty", 5, 0, L"Empty"},
      {L"ok", 5, 0, L"ok"},  // keys compare exactly
      // String identifiers 1 and 2 look in "dialog_0" and "menu_0" first.
      {L"Open", 1, 0, L"Ouvrir"},
      {L"Save", 2, 0, L"Enregistrer"},
      {L"Cancel", 1, 0, L"Annuler"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(module, c.text, c.kind, c.number), c.expected) << c.text << c.kind;
  // A module without an entry gets its own text back, the same pointer.
  const wchar_t* text = L"OK";
  // Comparing pointers, not text, proves that nothing was allocated, so the caller has no block to
  // free.
  EXPECT_EQ(translator.TranslateText(FakeModule(9), text, 1, 701), text);
}

TEST_F(ResourceTranslatorTest, TheFirstMemberOfAKeyWinsAndAMarkIsSkipped) {
  // The text starts with a UTF-8 byte order mark. Duplicates stand at two levels, two "OK" keys in
  // one section and a second "general", and the first match wins at both.
  ASSERT_TRUE(Attach(FakeModule(1),
                     "\xEF\xBB\xBF{\"general\": {\"OK\": \"first\", \"OK\": \"second\"},"
                     " \"general\": {\"OK\": \"third\"}}"));
  EXPECT_EQ(Translate(FakeModule(1), L"OK", 5, 0), L"first");
}

TEST_F(ResourceTranslatorTest, TheDialogFontOfTheFile) {
  ASSERT_TRUE(Attach(FakeModule(1), R"({"dlgfont": "Courier New", "dlgfontsize": 12})"));
  ASSERT_TRUE(Attach(FakeModule(2), R"({"dlgfont": 42})"));
  ASSERT_TRUE(Attach(FakeModule(3), R"({})"));
  const CResourceTranslatorImpl& implementation = *translator.implementation;
  EXPECT_STREQ(implementation.EntryOf(FakeModule(1))->dialogFontName, L"Courier New");
  EXPECT_EQ(implementation.EntryOf(FakeModule(1))->dialogFontSize, 12);
  // A number is taken as a font name in its text form, so 42 gives "42". A file without the two
  // keys leaves a null name and size 0.
  EXPECT_STREQ(implementation.EntryOf(FakeModule(2))->dialogFontName, L"42");
  EXPECT_EQ(implementation.EntryOf(FakeModule(3))->dialogFontName, nullptr);
  EXPECT_EQ(implementation.EntryOf(FakeModule(3))->dialogFontSize, 0);
  translator.SetDialogFont(FakeModule(3), L"Arial");
  EXPECT_STREQ(implementation.EntryOf(FakeModule(3))->dialogFontName, L"Arial");
}

TEST_F(ResourceTranslatorTest, AttachingTwiceKeepsTheFirstFileAndNeedsTwoReleases) {
  ASSERT_TRUE(Attach(FakeModule(1), R"({"general": {"OK": "first"}})"));
  // The second load reports success although its file is ignored, because it counts as another
  // attachment of the same module. One release then keeps the entry alive and the second removes
  // it.
  ASSERT_TRUE(Attach(FakeModule(1), R"({"general": {"OK": "second"}})"));
  EXPECT_EQ(Translate(FakeModule(1), L"OK", 5, 0), L"first");
  translator.ReleaseModuleTranslation(FakeModule(1));
  EXPECT_EQ(Translate(FakeModule(1), L"OK", 5, 0), L"first");
  translator.ReleaseModuleTranslation(FakeModule(1));
  EXPECT_EQ(Translate(FakeModule(1), L"OK", 5, 0), L"OK");
  translator.ReleaseModuleTranslation(FakeModule(1));  // nothing left to release
  // The freed slot is taken by the next module.
  ASSERT_TRUE(Attach(FakeModule(2), R"({})"));
  // Releasing module 1 emptied slot 0, so module 2 goes there and the count is 1, not 2.
  EXPECT_EQ(translator.implementation->SlotOf(FakeModule(2)), 0);
  EXPECT_EQ(translator.implementation->moduleCount, 1);
}

TEST_F(ResourceTranslatorTest, FilesThatCannotBeReadOrParsedAreRefused) {
  // The list covers an empty file, broken JSON, roots that are not objects, text after the root,
  // and a byte order mark alone. The last entry is built with an explicit length, since a plain
  // literal would end at its embedded zero.
  const std::vector<std::string> refused = {
      "",         "not json", "{\"general\": ", "[1, 2]",
      "\"text\"", "{} {}",    "\xEF\xBB\xBF",   std::string("{\"a\":\0\"b\"}", 11)};
  for (const std::string& text : refused) EXPECT_FALSE(Attach(FakeModule(1), text)) << text;
  EXPECT_FALSE(translator.LoadModuleTranslation(FakeModule(1), folder.File(L"absent.txt").c_str(), 1));
  EXPECT_FALSE(translator.LoadModuleTranslation(FakeModule(1), L"", 1));
  EXPECT_FALSE(translator.LoadModuleTranslation(FakeModule(1), nullptr, 1));
  // A path longer than 259 characters is refused, not cut: cut, this one
  // would name a file that holds a translation.
  const std::size_t nameLength = MAX_PATH - 1 - folder.path().size() - 1;
  // The name fills the path up to exactly 259 characters. With a folder path of 40, the name gets
  // 260 - 1 - 40 - 1 = 218, and 40 + 1 + 218 is 259. One more letter then passes the limit.
  const std::wstring file = File("{}", std::wstring(nameLength, L'a').c_str());
  ASSERT_EQ(file.size(), static_cast<std::size_t>(MAX_PATH - 1));
  EXPECT_FALSE(translator.LoadModuleTranslation(FakeModule(1), (file + L"b").c_str(), 1));
  EXPECT_EQ(translator.GetLanguage(), 0u);  // made, but nothing accepted
  EXPECT_EQ(translator.implementation->moduleCount, 0);
}

TEST_F(ResourceTranslatorTest, DeletingTheImplementationClearsTheCurrentTranslator) {
  ASSERT_TRUE(Attach(FakeModule(1), R"({})"));
  ASSERT_EQ(CurrentTranslator(), translator.implementation);
  CResourceTranslator other;
  ASSERT_TRUE(other.LoadModuleTranslation(FakeModule(2), File("{}", L"other.txt").c_str(), 1));
  EXPECT_EQ(CurrentTranslator(), translator.implementation);  // only one made when none was current
  other.MakeCurrent();
  EXPECT_EQ(CurrentTranslator(), other.implementation);
  // Deleting the current implementation leaves no translator current. The fixture's own, still
  // alive, is not put back in its place.
  other.DeleteImplementation();
  EXPECT_EQ(CurrentTranslator(), nullptr);
}

// Slot orders of the tables: g++ gives a pointer to a virtual member the
// slot's byte offset plus 1.
template <typename Member>
std::size_t SlotOf(Member member) {
  // A pointer to member is two words under this ABI: the coded slot and an adjustment of the
  // object pointer. With 8-byte pointers slot 3 is stored as 25, and (25 - 1) / 8 gives 3 again.
  // The assertion stops the build where the layout differs.
  std::uintptr_t words[2];
  static_assert(sizeof member == sizeof words);
  std::memcpy(words, &member, sizeof words);
  return (words[0] - 1) / sizeof(void*);
}

// Adding, removing or moving a virtual member shifts the slots after it, and the matching line
// here fails.
TEST(ResourceTranslatorLayout, TheTablesKeepTheirSlotOrder) {
  EXPECT_EQ(SlotOf(&CResourceTranslator::DeletingDestructor), 0u);
  EXPECT_EQ(SlotOf(&CResourceTranslator::DeleteImplementation), 1u);
  EXPECT_EQ(SlotOf(&CResourceTranslator::MakeCurrent), 2u);
  EXPECT_EQ(SlotOf(&CResourceTranslator::LoadModuleTranslation), 3u);
  EXPECT_EQ(SlotOf(&CResourceTranslator::ReleaseModuleTranslation), 4u);
  EXPECT_EQ(SlotOf(&CResourceTranslator::GetLanguage), 5u);
  EXPECT_EQ(SlotOf(&CResourceTranslator::TranslateText), 6u);
  EXPECT_EQ(SlotOf(&CResourceTranslator::SetDialogFont), 7u);
  EXPECT_EQ(SlotOf(&CResourceTranslatorImpl::DeletingDestructor), 0u);
  EXPECT_EQ(SlotOf(&CResourceTranslatorImpl::MakeCurrent), 1u);
  EXPECT_EQ(SlotOf(&CResourceTranslatorImpl::LoadTranslationFile), 2u);
  EXPECT_EQ(SlotOf(&CResourceTranslatorImpl::GetLanguage), 3u);
  EXPECT_EQ(SlotOf(&CResourceTranslatorImpl::GetCodePage), 4u);
  EXPECT_EQ(SlotOf(&CResourceTranslatorImpl::TranslateText), 5u);
  EXPECT_EQ(SlotOf(&CResourceTranslatorImpl::SetDialogFont), 6u);
  EXPECT_EQ(SlotOf(&CModuleResources::DeletingDestructor), 0u);
  EXPECT_EQ(SlotOf(&CModuleResources::AddResource), 1u);
  EXPECT_EQ(SlotOf(&CModuleResources::TranslateText), 2u);
  EXPECT_EQ(SlotOf(&CModuleResources::SetDialogFont), 3u);
  EXPECT_EQ(SlotOf(&CResourceData::DeletingDestructor), 0u);
}

}  // namespace
}  // namespace qvx::player
