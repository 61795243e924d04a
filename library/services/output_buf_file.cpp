// Buffered file output. The buffer collects writes only while the stream
// appends at the end of the file; a seek into the file's middle flushes it
// and writes go straight through until a seek returns to the end.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "qvx/errors.h"
#include "qvx/files.h"
#include "qvx/memory.h"
#include "qvx/streams.h"
#include "services/stream_names.h"

QVX_EXPORT_VTABLE(COutputBufFile_Vtable, 14COutputBufFile);

COutputBufFile::COutputBufFile()
    : handle(INVALID_HANDLE_VALUE),
      wideName(nullptr),
      buffer(nullptr),
      bufferWritePointer(nullptr),
      bufferedCount(0),
      bufferSize(0),
      buffering(1),
      ansiName(nullptr) {}

namespace {

// Gives up the stream's file: the bytes still buffered are written out (a
// failure there has no caller to go to), and the file is closed when the
// stream created it by name (a name is stored).
void ReleaseFile(COutputBufFile& s) {
  if (s.buffering && s.bufferedCount != 0 && s.buffer) WriteFileBytes(s.handle, s.buffer, s.bufferedCount);
  s.bufferWritePointer = s.buffer;
  s.bufferedCount = 0;
  if ((s.wideName || s.ansiName) && s.handle != INVALID_HANDLE_VALUE) CloseHandle(s.handle);
  s.handle = INVALID_HANDLE_VALUE;
  qvx::lib::FreeNames(s.wideName, s.ansiName);
}

}  // namespace

COutputBufFile::~COutputBufFile() {
  ReleaseFile(*this);
  qvx::FreeBlock(buffer);
}

void* COutputBufFile::DeletingDestructor(std::uint32_t flags) {
  this->~COutputBufFile();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

std::uint32_t COutputBufFile::Write(const void* data, std::uint32_t n) {
  if (!buffering) return WriteFileBytes(handle, data, n);
  const auto* from = static_cast<const std::uint8_t*>(data);
  if (std::uint64_t{bufferedCount} + n <= bufferSize) {
    if (n != 0) std::memcpy(bufferWritePointer, from, n);
    bufferWritePointer += n;
    bufferedCount += n;
    return 0;
  }
  // Whole buffers go out one system write each; the tail stays buffered.
  do {
    const std::uint32_t room = bufferSize - bufferedCount;
    if (room != 0) std::memcpy(bufferWritePointer, from, room);
    from += room;
    n -= room;
    bufferWritePointer += room;
    bufferedCount = bufferSize;
    if (const std::uint32_t code = WriteFileBytes(handle, buffer, bufferSize)) return code;
    bufferWritePointer = buffer;
    bufferedCount = 0;
  } while (n > bufferSize);
  if (n != 0) std::memcpy(bufferWritePointer, from, n);
  bufferWritePointer += n;
  bufferedCount = n;
  return 0;
}

std::uint32_t COutputBufFile::Flush() {
  if (!buffering || bufferedCount == 0 || !buffer) return 0;
  const std::uint32_t code = WriteFileBytes(handle, buffer, bufferedCount);
  if (code == 0) {
    bufferWritePointer = buffer;
    bufferedCount = 0;
  }
  return code;
}

std::uint32_t COutputBufFile::GetLength() { return GetFileLength(handle) + bufferedCount; }

std::uint32_t COutputBufFile::GetPosition() { return GetFilePosition(handle) + bufferedCount; }

std::uint32_t COutputBufFile::Seek(std::int32_t offset, std::int32_t origin) {
  const std::int64_t position = GetPosition();
  const std::int64_t length = GetLength();
  std::int64_t target = position;
  switch (origin) {
    case qvx::kSeekFromStart:
      target = offset;
      break;
    case qvx::kSeekFromCurrent:
      target = position + offset;
      break;
    case qvx::kSeekFromEnd:
      target = length + offset;
      break;
    default:
      break;
  }
  target = std::max<std::int64_t>(target, 0);
  if (target < length) {
    if (buffering) {
      // The buffered bytes belong at the end of the file. While they cannot
      // be written there, the stream stays where it is, still appending.
      if (Flush() != 0) return qvx::kSeekFailed;
      buffering = 0;
    }
    return SeekFileFromStart(handle, static_cast<std::int32_t>(target));
  }
  if (!buffering && buffer) buffering = 1;
  SeekFileFromEnd(handle, 0);
  return static_cast<std::uint32_t>(length);
}

char* COutputBufFile::GetFileNameA() { return qvx::lib::AnsiFileName(wideName, ansiName); }

wchar_t* COutputBufFile::GetFileNameW() { return qvx::lib::WideFileName(wideName, ansiName); }

std::uint32_t COutputBufFile::AttachHandle(HANDLE file, std::uint32_t size) {
  if (file != handle) ReleaseFile(*this);
  qvx::FreeBlock(buffer);
  handle = file;
  bufferSize = size;
  bufferedCount = 0;
  // A buffer of no bytes could never take a byte: such a stream writes
  // straight through.
  buffering = size != 0 && qvx::AllocateBlock(size, buffer, false) ? 1 : 0;
  bufferWritePointer = buffer;
  qvx::lib::FreeNames(wideName, ansiName);
  return 0;
}

namespace {

HANDLE CreateForWriting(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateForWriting(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The earlier file goes first (it may be the one being created again), so
// that a failed create leaves no handle and no name behind.
template <typename Char>
std::uint32_t CreateNamed(COutputBufFile& s, const Char* name, std::uint32_t size) {
  ReleaseFile(s);
  HANDLE file = CreateForWriting(name);
  if (file == INVALID_HANDLE_VALUE) return qvx::LibErrorCreate;
  Char* copy = qvx::lib::CopyName(name);
  // Without its name the stream would never close the file.
  if (!copy) {
    CloseHandle(file);
    return qvx::LibErrorNoMemory;
  }
  s.AttachHandle(file, size);
  if constexpr (sizeof(Char) == 1) {
    s.ansiName = copy;
  } else {
    s.wideName = copy;
  }
  return 0;
}

}  // namespace

std::uint32_t COutputBufFile::CreateA(const char* name, std::uint32_t size) { return CreateNamed(*this, name, size); }

std::uint32_t COutputBufFile::CreateW(const wchar_t* name, std::uint32_t size) {
  return CreateNamed(*this, name, size);
}

COutputBufFile* COutputBufFile_Construct(COutputBufFile* self) { return new (self) COutputBufFile; }

void COutputBufFile_Destruct(COutputBufFile* self) { self->~COutputBufFile(); }
