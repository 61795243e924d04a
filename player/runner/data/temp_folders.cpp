#include "runner/data/temp_folders.h"

#include <string>

#include "runner/data/heap_string.h"
#include "runner/data/load_errors.h"
#include "runner/cycle/platform.h"
#include "shell/program_options.h"

namespace qvx::player {

namespace {

constexpr const wchar_t* kTempFolderPrefix = L"Qrx";
constexpr const wchar_t* kTempFolderPattern = L"Qrx*.tmp";
// What earlier runs wrote into their folders.
constexpr const wchar_t* kPurgePatterns[] = {L"Mid*.mid", L"*.zpx", L"*.mvx", L"*.dll", L"*.ift", L"*.sft"};
constexpr std::int32_t kDaysKept = 3;

class FindHandle {
 public:
  FindHandle(const wchar_t* pattern, WIN32_FIND_DATAW& found) : handle_(FindFirstFileW(pattern, &found)) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Next(WIN32_FIND_DATAW& found) { return FindNextFileW(handle_, &found); }

 private:
  HANDLE handle_;
};

bool IsFolder(const WIN32_FIND_DATAW& found) { return found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY; }

bool IsDotEntry(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

bool SameName(const std::wstring& a, const wchar_t* b) {
  return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

// Calls `visit` for each entry matching the pattern in the current folder.
template <typename Visit>
void ForEachEntry(const wchar_t* pattern, Visit&& visit) {
  WIN32_FIND_DATAW found;
  FindHandle find(pattern, found);
  if (!find) return;
  do {
    visit(found);
  } while (find.Next(found));
}

// The last component of the extension folder, which may be one of ours.
std::wstring FolderInUse() {
  std::wstring folder = Options().extensionFolder.value_or(std::wstring());
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  const std::size_t slash = folder.rfind(L'\\');
  return slash == std::wstring::npos ? folder : folder.substr(slash + 1);
}

std::int32_t CreationDay(const WIN32_FIND_DATAW& found) {
  FILETIME local;
  SYSTEMTIME time;
  if (!FileTimeToLocalFileTime(&found.ftCreationTime, &local) || !FileTimeToSystemTime(&local, &time)) return 0;
  return DayNumber(time);
}

bool HoldsOnlyDotEntries() {
  bool empty = true;
  ForEachEntry(L"*", [&](const WIN32_FIND_DATAW& found) { empty = empty && IsDotEntry(found.cFileName); });
  return empty;
}

void PurgeFolder(const std::wstring& temporaryFolder, const wchar_t* name) {
  if (!SetCurrentDirectoryW(name)) return;
  for (const wchar_t* pattern : kPurgePatterns) {
    ForEachEntry(pattern, [](const WIN32_FIND_DATAW& found) {
      if (!IsFolder(found)) DeleteFileW(found.cFileName);
    });
  }
  const bool empty = HoldsOnlyDotEntries();
  SetCurrentDirectoryW(temporaryFolder.c_str());
  if (empty) RemoveDirectoryW(name);
}

}  // namespace

UINT MakeTempFileName(const wchar_t* prefix, wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) return 0;
  return GetTempFileNameW(folder, prefix, 0, name);
}

std::int32_t CreateTempFolder(wchar_t** folder) {
  *folder = nullptr;
  wchar_t name[MAX_PATH];
  if (!MakeTempFileName(kTempFolderPrefix, name)) return kErrorNoTemporarySpace;
  DeleteFileW(name);
  std::wstring path = name;
  path += L'\\';
  if (!SystemCalls().createDirectory(path.c_str(), nullptr)) return kErrorNoTemporarySpace;
  *folder = NewHeapString(path);
  return *folder ? 0 : kErrorNotEnoughMemory;
}

std::int32_t DayNumber(const SYSTEMTIME& time) {
  static constexpr std::int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int month = (time.wMonth >= 1 && time.wMonth <= 12) ? time.wMonth - 1 : 0;
  return time.wYear * 365 + kDaysBeforeMonth[month] + time.wDay;
}

void PurgeStaleTempFolders() {
  wchar_t previous[MAX_PATH];
  const DWORD previousLength = GetCurrentDirectoryW(MAX_PATH, previous);
  wchar_t temporary[MAX_PATH];
  const DWORD temporaryLength = GetTempPathW(MAX_PATH, temporary);
  // Never search anywhere but the temporary folder.
  if (temporaryLength == 0 || temporaryLength >= MAX_PATH || !SetCurrentDirectoryW(temporary)) return;
  const std::wstring temporaryFolder(temporary);
  const std::wstring inUse = FolderInUse();
  SYSTEMTIME now;
  SystemCalls().getSystemTime(&now);
  const std::int32_t today = DayNumber(now);
  ForEachEntry(kTempFolderPattern, [&](const WIN32_FIND_DATAW& found) {
    if (!IsFolder(found) || IsDotEntry(found.cFileName) || SameName(inUse, found.cFileName)) return;
    if (CreationDay(found) < today - kDaysKept) PurgeFolder(temporaryFolder, found.cFileName);
  });
  if (previousLength > 0 && previousLength < MAX_PATH) SetCurrentDirectoryW(previous);
}

}  // namespace qvx::player
