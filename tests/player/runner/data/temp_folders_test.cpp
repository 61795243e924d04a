/*
 * Checks the day numbering behind the age of temporary folders, the making of such a folder, and
 * the purge of old ones. The fixture points TMP at a folder of its own, so that the code under
 * test works in there. Folders made in a test are new, so the faked clock ages them: CreatedDay
 * reads the day a folder was made and DaysAfter finds a date so many days later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvx/memory.h"
#include "runner/data/temp_folders.h"
#include "shell/program_options.h"
#include "support/fake_platform.h"

namespace qvx::player {
namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Touch(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  CloseHandle(file);
}

// A private temporary folder for the process (TMP names it), emptied and
// removed afterwards.
class TempFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t system[MAX_PATH];
    // Asked for before TMP is changed, because GetTempPathW looks at TMP first.
    GetTempPathW(MAX_PATH, system);
    root_ = std::wstring(system) + L"qvx-purge-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(root_.c_str(), nullptr);
    GetEnvironmentVariableW(L"TMP", savedTmp_, MAX_PATH);
    SetEnvironmentVariableW(L"TMP", root_.c_str());
    Options() = ProgramOptions{};
  }
  void TearDown() override {
    // An empty saved value is taken as unset, and null removes the variable.
    SetEnvironmentVariableW(L"TMP", savedTmp_[0] ? savedTmp_ : nullptr);
    Options() = ProgramOptions{};
    RemoveTree(root_);
  }

  // `folder` must end in a backslash, since `*` and the names are joined to it directly. Contents
  // go first, as RemoveDirectoryW takes only an empty folder.
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(folder + name + L"\\");
        } else {
          DeleteFileW((folder + name).c_str());
        }
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
  }

  std::wstring Folder(const wchar_t* name) {
    const std::wstring path = root_ + name;
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
  }

  // The creation day of a folder, as the purge sees it.
  static std::int32_t CreatedDay(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    FindClose(FindFirstFileW(path.c_str(), &found));
    FILETIME local;
    SYSTEMTIME time;
    FileTimeToLocalFileTime(&found.ftCreationTime, &local);
    FileTimeToSystemTime(&local, &time);
    return DayNumber(time);
  }

  // A system time whose day number is `days` after `day`.
  static SYSTEMTIME DaysAfter(std::int32_t day, std::int32_t days) {
    FILETIME file;
    GetSystemTimeAsFileTime(&file);
    ULARGE_INTEGER t{{file.dwLowDateTime, file.dwHighDateTime}};
    SYSTEMTIME time;
    // Tries one date a day from 400 days ago to 799 ahead, a day being 864000000000 units of 100
    // ns. Day numbers do not advance evenly, as 29 February and 1 March 2024 share one, so adding
    // days to a date could miss the wanted number.
    for (int step = -400; step < 800; ++step) {
      ULARGE_INTEGER u;
      u.QuadPart = t.QuadPart + static_cast<ULONGLONG>(static_cast<LONGLONG>(step) * 864000000000LL);
      const FILETIME f{u.LowPart, u.HighPart};
      FileTimeToSystemTime(&f, &time);
      if (DayNumber(time) == day + days) return time;
    }
    ADD_FAILURE() << "no date found";
    return time;
  }

  std::wstring root_;
  wchar_t savedTmp_[MAX_PATH] = {};
};

TEST(DayNumber, CountsYearsOf365DaysAndFebruaryOf28) {
  // Behind year * 365 come the days of the earlier months and the day itself: 1 March gives 31 +
  // 28 + 1 = 60, and 29 February gives 31 + 29 = 60 as well.
  const struct {
    WORD year, month, day;
    std::int32_t number;
  } cases[] = {
      {2024, 1, 1, 2024 * 365 + 1},
      {2023, 12, 31, 2023 * 365 + 365},
      {2024, 3, 1, 2024 * 365 + 60},
      {2024, 2, 29, 2024 * 365 + 60},
  };
  for (const auto& c : cases) {
    SYSTEMTIME time{};
    time.wYear = c.year;
    time.wMonth = c.month;
    time.wDay = c.day;
    EXPECT_EQ(DayNumber(time), c.number) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(TempFoldersTest, CreateTempFolderMakesAUniqueQrxFolder) {
  wchar_t* folder = nullptr;
  ASSERT_EQ(CreateTempFolder(&folder), 0);
  ASSERT_NE(folder, nullptr);
  const std::wstring path = folder;
  FreeMemory(reinterpret_cast<void**>(&folder));
  EXPECT_EQ(path.rfind(root_ + L"Qrx", 0), 0u) << testing::PrintToString(path);
  EXPECT_EQ(path.back(), L'\\');
  EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  // INVALID_FILE_ATTRIBUTES has all bits set and would pass the directory test above, so existence
  // is checked on its own.
  EXPECT_TRUE(Exists(path));
}

TEST_F(TempFoldersTest, PurgeRemovesFoldersFourDaysOldAndKeepsThoseThree) {
  const std::wstring stale = Folder(L"Qrx0001.tmp");
  for (const wchar_t* name : {L"Mid3.mid", L"a.zpx", L"b.mvx", L"c.dll", L"d.ift", L"e.sft"}) Touch(stale + L"\\" + name);
  const std::wstring staleWithMore = Folder(L"Qrx0002.tmp");
  Touch(staleWithMore + L"\\f.dll");
  Touch(staleWithMore + L"\\keep.txt");
  const std::wstring inUse = Folder(L"Qrx0003.tmp");
  Touch(inUse + L"\\g.zpx");
  // Marks this folder as the one in use; the option ends in a backslash, the folder's name does
  // not.
  Options().extensionFolder = inUse + L"\\";
  // As old as the others but without the `Qrx` prefix, so it must stay.
  const std::wstring other = Folder(L"Other.tmp");
  Touch(root_ + L"Qrx0004.tmp");  // a file, not a folder

  const std::int32_t created = CreatedDay(stale);
  test::FakePlatform platform;
  platform.systemTime = DaysAfter(created, 3);
  PurgeStaleTempFolders();
  EXPECT_TRUE(Exists(stale + L"\\c.dll")) << "three days old: kept";

  platform.systemTime = DaysAfter(created, 4);
  PurgeStaleTempFolders();
  EXPECT_FALSE(Exists(stale));
  EXPECT_FALSE(Exists(staleWithMore + L"\\f.dll"));
  EXPECT_TRUE(Exists(staleWithMore + L"\\keep.txt")) << "a folder that is not empty stays";
  EXPECT_TRUE(Exists(inUse + L"\\g.zpx"));
  EXPECT_TRUE(Exists(other));
  EXPECT_TRUE(Exists(root_ + L"Qrx0004.tmp"));
}

}  // namespace
}  // namespace qvx::player
