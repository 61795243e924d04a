// A module of the tests' own (bin/translation/qvxtranslated.dll, built
// from support/translated_module.*) attached with its imports redirected:
// its strings, dialogs and menus come out translated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/translation/import_patching.h"
#include "shell/translation/resource_translator.h"
#include "support/filter_folder.h"

namespace qvx::player {
namespace {

using LoadStringWExport = int (*)(UINT id, wchar_t* buffer, int size);
using LoadStringAExport = int (*)(UINT id, char* buffer, int size);
using RunDialogExport = void (*)(int id, wchar_t* out, int capacity, INT_PTR* result);
using CreateDialogExport = int (*)(int id, wchar_t* out, int capacity);
using LoadMenuExport = HMENU (*)(int id);
using FindResourceExport = HRSRC (*)(int id, int type);
using LockResourceExport = const void* (*)(int id, int type, DWORD* size);

// "dialog_0" is there for string 1: a string is looked up with its identifier as kind and 0 as
// number, so identifier 1 reads like dialog 0. No font size is given, which leaves the dialogs'
// own size in force.
constexpr char kModuleTranslation[] = R"({
  "lang": 1036,
  "dlgfont": "Courier New",
  "general": {"OK": "D'accord", "Cancel": "Annuler", "Frame %d": {"96": "Tableau %d"}},
  "dialog_100": {"Settings": "Param\u00e8tres", "Name": "Nom"},
  "dialog_101": {"Options": "R\u00e9glages"},
  "dialog_102": {"Plain": "Simple"},
  "menu_200": {"&File": "&Fichier", "E&xit": "&Quitter"},
  "dialog_0": {"Cancel": "Abandonner"}
})";

// Loads the test module and calls its exports, so that the calls travel through the module's
// redirected imports. Tests of dialogs and menus redirect the test program too, with AttachProgram
// before the module is attached.
class TranslatedModuleTest : public ::testing::Test {
 protected:
  TranslatedModuleTest() {
    ResourceTranslator().DeleteImplementation();
    // A fresh image each time: redirected imports are never put back.
    module = LoadLibraryW((test::ProgramFolder() + L"\\translation\\qvxtranslated.dll").c_str());
  }
  ~TranslatedModuleTest() override {
    // The order matters. The saved addresses are read from the program's entry, which goes with
    // the implementation, so the imports are restored first. The module is unloaded last, after
    // the translator has let go of it.
    RestoreProgramImports();
    translator.DeleteImplementation();
    if (module) FreeLibrary(module);
  }

