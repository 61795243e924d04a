/*
 * Runs the embedded-file functions against an application that embeds one 300-byte file and one
 * empty file. An open gives a handle standing at the embedded data, to be closed through the
 * matching close function. The temporary form copies the data out to a path instead, and that copy
 * is given up by the embedded name, not by the temporary path. A name that is not embedded opens
 * as an ordinary file or comes back as the path itself. The lookup goes through the current
 * application, so the tests depend on the one the fixture sets.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/embedded_file_access.h"
#include "player/host/embedded_files_fixture.h"

namespace qvx::player {
namespace {

using test::Bytes;

class EmbeddedFileAccessTest : public test::EmbeddedFilesFixture {
 protected:
  // The bytes an open handle gives from where it stands.
  static Bytes ReadFrom(HANDLE file, std::uint32_t size) {
    // Cut down to the bytes actually delivered, so a short or failed read shows as a shorter
    // vector, not as trailing zeros.
    Bytes bytes(size);
    DWORD read = 0;
    ReadFile(file, bytes.data(), size, &read, nullptr);
    bytes.resize(read);
    return bytes;
  }
};

TEST_F(EmbeddedFileAccessTest, AnEmbeddedFileOpensAtItsDataWithItsSizeWhateverTheLetterCase) {
  for (const wchar_t* name : {L"C:\\Game\\Data\\Level.txt", L"c:\\GAME\\data\\level.TXT"}) {
    std::uint32_t size = 0;
    HANDLE file = OpenEmbeddedFileW(name, &size, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A handle of its own has its own file position, so reading the embedded data does not move
    // the position of the application's handle.
    EXPECT_NE(file, application.file) << "the application file opened anew";
    // The size has to come from the entry: the handle stands at offset 100 of a larger file, and
    // 100 + 300 = 400 is where the caller must stop.
    EXPECT_EQ(size, 300u);
    EXPECT_EQ(ReadFrom(file, 300), DataAt(100, 300));
    CloseEmbeddedFile(file);
  }
  std::uint32_t size = 0;
  HANDLE file = OpenEmbeddedFileA("C:\\Game\\Data\\Level.txt", &size, 0);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(size, 300u);
  EXPECT_EQ(ReadFrom(file, 4), DataAt(100, 4));
  CloseEmbeddedFile(file);
}

TEST_F(EmbeddedFileAccessTest, ANameNotEmbeddedOpensThatFileAndAnEmptyOrMissingOneFails) {
  test::TempFile plain({1, 2, 3, 4, 5});
  std::uint32_t size = 0;
  HANDLE file = OpenEmbeddedFileW(plain.path().c_str(), &size, 0);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(ReadFrom(file, 5), (Bytes{1, 2, 3, 4, 5}));
  CloseEmbeddedFile(file);

  // 7 is a marker: the failing opens below must leave it as it is.
  size = 7;
  EXPECT_EQ(OpenEmbeddedFileW(L"", &size, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenEmbeddedFileW(nullptr, &size, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenEmbeddedFileA("", &size, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenEmbeddedFileW(L"C:\\no such folder\\none.txt", &size, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(size, 7u) << "no size for a failed open";
}

TEST_F(EmbeddedFileAccessTest, ClosingLeavesTheApplicationsOwnHandleOpen) {
  CloseEmbeddedFile(application.file);
  // GetFileType gives FILE_TYPE_UNKNOWN for a closed handle. The fixture closes this handle itself
  // at the end, so closing it here would close it twice.
  EXPECT_NE(GetFileType(application.file), FILE_TYPE_UNKNOWN) << "still open";
  CloseEmbeddedFile(INVALID_HANDLE_VALUE);
}

// Two holders of the same embedded file share one copy; the second
// release deletes it.
TEST_F(EmbeddedFileAccessTest, TwoTemporaryCopiesShareOnePathDeletedAfterTwoReleases) {
  wchar_t first[MAX_PATH] = {};
  wchar_t second[MAX_PATH] = {};
  ASSERT_EQ(GetEmbeddedFileAsTempFileW(L"C:\\Game\\Data\\Level.txt", first, 0), 1);
  // The other letter case must find the same entry, so this call adds a second holder instead of
  // making a second file.
  ASSERT_EQ(GetEmbeddedFileAsTempFileW(L"c:\\game\\data\\level.txt", second, 0), 1);
  EXPECT_STREQ(first, second);
  EXPECT_EQ(ReadFileAt(first), DataAt(100, 300));
  const std::wstring name(first);
  const std::wstring file = name.substr(name.find_last_of(L'\\') + 1);
  EXPECT_EQ(file.substr(0, 3), L"tmp") << "made in the temporary folder with the prefix tmp";
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  // GetTempPathW ends its path with a backslash, so comparing that many leading units matches the
  // whole folder name. The last TRUE ignores case.
  EXPECT_EQ(CompareStringOrdinal(name.substr(0, std::wcslen(folder)).c_str(), -1, folder, -1, TRUE), CSTR_EQUAL);

  ReleaseEmbeddedTempFileW(L"C:\\Game\\Data\\Level.txt");
  EXPECT_TRUE(Exists(name)) << "one holder left";
  // The 8-bit release counts against the same holders as the wide one: two copies taken, one
  // release of each form, and the file is gone.
  ReleaseEmbeddedTempFileA("C:\\Game\\Data\\Level.txt");
  EXPECT_FALSE(Exists(name));
  ReleaseEmbeddedTempFileW(L"C:\\Game\\Data\\Level.txt");  // nothing left to release

  wchar_t again[MAX_PATH] = {};
  // One copy and one release must again create and delete the file, which shows that the surplus
  // release above left the count undisturbed.
  ASSERT_EQ(GetEmbeddedFileAsTempFileW(L"C:\\Game\\Data\\Level.txt", again, 0), 1);
  EXPECT_EQ(ReadFileAt(again), DataAt(100, 300)) << "a new copy after the last release";
  ReleaseEmbeddedTempFileW(L"C:\\Game\\Data\\Level.txt");
  EXPECT_FALSE(Exists(again));
}

TEST_F(EmbeddedFileAccessTest, TheEightBitFormCopiesOutAndHandsBackItsPath) {
  char path[MAX_PATH] = {};
  ASSERT_EQ(GetEmbeddedFileAsTempFileA("C:\\Game\\Data\\Level.txt", path, 0), 1);
  wchar_t wide[MAX_PATH] = {};
  // The 8-bit path is in the system's ANSI code page and has to be widened before the wide file
  // helpers can use it.
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
  EXPECT_EQ(ReadFileAt(wide), DataAt(100, 300));
  ReleaseEmbeddedTempFileA("C:\\Game\\Data\\Level.txt");
  EXPECT_FALSE(Exists(wide));
}

// One call: the name passed in, the result expected and the text expected in the caller's buffer.
struct PlainNameCase {
  const char* what;
  std::wstring name;
  Bool32 result;
  std::wstring path;
};

// A name the application does not embed comes back as it is, when it fits
// the caller's 260 units; an empty name, an empty embedded file or a
// longer name give 0 and an empty path.
TEST_F(EmbeddedFileAccessTest, WhatIsNotCopiedComesBackAsItIsOrAsNothing) {
  // 259 units and the terminator fill MAX_PATH (260) exactly; one more unit would need 261 and is
  // refused.
  const std::wstring longest(259, L'a');
  const PlainNameCase cases[] = {
      {"a name not embedded", L"D:\\Other\\notes.txt", 1, L"D:\\Other\\notes.txt"},
      {"259 units", longest, 1, longest},
      {"260 units", longest + L"b", 0, L""},
      {"1000 units", std::wstring(1000, L'x'), 0, L""},
      {"an empty name", L"", 0, L""},
      {"an embedded file of no bytes", L"C:\\Game\\Empty.bin", 0, L""},
  };
  for (const PlainNameCase& c : cases) {
    // The caller's buffer, with a guard behind it.
    wchar_t buffer[MAX_PATH + 1];
    // Filled with a visible character, so an empty path passes only if the function itself wrote a
    // terminator at the start.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(GetEmbeddedFileAsTempFileW(c.name.c_str(), buffer, 0), c.result) << c.what;
    EXPECT_EQ(std::wstring(buffer), c.path) << c.what;
    EXPECT_EQ(buffer[MAX_PATH], L'#') << c.what << ": nothing written past 260 units";
  }
}

TEST_F(EmbeddedFileAccessTest, TheEightBitFormOfANameNotEmbeddedComesBackUnchanged) {
  char path[MAX_PATH + 1];
  std::fill(std::begin(path), std::end(path), '#');
  // 0xE9 lies outside ASCII, so a lossy conversion to wide and back would show in the comparison
  // below.
  EXPECT_EQ(GetEmbeddedFileAsTempFileA("D:\\Other\\caf\xE9.txt", path, 0), 1);
  EXPECT_STREQ(path, "D:\\Other\\caf\xE9.txt");

  const std::string tooLong(300, 'n');
  std::fill(std::begin(path), std::end(path), '#');
  EXPECT_EQ(GetEmbeddedFileAsTempFileA(tooLong.c_str(), path, 0), 0);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(path[MAX_PATH], '#');
  EXPECT_EQ(GetEmbeddedFileAsTempFileA(nullptr, path, 0), 0);
}

TEST_F(EmbeddedFileAccessTest, WithoutACurrentApplicationNothingIsEmbedded) {
  // The record still lists Level.txt, but without a current application the name is treated as not
  // embedded: result 1 and the name itself.
  SetCurrentApplication(nullptr);
  wchar_t path[MAX_PATH] = {};
  EXPECT_EQ(GetEmbeddedFileAsTempFileW(L"C:\\Game\\Data\\Level.txt", path, 0), 1);
  EXPECT_STREQ(path, L"C:\\Game\\Data\\Level.txt");
  ReleaseEmbeddedTempFileW(L"C:\\Game\\Data\\Level.txt");
  SetCurrentApplication(&application);
}

}  // namespace
}  // namespace qvx::player
