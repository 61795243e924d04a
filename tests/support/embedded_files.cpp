/*
 * Builds a temporary file that plays the application, and serves it through two routines placed in
 * the runtime's globals. Embed appends bytes and records their offset and size; Open finds that
 * record by name and seeks the one shared handle to it, so opening a second embedded file moves
 * the position the first was reading from. The routines take no object, so they reach the live set
 * through a static pointer that the constructor sets and the destructor clears.
 */
#include "support/embedded_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace qvx::test {

namespace {

// Taking unsigned char keeps bytes above 0x7F from reaching tolower as negative values, which is
// undefined.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

EmbeddedFiles* EmbeddedFiles::installed_ = nullptr;

EmbeddedFiles::EmbeddedFiles(FakeRuntime& runtime) : globals_(runtime.globals()) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  static int serial = 0;
  path_ = std::wstring(folder) + L"qvxapplication" + std::to_wstring(GetCurrentProcessId()) + L"_" +
          std::to_wstring(++serial) + L".dat";
  application_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY, nullptr);
  EXPECT_NE(application_, INVALID_HANDLE_VALUE);
  // The application's own data comes first: no embedded file starts at 0.
  DWORD written = 0;
  WriteFile(application_, "PAME application data", 21, &written, nullptr);
  EXPECT_EQ(installed_, nullptr) << "one set of embedded files at a time";
  installed_ = this;
  globals_.openEmbeddedFileA = &Open;
  globals_.closeEmbeddedFile = &Close;
}

EmbeddedFiles::~EmbeddedFiles() {
  EXPECT_EQ(openHandles, 0) << "a file was opened and not closed";
  globals_.openEmbeddedFileA = nullptr;
  globals_.closeEmbeddedFile = nullptr;
  installed_ = nullptr;
  // The handle does not share delete access, so it must be closed before the file can be deleted.
  CloseHandle(application_);
  DeleteFileW(path_.c_str());
}

void EmbeddedFiles::Embed(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // Open may have moved the pointer, so seek to the end first. After the 21 opening bytes, a
  // 5-byte file gets offset 21 and the next one 34 (21 + 5 + 8).
  const DWORD offset = SetFilePointer(application_, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(application_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // Data of the application follows, which a window must not reach.
  WriteFile(application_, "trailing", 8, &written, nullptr);
  embedded_[Lower(name)] = Window{offset, static_cast<std::uint32_t>(bytes.size())};
}

HANDLE QVX_STDCALL EmbeddedFiles::Open(const char* name, std::uint32_t* size, Word) {
  EmbeddedFiles& files = *installed_;
  files.opened.emplace_back(name);
  if (auto embedded = files.embedded_.find(Lower(name)); embedded != files.embedded_.end()) {
    SetFilePointer(files.application_, static_cast<LONG>(embedded->second.offset), nullptr, FILE_BEGIN);
    *size = embedded->second.size;
    return files.application_;
  }
  HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  *size = GetFileSize(file, nullptr);
  ++files.openHandles;
  return file;
}

void QVX_STDCALL EmbeddedFiles::Close(HANDLE file) {
  EmbeddedFiles& files = *installed_;
  // Open does not count the application handle, so returning here keeps openHandles balanced.
  if (file == INVALID_HANDLE_VALUE || file == files.application_) return;
  CloseHandle(file);
  --files.openHandles;
}

}  // namespace qvx::test