  template <typename Export>
  Export Function(const char* name) {
    // Going through void* avoids a direct cast between unrelated function pointer types, which g++
    // warns about.
    return reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  bool Attach(HMODULE attached, const std::string& text, const wchar_t* name) {
    const std::wstring file = folder.Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    // The 0 asks for redirection, so the handle must be a real loaded module whose import table
    // can be walked.
    return translator.LoadModuleTranslation(attached, file.c_str(), 0) != 0;
  }
  // Dialogs and menus are loaded through the program's own imports: the
  // test program plays the program, its imports redirected for the test.
  void AttachProgram() {
    program = GetModuleHandleW(nullptr);
    // The program's file must name the same language as the module's, 1036, because the first file
    // accepted fixes it for those that follow.
    ASSERT_TRUE(Attach(program, R"({"lang": 1036})", L"program.txt"));
  }
  // Puts the saved addresses back by running the same patching with names and originals in place
  // of the replacements. It does nothing when the program was not attached in this test, or when
  // its entry is gone.
  void RestoreProgramImports() {
    const CModuleResources* entry =
        program && translator.implementation ? translator.implementation->EntryOf(program) : nullptr;
    if (!entry) return;
    ImportReplacement table[kRedirectedFunctionCount];
    for (std::size_t f = 0; f < kRedirectedFunctionCount; ++f)
      table[f] = {kRedirectedFunctionNames[f], entry->saved[f]};
    void* scratch[kRedirectedFunctionCount];
    std::uint32_t patched;
    PatchImports(program, kKernelLibrary, kKernelFunctionCount, table, scratch, &patched);
    // The table lists the kernel functions first and the user functions after them, so the second
    // call starts at kKernelFunctionCount. The scratch array and the count are required by the
    // calls and not read afterwards.
    PatchImports(program, kUserLibrary, kUserFunctionCount, table + kKernelFunctionCount, scratch, &patched);
  }
  std::wstring RunDialog(int id, INT_PTR* result = nullptr) {
    wchar_t out[512] = {};
    INT_PTR answer = 0;
    Function<RunDialogExport>("ModuleRunDialog")(id, out, 512, &answer);
    if (result) *result = answer;
    return out;
  }
  std::wstring MakeDialog(int id) {
    wchar_t out[512] = {};
    return Function<CreateDialogExport>("ModuleCreateDialog")(id, out, 512) ? out : L"<none>";
  }
  // Returns the count and the text together, as in "8:D'accord", so one comparison checks both.
  // The '#' filling makes an untouched buffer visible in the result.
  std::wstring String(UINT id, int size = 64) {
    std::vector<wchar_t> buffer(static_cast<std::size_t>(size) + 1, L'#');
    const int count = Function<LoadStringWExport>("ModuleLoadStringW")(id, buffer.data(), size);
    return std::to_wstring(count) + L":" + buffer.data();
  }

  test::FilterFolder folder{};
  CResourceTranslator translator;
  HMODULE module = nullptr;
  HMODULE program = nullptr;
};

TEST_F(TranslatedModuleTest, StringsComeOutTranslated) {
  ASSERT_TRUE(module);
  ASSERT_TRUE(Attach(module, kModuleTranslation, L"module.txt"));
  EXPECT_EQ(String(2), L"8:D'accord");
  // String 1 looks in "dialog_0" before "general".
  EXPECT_EQ(String(1), L"10:Abandonner");
  EXPECT_EQ(String(96), L"10:Tableau %d");
  EXPECT_EQ(String(97), L"8:Frame %d");
  // A translation that does not fit: 0, and the text the module holds.
  EXPECT_EQ(String(98, 8), L"0:OK");
  char narrow[16] = {};
  EXPECT_EQ(Function<LoadStringAExport>("ModuleLoadStringA")(2, narrow, 16), 8);
  EXPECT_STREQ(narrow, "D'accord");
  // "D'accord" needs eight characters and a closing zero. A buffer of 8 is therefore one short and
  // the answer is 0, while 16 is enough.
  EXPECT_EQ(Function<LoadStringAExport>("ModuleLoadStringA")(2, narrow, 8), 0);
}

TEST_F(TranslatedModuleTest, WithoutTheProgramsImportsDialogsAndMenusStayAsTheyAre) {
  ASSERT_TRUE(module);
  ASSERT_TRUE(Attach(module, kModuleTranslation, L"module.txt"));
  INT_PTR result = 0;
  // Although the module's own imports are redirected, the dialog is built through the program's,
  // which are not. Captions, buttons and font stay the module's.
  EXPECT_EQ(RunDialog(100, &result), L"Settings|10:#100|11:Name|1:OK|2:Cancel|Tahoma,-11");
  EXPECT_EQ(result, 7);
}

TEST_F(TranslatedModuleTest, DialogsComeOutTranslatedWithTheModulesFont) {
  ASSERT_TRUE(module);
  AttachProgram();
  ASSERT_TRUE(Attach(module, kModuleTranslation, L"module.txt"));
  INT_PTR result = 0;
  // The face changes to the file's "Courier New", but the height stays at -11. The value 7 with
  // which the dialog ends must pass through unchanged.
  EXPECT_EQ(RunDialog(100, &result), L"Param\u00E8tres|10:#100|11:Nom|1:D'accord|2:Annuler|Courier New,-11");
  EXPECT_EQ(result, 7);
  EXPECT_EQ(RunDialog(101), L"R\u00E9glages|11:Name|1:D'accord|Courier New,-11");
  // A dialog without a font keeps its font-less form.
  EXPECT_EQ(RunDialog(102).substr(0, 17), L"Simple|1:D'accord");
  // The modeless way of creating the dialog must give the same result as the modal one.
  EXPECT_EQ(MakeDialog(100), L"Param\u00E8tres|10:#100|11:Nom|1:D'accord|2:Annuler|Courier New,-11");
}

TEST_F(TranslatedModuleTest, MenusComeOutTranslated) {
  ASSERT_TRUE(module);
  AttachProgram();
  ASSERT_TRUE(Attach(module, kModuleTranslation, L"module.txt"));
  wchar_t text[64];
  HMENU menu = Function<LoadMenuExport>("ModuleLoadMenu")(200);
  ASSERT_TRUE(menu);
  // The "&File" entry is fetched by position 0, and the item inside its popup by its command,
  // 1002.
  GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"&Fichier");
  GetMenuStringW(menu, 1002, text, 64, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"&Quitter");
  DestroyMenu(menu);
}

TEST_F(TranslatedModuleTest, AResourceFoundTwiceIsNotedOnceAndLockedAsOneCopy) {
  ASSERT_TRUE(module);
  ASSERT_TRUE(Attach(module, kModuleTranslation, L"module.txt"));
  const CModuleResources* entry = translator.implementation->EntryOf(module);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->hooksInstalled);
  EXPECT_TRUE(Function<FindResourceExport>("ModuleFindResource")(100, 5));
  DWORD size = 0;
  const void* first = Function<LockResourceExport>("ModuleLockResource")(100, 5, &size);
  const void* second = Function<LockResourceExport>("ModuleLockResource")(100, 5, &size);
  // One find and two locks leave a single record. Were a new one made for each call, the pointers
  // compared below would differ and the list would grow.
  EXPECT_EQ(entry->resourceCount, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, entry->resources[0]->copy);
  // The reported size must be that of the translated copy, as replaced texts change the length of
  // the template.
  EXPECT_EQ(size, entry->resources[0]->copySize);
  EXPECT_EQ(entry->resources[0]->number, 100u);
  EXPECT_EQ(entry->resources[0]->type, 5u);
  // Resources of other types are not noted.
  EXPECT_TRUE(Function<LockResourceExport>("ModuleLockResource")(100, 14, &size));  // the icon group
  EXPECT_EQ(entry->resourceCount, 1);
}

TEST_F(TranslatedModuleTest, ReleasedModulesCallsAnswerNothing) {
  ASSERT_TRUE(module);
  ASSERT_TRUE(Attach(module, kModuleTranslation, L"module.txt"));
  translator.ReleaseModuleTranslation(module);
  wchar_t buffer[16] = L"untouched";
  // The module's import still leads to the replacement after the release. With no entry left for
  // the module, it answers 0 and leaves the buffer alone.
  EXPECT_EQ(Function<LoadStringWExport>("ModuleLoadStringW")(2, buffer, 16), 0);
  EXPECT_STREQ(buffer, L"untouched");
}

}  // namespace
}  // namespace qvx::player
