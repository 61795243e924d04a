// Application data written to a temporary file and opened through the
// library's file handles, as the loaders open it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "library/services/temp_file.h"
#include "qvx/files.h"

namespace qvx::test {

class DataFile {
 public:
  explicit DataFile(std::span<const std::uint8_t> bytes) : file_(Bytes(bytes.begin(), bytes.end())) {
    handle_ = OpenExistingFileW(file_.path().c_str(), kOpenReadWrite);
  }
  ~DataFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseFileHandle(handle_);
  }

  // Other contents in the same file (cheaper than a new file under Wine).
  void Replace(std::span<const std::uint8_t> bytes) {
    SeekFileFromStart(handle_, 0);
    WriteFileBytes(handle_, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    SetEndOfFile(handle_);
  }
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  HANDLE handle() const { return handle_; }
  // Positions the file at a byte offset.
  HANDLE At(std::uint32_t offset) const {
    SeekFileFromStart(handle_, static_cast<std::int32_t>(offset));
    return handle_;
  }

 private:
  TempFile file_;
  HANDLE handle_;
};

}  // namespace qvx::test
