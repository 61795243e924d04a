// Temporary files with known contents for the stream tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qvx::test {

using Bytes = std::vector<std::uint8_t>;

// Bytes that differ from their neighbours and do not repeat every 256.
inline Bytes Pattern(std::size_t n, std::uint32_t seed = 1) {
  Bytes bytes(n);
  std::uint32_t x = seed;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(x >> 16);
  }
  return bytes;
}

class TempFile {
 public:
  explicit TempFile(const Bytes& contents = {}) {
    wchar_t folder[MAX_PATH];
    wchar_t name[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"qvx", 0, name);
    path_ = name;
    if (!contents.empty()) Write(contents);
  }
  ~TempFile() { DeleteFileW(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::wstring& path() const { return path_; }
  std::string ansiPath() const { return std::string(path_.begin(), path_.end()); }

  void Write(const Bytes& contents) const {
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(file);
  }

  Bytes Read() const {
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Bytes contents(GetFileSize(file, nullptr));
    DWORD got = 0;
    if (!contents.empty()) ReadFile(file, contents.data(), static_cast<DWORD>(contents.size()), &got, nullptr);
    CloseHandle(file);
    contents.resize(got);
    return contents;
  }

  // A handle the test owns, shared so that the streams' own opens still work.
  HANDLE Open(DWORD access = GENERIC_READ) const {
    return CreateFileW(path_.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  // Whether nobody else holds the file open.
  bool IsClosedByOthers() const {
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
  }

 private:
  std::wstring path_;
};

// Owns a handle for the duration of a test.
struct ScopedHandle {
  HANDLE handle;
  explicit ScopedHandle(HANDLE h) : handle(h) {}
  ~ScopedHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
};

}  // namespace qvx::test
