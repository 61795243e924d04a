// An input stream over a window of a file that reads at explicit offsets,
// so that it never depends on, nor disturbs for its own reads, the file
// pointer of a handle that another thread also reads. Streamed sounds read
// the application file this way from the refill timer's thread.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/streams.h"

namespace qvx::lib {

class FileRangeStream final : public CInputFile {
 public:
  // Over [start, start + length) of an open file through a handle of its
  // own to the same file; null where the system cannot reopen one (before
  // Vista) or memory fails.
  static FileRangeStream* OverReopenedHandle(HANDLE file, std::uint32_t start, std::uint32_t length);
  // The same through `file` itself. Reading at explicit offsets still moves
  // the handle's file pointer: only for the thread that owns the handle.
  static FileRangeStream* OverSharedHandle(HANDLE file, std::uint32_t start, std::uint32_t length);
  // Over a window of a file opened by name; null when it cannot be opened.
  static FileRangeStream* OverFileW(const wchar_t* name, std::uint32_t start, std::uint32_t length);
  static FileRangeStream* OverFileA(const char* name, std::uint32_t start, std::uint32_t length);

  void* DeletingDestructor(std::uint32_t flags) override;
  std::uint32_t ReadCounted(void* buffer, std::uint32_t n, std::uint32_t* count) override;
  std::uint32_t Read(void* buffer, std::uint32_t n) override;
  std::uint32_t ReadByte(std::uint8_t* value) override;
  std::uint32_t GetPosition() override { return position_; }
  std::uint32_t GetLength() override { return length_; }
  std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override;
  // The window is fixed: no other file is taken, none given back.
  std::uint32_t AttachHandle(HANDLE) override;
  HANDLE DetachHandle() override { return INVALID_HANDLE_VALUE; }
  char* GetFileNameA() override { return nullptr; }
  wchar_t* GetFileNameW() override { return nullptr; }

 private:
  FileRangeStream(HANDLE file, bool owned, std::uint32_t start, std::uint32_t length);
  ~FileRangeStream();
  static FileRangeStream* Make(HANDLE file, bool owned, std::uint32_t start, std::uint32_t length);
  // Reads at an offset of the window; the bytes read.
  std::uint32_t ReadAt(std::uint32_t offset, void* buffer, std::uint32_t n, bool* failed) const;

  HANDLE file_;
  bool owned_;
  std::uint32_t start_;
  std::uint32_t length_;
  std::uint32_t position_ = 0;
  std::uint8_t* buffer_ = nullptr;  // kInputBufferSize bytes read ahead
  std::uint32_t bufferAt_ = 0;      // window offset of buffer_[0]
  std::uint32_t buffered_ = 0;
};

}  // namespace qvx::lib
