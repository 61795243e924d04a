/*
 * Checks the path helpers: editing a path in place within a capacity, finding the part of a path
 * behind a folder, moving stored paths from the authoring folders to where the application now
 * lies, splitting the application's path, and copying file blocks. Capacities count wide
 * characters with the terminator. The options, the current application and the current directory
 * are shared by the whole process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "library/services/temp_file.h"
#include "qvx/errors.h"
#include "runner/data/paths.h"
#include "shell/current_application.h"
#include "shell/program_options.h"

namespace qvx::player {
namespace {

// A refusal comes back as a marker followed by the buffer, so one comparison also checks that the
// refused call left the path alone.
std::wstring Applied(bool (*operation)(wchar_t*, std::size_t), const wchar_t* path, std::size_t capacity) {
  wchar_t buffer[MAX_PATH];
  std::wcscpy(buffer, path);
  return operation(buffer, capacity) ? buffer : L"<refused> " + std::wstring(buffer);
}

TEST(Paths, BackslashesAtTheEnd) {
  EXPECT_EQ(Applied(AppendBackslash, L"C:\\games", MAX_PATH), L"C:\\games\\");
  EXPECT_EQ(Applied(AppendBackslash, L"C:\\games\\", MAX_PATH), L"C:\\games\\");
  EXPECT_EQ(Applied(AppendBackslash, L"", MAX_PATH), L"");
  // The path has 5 characters: 6 places hold it with its terminator, but the added backslash would
  // need 7.
  EXPECT_EQ(Applied(AppendBackslash, L"C:\\ab", 6), L"<refused> C:\\ab");
  // The three-character `ab\` keeps its backslash just as the root `C:\` does; the longer `C:\a\`
  // loses it.
  const struct {
    const wchar_t* path;
    const wchar_t* result;
  } cases[] = {{L"C:\\", L"C:\\"}, {L"C:\\a\\", L"C:\\a"}, {L"ab\\", L"ab\\"}, {L"C:\\a", L"C:\\a"}};
  for (const auto& c : cases) {
    wchar_t buffer[MAX_PATH];
    std::wcscpy(buffer, c.path);
    RemoveTrailingBackslash(buffer);
    EXPECT_STREQ(buffer, c.result);
  }
}

TEST(Paths, ReplaceExtensionAppendsWhenTheLastDotIsInAFolder) {
  // `game.sav` needs 9 places with its terminator, so capacity 9 succeeds and 8 leaves the name as
  // it was.
  const struct {
    const wchar_t* name;
    const wchar_t* result;
    std::size_t capacity;
  } cases[] = {
      {L"game.dat", L"game.sav", MAX_PATH},
      {L"C:\\my.games\\game", L"C:\\my.games\\game.sav", MAX_PATH},
      {L"C:\\my.games\\game.x.y", L"C:\\my.games\\game.x.sav", MAX_PATH},
      {L"game", L"game.sav", MAX_PATH},
      {L"game.d", L"game.sav", 9},
      {L"game.d", L"game.d", 8},
  };
  for (const auto& c : cases) {
    wchar_t buffer[MAX_PATH];
    std::wcscpy(buffer, c.name);
    EXPECT_EQ(ReplaceExtension(buffer, c.capacity, L".sav"), std::wcscmp(c.name, c.result) != 0);
    EXPECT_STREQ(buffer, c.result);
  }
}

TEST(Paths, PathInsideFolderComparesWithoutCaseAndNeedsSomethingBehind) {
  // A reference counts up to its last backslash, so a file path stands for its folder, and
  // `nofolder`, having no backslash, contains nothing.
  const struct {
    const wchar_t* reference;
    const wchar_t* path;
    const wchar_t* remainder;  // null: not inside
  } cases[] = {
      {L"C:\\Dev\\Game\\game.src", L"c:\\dev\\GAME\\sounds\\a.wav", L"sounds\\a.wav"},
      {L"C:\\Dev\\Game\\", L"C:\\Dev\\Game\\a.wav", L"a.wav"},
      {L"C:\\Dev\\Game\\", L"C:\\Dev\\Game\\", nullptr},
      {L"C:\\Dev\\Game\\", L"C:\\Dev\\Other\\a.wav", nullptr},
      {L"nofolder", L"nofolder\\a.wav", nullptr},
      {L"", L"a.wav", nullptr},
      {nullptr, L"a.wav", nullptr},
      {L"C:\\Dev\\", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    wchar_t remainder[MAX_PATH] = L"unchanged";
    EXPECT_EQ(GetPathInsideFolder(c.reference, c.path, remainder, MAX_PATH), c.remainder != nullptr);
    EXPECT_STREQ(remainder, c.remainder ? c.remainder : L"unchanged");
  }
  wchar_t small[4];
  EXPECT_FALSE(GetPathInsideFolder(L"C:\\Dev\\", L"C:\\Dev\\long.wav", small, 4));
}

class RelocateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application_.authoringFolderPath = folder_.data();
    application_.authoringFilePath = file_.data();
    application_.filePath = L"D:\\Play\\game.exe";
    Options() = ProgramOptions{};
  }
  void TearDown() override {
    Options() = ProgramOptions{};
    // application_ ends with the test, so it must not stay the current application.
    SetCurrentApplication(nullptr);
  }

  std::wstring folder_ = L"C:\\Dev\\Data\\";
  std::wstring file_ = L"C:\\Dev\\game.src";
  ApplicationRecord application_{};
};

TEST_F(RelocateTest, StoredPathsMoveBesideTheApplicationOrIntoTheExtensionFolder) {
  Options().extensionFolder = L"E:\\Ext";
  // The first path lies inside both authoring folders, and its result `D:\Play\music\a.mid`,
  // without `Data`, shows that the data folder takes precedence over the folder of game.src.
  const struct {
    const wchar_t* stored;
    bool intoExtensionFolder;
    const wchar_t* result;
  } cases[] = {
      {L"C:\\Dev\\Data\\music\\a.mid", false, L"D:\\Play\\music\\a.mid"},
      {L"C:\\Dev\\sounds\\b.wav", false, L"D:\\Play\\sounds\\b.wav"},
      {L"C:\\Dev\\Data\\a.mid", true, L"E:\\Ext\\a.mid"},
      {L"C:\\Elsewhere\\a.mid", false, L"C:\\Elsewhere\\a.mid"},
  };
  for (const auto& c : cases) {
    application_.header.flags3 = c.intoExtensionFolder ? kHeaderRelocateIntoExtensionFolder : 0;
    wchar_t path[MAX_PATH];
    std::wcscpy(path, c.stored);
    RelocateStoredPath(application_, path, MAX_PATH);
    EXPECT_STREQ(path, c.result);
  }
  // The 7 characters of `C:\Dev\` plus 252 and a terminator fill MAX_PATH, 260, exactly.
  // `D:\Play\` is one longer, so the moved path would need 261 places.
  std::wstring longName(MAX_PATH - 8, L'x');
  std::wstring stored = L"C:\\Dev\\" + longName;
  std::wstring buffer = stored;
  buffer.resize(MAX_PATH);
  application_.header.flags3 = 0;
  RelocateStoredPath(application_, buffer.data(), MAX_PATH);
  EXPECT_STREQ(buffer.c_str(), stored.c_str()) << "a result that does not fit leaves the path alone";
}

TEST_F(RelocateTest, TheAnsiCallbackConvertsBothWaysAndCountsTheBytes) {
  SetCurrentApplication(&application_);
  char path[MAX_PATH] = "C:\\Dev\\Data\\a.mid";
  EXPECT_EQ(RelocateStoredPathA(0, path), 14) << "the bytes written back, terminator included";
  EXPECT_STREQ(path, "D:\\Play\\a.mid");
  wchar_t wide[MAX_PATH] = L"C:\\Dev\\b.wav";
  RelocateStoredPathW(0, wide);
  EXPECT_STREQ(wide, L"D:\\Play\\b.wav");
}

TEST_F(RelocateTest, ApplicationPathPartsSplitItsFileAsTheCRunTimeDoes) {
  Options().extensionFolder = L"E:\\Ext";
  // Parts 0 and 6 give an empty string, as does the drive of a `\\server` path. The last dot
  // starts the extension, which leaves `game.v2`, and the extension folder gets its missing
  // backslash.
  const struct {
    const wchar_t* file;
    std::int32_t part;
    const wchar_t* result;
  } cases[] = {
      {L"D:\\Play\\Games\\game.v2.exe", kPathDrive, L"D:"},
      {L"D:\\Play\\Games\\game.v2.exe", kPathFolder, L"\\Play\\Games\\"},
      {L"D:\\Play\\Games\\game.v2.exe", kPathDriveAndFolder, L"D:\\Play\\Games\\"},
      {L"D:\\Play\\Games\\game.v2.exe", kPathFileName, L"game.v2"},
      {L"D:\\Play\\Games\\game.v2.exe", kPathExtensionFolder, L"E:\\Ext\\"},
      {L"D:\\Play\\Games\\game.v2.exe", 0, L""},
      {L"D:\\Play\\Games\\game.v2.exe", 6, L""},
      {L"D:game", kPathFolder, L""},
      {L"D:game", kPathFileName, L"game"},
      {L"\\\\server\\share\\run", kPathDrive, L""},
      {L"\\\\server\\share\\run", kPathDriveAndFolder, L"\\\\server\\share\\"},
      {L"game.exe", kPathDriveAndFolder, L""},
  };
  SetCurrentApplication(&application_);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part << " of " << testing::PrintToString(std::wstring(c.file)));
    application_.filePath = c.file;
    wchar_t buffer[MAX_PATH];
    // Known text in the buffer tells an empty string written by the call from a buffer left alone.
    std::wcscpy(buffer, L"unchanged");
    GetApplicationPathPart(c.part, buffer);
    EXPECT_STREQ(buffer, c.result);
  }
  const std::wstring deep = L"C:\\" + std::wstring(300, L'd') + L"\\x.exe";
  application_.filePath = deep.c_str();
  // One place more than MAX_PATH serves as a guard. The folder part would be 3 + 300 + 1 = 304
  // characters; 259 and a terminator are kept, and the `#` behind them must stay.
  wchar_t buffer[MAX_PATH + 1];
  buffer[MAX_PATH] = L'#';
  GetApplicationPathPart(kPathDriveAndFolder, buffer);
  EXPECT_EQ(std::wcslen(buffer), std::size_t{MAX_PATH - 1}) << "cut to the caller's buffer";
  EXPECT_EQ(buffer[MAX_PATH], L'#');
  SetCurrentApplication(nullptr);
  GetApplicationPathPart(kPathDrive, buffer);
  EXPECT_STREQ(buffer, L"") << "no application";
}

TEST(Paths, ChangeToFileFolderKeepsTheRootsBackslash) {
  // The current directory belongs to the whole process, so it is saved here and restored at the
  // end.
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  test::TempFile file;
  ChangeToFileFolder(file.path().c_str());
  wchar_t now[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, now);
  std::wstring folder = file.path().substr(0, file.path().rfind(L'\\'));
  EXPECT_EQ(CompareStringOrdinal(now, -1, folder.c_str(), -1, TRUE), CSTR_EQUAL);
  // `C:` without the backslash would mean the current directory of that drive, not its root.
  ChangeToFileFolder(L"C:\\file.dat");
  GetCurrentDirectoryW(MAX_PATH, now);
  EXPECT_STREQ(now, L"C:\\");
  SetCurrentDirectoryW(previous);
}

TEST(Paths, CopyFileBlockCopiesAcrossBlocksAndReportsAShortSource) {
  const test::Bytes data = test::Pattern(0x8000 * 2 + 100);
  test::TempFile source(data);
  test::TempFile destination;
  test::ScopedHandle in(source.Open());
  test::ScopedHandle out(destination.Open(GENERIC_WRITE));
  EXPECT_EQ(CopyFileBlock(out.handle, in.handle, static_cast<std::uint32_t>(data.size())), 0u);
  // The handle is closed before the file is read back; the reset keeps `out` from naming a closed
  // handle.
  CloseHandle(out.handle);
  out.handle = INVALID_HANDLE_VALUE;
  EXPECT_EQ(destination.Read(), data);
  // The first copy left the source at its end, so it is rewound before the second.
  SetFilePointer(in.handle, 0, nullptr, FILE_BEGIN);
  test::TempFile second;
  test::ScopedHandle out2(second.Open(GENERIC_WRITE));
  EXPECT_EQ(CopyFileBlock(out2.handle, in.handle, static_cast<std::uint32_t>(data.size() + 1)), LibErrorEndOfFile);
}

}  // namespace
}  // namespace qvx::player
