#include "runner/data/paths.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

#include "qvx/errors.h"
#include "qvx/files.h"
#include "shell/current_application.h"
#include "shell/program_options.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kCopyBlockSize = 0x8000;

bool Fits(std::size_t length, std::size_t capacity) { return length < capacity; }

bool SameTextIgnoringCase(const wchar_t* a, const wchar_t* b, std::size_t length) {
  return CompareStringOrdinal(a, static_cast<int>(length), b, static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool AppendBackslash(wchar_t* path, std::size_t capacity) {
  const std::size_t length = std::wcslen(path);
  if (length == 0 || path[length - 1] == L'\\') return true;
  if (!Fits(length + 1, capacity)) return false;
  path[length] = L'\\';
  path[length + 1] = 0;
  return true;
}

void RemoveTrailingBackslash(wchar_t* path) {
  const std::size_t length = std::wcslen(path);
  if (length > 3 && path[length - 1] == L'\\') path[length - 1] = 0;
}

bool ReplaceExtension(wchar_t* name, std::size_t capacity, const wchar_t* extension) {
  const std::wstring_view view(name);
  const std::size_t dot = view.rfind(L'.');
  std::size_t keep = view.size();
  if (dot != std::wstring_view::npos && view.find(L'\\', dot) == std::wstring_view::npos) keep = dot;
  const std::size_t extensionLength = std::wcslen(extension);
  if (!Fits(keep + extensionLength, capacity)) return false;
  std::wmemcpy(name + keep, extension, extensionLength + 1);
  return true;
}

bool GetPathInsideFolder(const wchar_t* reference, const wchar_t* path, wchar_t* remainder,
                         std::size_t remainderCapacity) {
  if (!reference || !*reference || !path || !*path) return false;
  const wchar_t* slash = std::wcsrchr(reference, L'\\');
  if (!slash) return false;
  const std::size_t folderLength = static_cast<std::size_t>(slash - reference) + 1;
  const std::size_t pathLength = std::wcslen(path);
  if (pathLength <= folderLength || !SameTextIgnoringCase(path, reference, folderLength)) return false;
  if (remainder) {
    const std::size_t restLength = pathLength - folderLength;
    if (!Fits(restLength, remainderCapacity)) return false;
    std::wmemcpy(remainder, path + folderLength, restLength + 1);
  }
  return true;
}

void RelocateStoredPath(const ApplicationRecord& application, wchar_t* path, std::size_t capacity) {
  wchar_t remainder[MAX_PATH];
  if (!GetPathInsideFolder(application.authoringFolderPath, path, remainder, MAX_PATH) &&
      !GetPathInsideFolder(application.authoringFilePath, path, remainder, MAX_PATH)) {
    return;
  }
  std::wstring base;
  if (application.header.flags3 & kHeaderRelocateIntoExtensionFolder) {
    base = Options().extensionFolder.value_or(std::wstring()) + L'\\';
  } else if (application.filePath) {
    base = application.filePath;
  }
  const std::size_t slash = base.rfind(L'\\');
  base.resize(slash == std::wstring::npos ? 0 : slash + 1);
  base += remainder;
  if (!Fits(base.size(), capacity)) return;
  std::wmemcpy(path, base.c_str(), base.size() + 1);
}

std::int32_t QVX_STDCALL RelocateStoredPathW(Word, wchar_t* path) {
  if (const ApplicationRecord* application = CurrentApplication()) RelocateStoredPath(*application, path, MAX_PATH);
  return static_cast<std::int32_t>(std::wcslen(path));
}

std::int32_t QVX_STDCALL RelocateStoredPathA(Word, char* path) {
  wchar_t wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) return 0;
  if (const ApplicationRecord* application = CurrentApplication()) RelocateStoredPath(*application, wide, MAX_PATH);
  return WideCharToMultiByte(CP_ACP, 0, wide, -1, path, MAX_PATH, nullptr, nullptr);
}

void GetApplicationPathPart(std::int32_t part, wchar_t* buffer) {
  if (!buffer) return;
  std::wstring result;
  const ApplicationRecord* application = CurrentApplication();
  if (part == kPathExtensionFolder) {
    result = Options().extensionFolder.value_or(std::wstring());
    if (!result.empty() && result.back() != L'\\') result += L'\\';
  } else if (application && application->filePath) {
    // As the C run time splits a path: a drive letter and colon, then the
    // folder up to its last separator, then the name up to its last dot.
    const std::wstring_view path = application->filePath;
    const std::size_t driveEnd = path.size() >= 2 && path[1] == L':' ? 2 : 0;
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t folderEnd = slash == std::wstring_view::npos || slash < driveEnd ? driveEnd : slash + 1;
    const std::wstring_view file = path.substr(folderEnd);
    const std::wstring_view drive = path.substr(0, driveEnd);
    const std::wstring_view folder = path.substr(driveEnd, folderEnd - driveEnd);
    switch (part) {
      case kPathDrive:
        result = drive;
        break;
      case kPathFolder:
        result = folder;
        break;
      case kPathDriveAndFolder:
        result = path.substr(0, folderEnd);
        break;
      case kPathFileName:
        result = file.substr(0, std::min(file.rfind(L'.'), file.size()));
        break;
      default:
        break;
    }
  }
  const std::size_t kept = std::min<std::size_t>(result.size(), MAX_PATH - 1);
  std::copy_n(result.c_str(), kept, buffer);
  buffer[kept] = L'\0';
}

void ChangeToFileFolder(const wchar_t* path) {
  if (!path) return;
  const wchar_t* slash = std::wcsrchr(path, L'\\');
  if (!slash) return;
  std::wstring folder(path, slash + 1);
  // The drive's root keeps its backslash: only a folder below it drops it.
  const std::size_t driveLength = (folder.size() >= 2 && folder[1] == L':') ? 2 : 0;
  if (folder.size() - driveLength > 1) folder.pop_back();
  SetCurrentDirectoryW(folder.c_str());
}

std::uint32_t CopyFileBlock(HANDLE destination, HANDLE source, std::uint32_t count) {
  const std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[kCopyBlockSize]);
  if (!block) return LibErrorNoMemory;
  while (count > 0) {
    const std::uint32_t n = std::min(count, kCopyBlockSize);
    if (const std::uint32_t code = ReadFileBytes(source, block.get(), n)) return code;
    if (const std::uint32_t code = WriteFileBytes(destination, block.get(), n)) return code;
    count -= n;
  }
  return 0;
}

bool IsBareFileName(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (const wchar_t c : name) {
    if (c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) return false;
  }
  return true;
}

}  // namespace qvx::player
