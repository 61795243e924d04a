// A folder of the test's own holding copies of the chosen test filter
// plug-ins (built into bin/filters) and the files a test writes into it;
// removed with its files when the test ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qvx::test {

inline std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

class FilterFolder {
 public:
  // `filters` name the variants (image filters: qvt, bmp, broken,
  // name_only, no_create; sound filters: pcm, peek, blind), each a file
  // with the given extension. `from`: the folder they were built into.
  explicit FilterFolder(std::initializer_list<const wchar_t*> filters, const wchar_t* extension = L".ift",
                        const std::wstring& from = ProgramFolder() + L"\\filters") {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static long serial = 0;
    path_ = std::wstring(temp) + L"qvxfilters" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(++serial);
    CreateDirectoryW(path_.c_str(), nullptr);
    for (const wchar_t* filter : filters) {
      const std::wstring name = std::wstring(filter) + extension;
      CopyFileW((from + L"\\" + name).c_str(), File(name).c_str(), FALSE);
    }
  }
  ~FilterFolder() {
    for (const std::wstring& name : Listing(L"*")) DeleteFileW(File(name).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  FilterFolder(const FilterFolder&) = delete;
  FilterFolder& operator=(const FilterFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

  // Writes a file into the folder; returns its path.
  std::wstring Write(const std::wstring& name, const std::vector<std::uint8_t>& bytes) const {
    const std::wstring file = File(name);
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(handle);
    return file;
  }

  std::vector<std::uint8_t> Read(const std::wstring& file) const {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    std::vector<std::uint8_t> bytes(handle == INVALID_HANDLE_VALUE ? 0 : GetFileSize(handle, nullptr));
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    bytes.resize(got);
    return bytes;
  }

  // The folder's file names matching `pattern`, in the order the system finds them.
  std::vector<std::wstring> Listing(const wchar_t* pattern) const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(File(pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }

 private:
  std::wstring path_;
};

}  // namespace qvx::test
