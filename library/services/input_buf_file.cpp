// Buffered file input over a window of a file. Small reads are served from a
// 16 KB read-ahead buffer; large ones go straight into the caller's memory.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "qvx/errors.h"
#include "qvx/files.h"
#include "qvx/memory.h"
#include "qvx/streams.h"
#include "services/stream_names.h"

QVX_EXPORT_VTABLE(CInputBufFile_Vtable, 13CInputBufFile);

using qvx::kInputBufferSize;

namespace {

// One system read; a failed read delivers nothing.
std::uint32_t ReadFromFile(HANDLE file, void* into, std::uint32_t n) {
  DWORD got = 0;
  if (!ReadFile(file, into, n, &got, nullptr)) return 0;
  return got;
}

}  // namespace

CInputBufFile::CInputBufFile()
    : handle(INVALID_HANDLE_VALUE),
      position(0),
      buffer(nullptr),
      bufferPointer(nullptr),
      bufferedCount(0),
      wideName(nullptr),
      ansiName(nullptr),
      windowStart(0),
      windowLength(0) {}

namespace {

void EmptyBuffer(CInputBufFile& s) {
  s.bufferPointer = s.buffer;
  s.bufferedCount = 0;
}

// Gives up the stream's file: closed when the stream opened it by name (a
// name is stored), left to its owner when it was attached.
void ReleaseFile(CInputBufFile& s) {
  if ((s.wideName || s.ansiName) && s.handle != INVALID_HANDLE_VALUE) CloseHandle(s.handle);
  s.handle = INVALID_HANDLE_VALUE;
  qvx::lib::FreeNames(s.wideName, s.ansiName);
  EmptyBuffer(s);
}

}  // namespace

CInputBufFile::~CInputBufFile() {
  ReleaseFile(*this);
  qvx::FreeBlock(buffer);
}

void* CInputBufFile::DeletingDestructor(std::uint32_t flags) {
  this->~CInputBufFile();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

namespace {

// Bytes of the window from the current position on; only meaningful when
// the window has a length.
std::uint32_t WindowLeft(const CInputBufFile& s) {
  const std::int64_t end = std::int64_t{s.windowStart} + s.windowLength;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(end - s.position, 0, 0xFFFFFFFF));
}

void TakeFromBuffer(CInputBufFile& s, std::uint8_t* into, std::uint32_t n) {
  std::memcpy(into, s.bufferPointer, n);
  s.bufferPointer += n;
  s.bufferedCount -= n;
  s.position += n;
}

}  // namespace

std::uint32_t CInputBufFile::Read(void* out, std::uint32_t n) {
  if (n == 0) return 0;
  auto* into = static_cast<std::uint8_t*>(out);
  if (bufferedCount >= n) {
    TakeFromBuffer(*this, into, n);
    return 0;
  }
  if (bufferedCount != 0) {
    const std::uint32_t taken = bufferedCount;
    TakeFromBuffer(*this, into, taken);
    into += taken;
    n -= taken;
  }
  EmptyBuffer(*this);

  while (n >= kInputBufferSize) {
    std::uint32_t chunk = kInputBufferSize;
    if (windowLength != 0) {
      chunk = std::min(chunk, WindowLeft(*this));
      if (chunk == 0) return qvx::LibErrorEndOfFile;
    }
    const std::uint32_t got = ReadFromFile(handle, into, chunk);
    position += got;
    into += got;
    n -= got;
    if (got != kInputBufferSize) return qvx::LibErrorEndOfFile;
  }
  if (n == 0) return 0;

  std::uint32_t amount = kInputBufferSize;
  if (windowLength != 0) {
    amount = std::min(amount, WindowLeft(*this));
    if (amount == 0) return qvx::LibErrorEndOfFile;
  }
  if (!buffer) return qvx::LibErrorCompression;
  bufferPointer = buffer;
  bufferedCount = ReadFromFile(handle, buffer, amount);
  if (bufferedCount >= n) {
    TakeFromBuffer(*this, into, n);
    return 0;
  }
  TakeFromBuffer(*this, into, bufferedCount);
  EmptyBuffer(*this);
  return qvx::LibErrorEndOfFile;
}

std::uint32_t CInputBufFile::ReadCounted(void* out, std::uint32_t n, std::uint32_t* count) {
  const std::uint32_t before = position;
  const std::uint32_t code = Read(out, n);
  *count = position - before;
  return code;
}

std::uint32_t CInputBufFile::ReadByte(std::uint8_t* value) {
  if (bufferedCount == 0) return Read(value, 1);
  *value = *bufferPointer++;
  --bufferedCount;
  ++position;
  return 0;
}

std::uint32_t CInputBufFile::GetPosition() { return position - windowStart; }

std::uint32_t CInputBufFile::GetLength() { return windowLength; }

