/*
 * Tests the redirection of a loaded module's imports to other routines. Most tests build an image
 * in memory whose import entries hold known markers, call PatchImports with a table of names and
 * replacements, and then look at three results: the entries, the saved old values and the counter.
 * An entry that still equals its marker was not touched. The last test runs the same function over
 * the real program file, mapped but not started.
 */
#include "shell/translation/import_patching.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "player/shell/translation/synthetic_image.h"
#include "support/filter_folder.h"

namespace qvx::player {
namespace {

using test::ImageFormat;
using test::SyntheticImage;

#ifdef _WIN64
// The format that fits the build's own pointer size is the one patched; the other serves as the
// foreign module to be refused.
constexpr ImageFormat kNativeFormat = ImageFormat::Pe32Plus;
constexpr ImageFormat kForeignFormat = ImageFormat::Pe32;
#else
constexpr ImageFormat kNativeFormat = ImageFormat::Pe32;
constexpr ImageFormat kForeignFormat = ImageFormat::Pe32Plus;
#endif

// Two variables stand for the replacement routines. They are never called, only their distinct
// addresses matter.
int g_first = 1;
int g_second = 2;
const void* const kFirst = &g_first;
const void* const kSecond = &g_second;

// Widens to 64 bits, so that one comparison with the image's entries and markers works for both
// pointer sizes.
std::uint64_t AddressOf(const void* routine) { return reinterpret_cast<std::uintptr_t>(routine); }

// Entries are addressed below by library and position: (1, 3) is "loadMenuW" of USER32.dll and (0,
// 0) the "LoadStringW" of GDI32.dll.
const std::vector<test::ImportedLibrary> kImports = {
    {"GDI32.dll", {std::string("LoadStringW")}},
    {"USER32.dll",
     {std::string("GetDC"), std::string("LoadStringW"), std::uint16_t{7}, std::string("loadMenuW"),
      std::string("LOADMENUA")}},
};

TEST(ImportPatching, ReplacesNamedImportsOfTheLibraryAndKeepsWhatTheyHeld) {
  SyntheticImage image(kNativeFormat, kImports);
  // LoadMenuA stands here twice: the entry without a replacement must be passed over and the next
  // one used, so the old value lands in saved[3] and not in saved[2].
  const ImportReplacement table[] = {
      {"LoadStringW", kFirst}, {"LoadMenuW", kSecond}, {"LoadMenuA", nullptr}, {"LoadMenuA", kSecond}};
  // The results start with wrong values, so that a null in saved, the count of 2 and the last
  // error of 0 can only come from the call.
  void* saved[4] = {&g_first, &g_first, &g_first, &g_first};
  std::uint32_t patched = 99;
  SetLastError(5);
  ASSERT_EQ(PatchImports(image.module(), "User32.dll", 4, table, saved, &patched), 1);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(patched, 2u);
  EXPECT_EQ(image.Entry(1, 0), SyntheticImage::Marker(1, 0));  // not in the table
  EXPECT_EQ(image.Entry(1, 1), AddressOf(kFirst));
  EXPECT_EQ(image.Entry(1, 2), SyntheticImage::Marker(1, 2));  // by ordinal
  // The first letter is compared exactly, the rest without regard to case.
  EXPECT_EQ(image.Entry(1, 3), SyntheticImage::Marker(1, 3));
  EXPECT_EQ(image.Entry(1, 4), AddressOf(kSecond));  // the first match with a replacement
  EXPECT_EQ(AddressOf(saved[0]), SyntheticImage::Marker(1, 1));
  EXPECT_EQ(saved[1], nullptr);
  EXPECT_EQ(saved[2], nullptr);
  EXPECT_EQ(AddressOf(saved[3]), SyntheticImage::Marker(1, 4));
  // Another library's import of the same name stays.
  EXPECT_EQ(image.Entry(0, 0), SyntheticImage::Marker(0, 0));
}

// Finding nothing to patch gives 0 and leaves the counter alone, whether the format is foreign,
// the library is not imported, or there are no imports at all.
TEST(ImportPatching, ModulesWithoutTheLibraryOrOfAnotherFormatAreLeftAlone) {
  const ImportReplacement table[] = {{"LoadStringW", kFirst}};
  void* saved[1];
  std::uint32_t patched = 0;
  SyntheticImage foreign(kForeignFormat, kImports);
  EXPECT_EQ(PatchImports(foreign.module(), "USER32.dll", 1, table, saved, &patched), 0);
  EXPECT_EQ(foreign.Entry(1, 1), SyntheticImage::Marker(1, 1));
  SyntheticImage image(kNativeFormat, kImports);
  EXPECT_EQ(PatchImports(image.module(), "KERNEL32.dll", 1, table, saved, &patched), 0);
  SyntheticImage importsNothing(kNativeFormat, {});
  EXPECT_EQ(PatchImports(importsNothing.module(), "USER32.dll", 1, table, saved, &patched), 0);
  // Destroys the "MZ" signature at the start of the image, so this check has to be the last one to
  // use it.
  image.bytes()[0] = 'X';
  EXPECT_EQ(PatchImports(image.module(), "USER32.dll", 1, table, saved, &patched), 0);
  EXPECT_EQ(patched, 0u);
}

TEST(ImportPatching, BadArgumentsAreRefusedWithTheirError) {
  SyntheticImage image(kNativeFormat, kImports);
  const ImportReplacement table[] = {{"LoadStringW", kFirst}};
  void* saved[1];
  std::uint32_t patched = 0;
  // Reserved pages have no memory behind them, so reading them faults. The read-only page can be
  // read but not written, which singles out the check of the saved array.
  void* reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
  void* readOnly = VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READONLY);
  struct Case {
    const char* what;
    const char* library;
    std::uint32_t count;
    const ImportReplacement* table;
    void** saved;
    std::uint32_t* patched;
  } cases[] = {
      {"no functions", "USER32.dll", 0, table, saved, &patched},
      {"no library", nullptr, 1, table, saved, &patched},
      {"an unreadable table", "USER32.dll", 1, static_cast<const ImportReplacement*>(reserved), saved, &patched},
      {"a table past the readable", "USER32.dll", 2000000, table, saved, &patched},
      {"a read-only saved array", "USER32.dll", 1, table, static_cast<void**>(readOnly), &patched},
      {"no counter", "USER32.dll", 1, table, saved, nullptr},
  };
  for (const Case& c : cases) {
    // Clears the error of the previous case, which would otherwise satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(PatchImports(image.module(), c.library, c.count, c.table, c.saved, c.patched), 0) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
  }
  EXPECT_EQ(image.Entry(1, 1), SyntheticImage::Marker(1, 1));
  VirtualFree(reserved, 0, MEM_RELEASE);
  VirtualFree(readOnly, 0, MEM_RELEASE);
}

// The program imports each of the 13 functions by name, so that its own
// import table can be redirected: the image as built holds them.
TEST(ImportPatching, TheProgramImportsTheThirteenFunctionsByName) {
  const std::wstring program = test::ProgramFolder() + L"\\qvxplay.exe";
  // The flag maps the file without loading its imports or running its code, so the entries can be
  // overwritten with addresses that are no routines.
  HMODULE image = LoadLibraryExW(program.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_TRUE(image);
  const char* const kernel[] = {"FindResourceA", "FindResourceW", "LoadResource", "SizeofResource", "LockResource"};
  const char* const user[] = {"LoadMenuA",       "LoadMenuW",       "LoadStringA",        "LoadStringW",
                              "DialogBoxParamA", "DialogBoxParamW", "CreateDialogParamA", "CreateDialogParamW"};
  std::vector<ImportReplacement> table;
  for (const char* name : kernel) table.push_back({name, kFirst});
  // Large enough for the longer table; the second call overwrites what the first one saved.
  void* saved[8];
  std::uint32_t patched = 0;
  EXPECT_EQ(PatchImports(image, "Kernel32.dll", 5, table.data(), saved, &patched), 1);
  EXPECT_EQ(patched, 5u);
  table.clear();
  for (const char* name : user) table.push_back({name, kFirst});
  EXPECT_EQ(PatchImports(image, "User32.dll", 8, table.data(), saved, &patched), 1);
  // The counter holds the number of this call alone: 8, not 5 + 8 = 13.
  EXPECT_EQ(patched, 8u);
  FreeLibrary(image);
}

}  // namespace
}  // namespace qvx::player
