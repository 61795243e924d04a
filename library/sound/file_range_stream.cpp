/*
 * Serves reads from a fixed window of a file through one read-ahead buffer. The Over functions
 * obtain a handle, by reopening one, borrowing one or opening a name, and Make builds the stream
 * on it. Read copies from the buffer while the position lies within it; otherwise ReadAt fetches
 * at an explicit offset, into the buffer or, for large requests, straight into the caller's
 * memory. Positions count from the window's start, which ReadAt alone adds. Seek moves just the
 * position, so bytes read ahead stay usable after it.
 */
#include "sound/file_range_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "sound/sound_system.h"

namespace qvx::lib {

namespace {

// Systems before Vista cannot reopen a handle.
HANDLE ReopenForReading(HANDLE file) {
  // Reopening fails when the sharing asked for here conflicts with access already granted on the
  // file, so reads, writes and deletes are all shared.
  return SoundSystem().reOpenFile(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
}

}  // namespace

FileRangeStream::FileRangeStream(HANDLE file, bool owned, std::uint32_t start, std::uint32_t length)
    : file_(file), owned_(owned), start_(start), length_(length) {}

FileRangeStream::~FileRangeStream() {
  FreeBlock(buffer_);
  if (owned_ && file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

// Takes charge of an owned handle at once: every failure closes it, here or through the
// destructor, so callers need no cleanup of their own.
FileRangeStream* FileRangeStream::Make(HANDLE file, bool owned, std::uint32_t start, std::uint32_t length) {
  void* memory = nullptr;
  if (file == INVALID_HANDLE_VALUE || !AllocMemory(sizeof(FileRangeStream), &memory)) {
    if (owned && file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return nullptr;
  }
  auto* stream = new (memory) FileRangeStream(file, owned, start, length);
  if (!AllocateBlock(kInputBufferSize, stream->buffer_, false)) {
    // Flag 1 also gives back the block from AllocMemory, which plain delete must not be used on.
    stream->DeletingDestructor(1);
    return nullptr;
  }
  return stream;
}

FileRangeStream* FileRangeStream::OverReopenedHandle(HANDLE file, std::uint32_t start, std::uint32_t length) {
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return nullptr;
  return Make(ReopenForReading(file), true, start, length);
}

FileRangeStream* FileRangeStream::OverSharedHandle(HANDLE file, std::uint32_t start, std::uint32_t length) {
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return nullptr;
  return Make(file, false, start, length);
}

FileRangeStream* FileRangeStream::OverFileW(const wchar_t* name, std::uint32_t start, std::uint32_t length) {
  if (!name) return nullptr;
  return Make(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
              true, start, length);
}

FileRangeStream* FileRangeStream::OverFileA(const char* name, std::uint32_t start, std::uint32_t length) {
  if (!name) return nullptr;
  return Make(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
              true, start, length);
}

void* FileRangeStream::DeletingDestructor(std::uint32_t flags) {
  this->~FileRangeStream();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

std::uint32_t FileRangeStream::ReadAt(std::uint32_t offset, void* buffer, std::uint32_t n, bool* failed) const {
  // Summed in 64 bits, since the window may cross 4 GB: start 0xFFFFFFF0 plus offset 0x20 is
  // 0x100000010, which splits into Offset 0x10 and OffsetHigh 1.
  const std::uint64_t at = static_cast<std::uint64_t>(start_) + offset;
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(at);
  where.OffsetHigh = static_cast<DWORD>(at >> 32);
  DWORD got = 0;
  if (!ReadFile(file_, buffer, n, &got, &where)) {
    const DWORD error = GetLastError();
    // A handle opened for overlapped reads finishes the read here.
    if (error == ERROR_IO_PENDING && GetOverlappedResult(file_, &where, &got, TRUE)) return got;
    // The end of the file is no failure: it gives 0 bytes with the flag untouched, which Read
    // turns into its end-of-file code.
    if (error != ERROR_HANDLE_EOF) *failed = true;
    return 0;
  }
  return got;
}

std::uint32_t FileRangeStream::ReadCounted(void* buffer, std::uint32_t n, std::uint32_t* count) {
  // Counting by the change in position also gives the right number when Read stops short with an
  // error.
  const std::uint32_t before = position_;
  const std::uint32_t code = Read(buffer, n);
  if (count) *count = position_ - before;
  return code;
}

std::uint32_t FileRangeStream::Read(void* buffer, std::uint32_t n) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  // Cannot wrap, as Seek and Read keep the position at or below the length. With length 100,
  // position 90 and n 20, ten bytes are wanted; they are delivered, and the call still answers end
  // of file.
  const std::uint32_t wanted = std::min(n, length_ - position_);
  std::uint32_t done = 0;
  bool failed = false;
  while (done < wanted && !failed) {
    // From the bytes read ahead, when the position lies among them.
    if (position_ >= bufferAt_ && position_ < bufferAt_ + buffered_) {
      const std::uint32_t take = std::min(wanted - done, bufferAt_ + buffered_ - position_);
      std::memcpy(out + done, buffer_ + (position_ - bufferAt_), take);
      done += take;
      position_ += take;
      continue;
    }
    const std::uint32_t left = wanted - done;
    // A straight read leaves the buffer and its two bounds as they were, so they still describe
    // the same bytes.
    if (left >= kInputBufferSize) {
      const std::uint32_t got = ReadAt(position_, out + done, left, &failed);
      if (got == 0) break;
      done += got;
      position_ += got;
      continue;
    }
    bufferAt_ = position_;
    // Fills as much as the window allows, not just what was asked, and the next turn of the loop
    // copies from it. A failed fill leaves buffered_ at 0, so stale bytes are never matched.
    buffered_ = ReadAt(position_, buffer_, std::min(kInputBufferSize, length_ - position_), &failed);
    if (buffered_ == 0) break;
  }
  if (done == n) return 0;
  return failed ? LibErrorRead : LibErrorEndOfFile;
}

std::uint32_t FileRangeStream::ReadByte(std::uint8_t* value) { return Read(value, 1); }

std::uint32_t FileRangeStream::Seek(std::int32_t offset, std::int32_t origin) {
  // Worked out in 64 bits and then clamped: in a window of 100, -120 from the end gives 0 and 150
  // from the start gives 100. An unknown origin keeps the position.
  std::int64_t target = position_;
  if (origin == kSeekFromStart) target = offset;
  if (origin == kSeekFromCurrent) target = static_cast<std::int64_t>(position_) + offset;
  if (origin == kSeekFromEnd) target = static_cast<std::int64_t>(length_) + offset;
  position_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, length_));
  return position_;
}

std::uint32_t FileRangeStream::AttachHandle(HANDLE) { return LibErrorOpen; }

}  // namespace qvx::lib