std::uint32_t CInputBufFile::Seek(std::int32_t offset, std::int32_t origin) {
  std::int64_t target = windowStart;
  switch (origin) {
    case qvx::kSeekFromStart:
      target = std::int64_t{windowStart} + offset;
      break;
    case qvx::kSeekFromCurrent: {
      if (offset == 0) return position - windowStart;
      // Short moves inside the bytes already read ahead (or already
      // delivered from the buffer) cost no system call.
      const std::int64_t taken = bufferPointer - buffer;
      if (offset > 0 && bufferedCount >= static_cast<std::uint32_t>(offset)) {
        bufferPointer += offset;
        bufferedCount -= offset;
        position += offset;
        return position - windowStart;
      }
      if (offset < 0 && bufferedCount != 0 && taken >= -std::int64_t{offset}) {
        bufferPointer += offset;
        bufferedCount += static_cast<std::uint32_t>(-std::int64_t{offset});
        position += offset;
        return position - windowStart;
      }
      target = std::int64_t{position} + offset;
      break;
    }
    case qvx::kSeekFromEnd:
      target = std::int64_t{windowStart} + windowLength + offset;
      break;
    default:
      break;
  }
  EmptyBuffer(*this);
  target = std::clamp<std::int64_t>(target, windowStart, std::int64_t{windowStart} + windowLength);
  position = SeekFileFromStart(handle, static_cast<std::int32_t>(target));
  return position - windowStart;
}

std::uint32_t CInputBufFile::AttachRange(HANDLE file, std::uint32_t start, std::uint32_t length) {
  windowStart = start;
  windowLength = length;
  if (file == INVALID_HANDLE_VALUE) return 0;
  // A file opened earlier by name would otherwise stay open, and its name
  // would make the destructor close the caller's handle.
  if (file != handle) ReleaseFile(*this);
  if (!buffer && !qvx::AllocateBlock(kInputBufferSize, buffer, false)) return qvx::LibErrorNoMemory;
  handle = file;
  position = start;
  SeekFileFromStart(handle, static_cast<std::int32_t>(start));
  EmptyBuffer(*this);
  return 0;
}

std::uint32_t CInputBufFile::AttachHandle(HANDLE file) {
  if (file != INVALID_HANDLE_VALUE) {
    windowStart = GetFilePosition(file);
    windowLength = GetFileLength(file);
  }
  if (file == INVALID_HANDLE_VALUE) return 0;
  if (file != handle) ReleaseFile(*this);
  if (!buffer && !qvx::AllocateBlock(kInputBufferSize, buffer, false)) return qvx::LibErrorNoMemory;
  handle = file;
  position = windowStart;
  EmptyBuffer(*this);
  return 0;
}

std::uint32_t CInputBufFile::Attach(HANDLE file) { return AttachHandle(file); }

HANDLE CInputBufFile::DetachHandle() {
  if (handle == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  // The bytes read ahead go back to the file.
  SeekFileFromStart(handle, static_cast<std::int32_t>(position));
  EmptyBuffer(*this);
  qvx::lib::FreeNames(wideName, ansiName);
  HANDLE file = handle;
  handle = INVALID_HANDLE_VALUE;
  return file;
}

char* CInputBufFile::GetFileNameA() { return qvx::lib::AnsiFileName(wideName, ansiName); }

wchar_t* CInputBufFile::GetFileNameW() { return qvx::lib::WideFileName(wideName, ansiName); }

namespace {

HANDLE OpenForReading(const char* name) {
  return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenForReading(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The earlier file goes first, so that a failed open leaves no handle and
// no name behind.
template <typename Char, typename Attach>
std::uint32_t OpenNamed(CInputBufFile& s, const Char* name, Attach attach) {
  ReleaseFile(s);
  HANDLE file = OpenForReading(name);
  if (file == INVALID_HANDLE_VALUE) return qvx::LibErrorOpen;
  std::uint32_t code = attach(file);
  Char* copy = nullptr;
  if (code == 0) {
    copy = qvx::lib::CopyName(name);
    // Without its name the stream would never close the file.
    if (!copy) code = qvx::LibErrorNoMemory;
  }
  if (code != 0) {
    CloseHandle(file);
    s.handle = INVALID_HANDLE_VALUE;
    return code;
  }
  if constexpr (sizeof(Char) == 1) {
    s.ansiName = copy;
  } else {
    s.wideName = copy;
  }
  return 0;
}

}  // namespace

std::uint32_t CInputBufFile::OpenA(const char* name) {
  return OpenNamed(*this, name, [this](HANDLE file) { return AttachHandle(file); });
}

std::uint32_t CInputBufFile::OpenRangeA(const char* name, std::uint32_t start, std::uint32_t length) {
  return OpenNamed(*this, name,
                   [&](HANDLE file) { return AttachRange(file, start, length); });
}

std::uint32_t CInputBufFile::OpenW(const wchar_t* name) {
  return OpenNamed(*this, name, [this](HANDLE file) { return AttachHandle(file); });
}

std::uint32_t CInputBufFile::OpenRangeW(const wchar_t* name, std::uint32_t start, std::uint32_t length) {
  return OpenNamed(*this, name,
                   [&](HANDLE file) { return AttachRange(file, start, length); });
}

CInputBufFile* CInputBufFile_Construct(CInputBufFile* self) { return new (self) CInputBufFile; }

void CInputBufFile_Destruct(CInputBufFile* self) { self->~CInputBufFile(); }

CInputBufFile* NewInputBufFile() {
  void* memory = nullptr;
  if (!AllocMemory(sizeof(CInputBufFile), &memory)) return nullptr;
  return new (memory) CInputBufFile;
}
