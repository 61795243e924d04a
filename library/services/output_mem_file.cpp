// Output into memory: a block that grows in steps, or the caller's fixed
// buffer, which refuses what does not fit.
#include <algorithm>
#include <cstring>
#include <new>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "qvx/streams.h"

// Keeps written bytes in one contiguous block, with writePointer as the position inside it and
// length as the furthest byte written. The growable flag decides both whether Write may enlarge
// the block and whether the stream frees it, so an attached buffer is neither resized nor released
// here. Allocate and AttachBuffer discard the current contents and start again at position 0,
// while Detach hands the block to the caller.
QVX_EXPORT_VTABLE(COutputMemFile_Vtable, 14COutputMemFile);

namespace {

void ReleaseOwnedBlock(COutputMemFile& s) {
  if (s.growable) qvx::FreeBlock(s.block);
}

// The first capacity is also the growth step, so a block of 4096 bytes grows to 8192, then 12288.
void Restart(COutputMemFile& s, std::uint8_t* block, std::uint32_t capacity, bool growable) {
  s.block = block;
  s.writePointer = block;
  s.capacity = capacity;
  s.length = 0;
  s.growthStep = capacity;
  s.growable = growable ? 1 : 0;
}

}  // namespace

COutputMemFile::COutputMemFile()
    : block(nullptr),
      writePointer(nullptr),
      capacity(0),
      length(0),
      growthStep(qvx::kOutputGrowthStep),
      growable(1) {}

COutputMemFile::~COutputMemFile() { ReleaseOwnedBlock(*this); }

void* COutputMemFile::DeletingDestructor(std::uint32_t flags) {
  this->~COutputMemFile();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

std::uint32_t COutputMemFile::Write(const void* data, std::uint32_t n) {
  // The position is kept as an offset because the reallocation below may move the block. In 64
  // bits, offset + n cannot wrap.
  const std::uint64_t offset = static_cast<std::uint64_t>(writePointer - block);
  const std::uint64_t end = offset + n;
  if (end > capacity) {
    if (!growable) return qvx::LibErrorStreamFull;
    const std::uint64_t step = std::max<std::uint32_t>(growthStep, 1);
    // Rounds up to a whole number of steps: with a step of 100, an end of 110 gives 200.
    const std::uint64_t grown = (end + step - 1) / step * step;
    if (grown > 0xFFFFFFFFu) return qvx::LibErrorNoMemory;
    // Resizing through a copy keeps block and its contents valid when the reallocation fails. A
    // null block is simply allocated.
    void* resized = block;
    if (!ReallocMemory(static_cast<std::size_t>(grown), &resized)) return qvx::LibErrorNoMemory;
    block = static_cast<std::uint8_t*>(resized);
    writePointer = block + offset;
    capacity = static_cast<std::uint32_t>(grown);
  }
  if (n != 0) std::memcpy(writePointer, data, n);
  writePointer += n;
  // Overwriting earlier bytes after a seek must not shorten the stream.
  length = std::max(length, static_cast<std::uint32_t>(end));
  return 0;
}

std::uint32_t COutputMemFile::GetLength() { return length; }

std::uint32_t COutputMemFile::GetPosition() { return static_cast<std::uint32_t>(writePointer - block); }

std::uint32_t COutputMemFile::Seek(std::int32_t offset, std::int32_t origin) {
  const std::int64_t current = writePointer - block;
  std::int64_t target = current;
  switch (origin) {
    case qvx::kSeekFromStart:
      target = offset;
      break;
    case qvx::kSeekFromCurrent:
      target = current + offset;
      break;
    case qvx::kSeekFromEnd:
      target = std::int64_t{length} + offset;
      break;
    default:
      break;
  }
  // The position stays within the written bytes, so no gap can arise: with length 10, seeking 5
  // past the end lands on 10.
  target = std::clamp<std::int64_t>(target, 0, length);
  writePointer = block + target;
  return static_cast<std::uint32_t>(target);
}

std::uint32_t COutputMemFile::Allocate(std::uint32_t size) {
  // The size becomes the growth step, and a step of 0 could never grow.
  if (size == 0) {
    ReleaseOwnedBlock(*this);
    Restart(*this, nullptr, 0, true);
    // Must follow Restart, which has just set the step to the capacity of 0.
    growthStep = qvx::kOutputGrowthStep;
    return 0;
  }
  std::uint8_t* fresh = nullptr;
  if (!qvx::AllocateBlock(size, fresh, false)) return qvx::LibErrorNoMemory;
  // The old block goes only after the new one exists, so a failed allocation leaves the stream as
  // it was.
  ReleaseOwnedBlock(*this);
  Restart(*this, fresh, size, true);
  return 0;
}

std::uint32_t COutputMemFile::AttachBuffer(void* buffer, std::uint32_t size) {
  ReleaseOwnedBlock(*this);
  Restart(*this, static_cast<std::uint8_t*>(buffer), size, false);
  return 0;
}

void* COutputMemFile::Detach() {
  void* result = block;
  // Trims the unused tail. If that fails, result still points to the full block, so the return
  // value can be ignored.
  if (growable && length != 0 && length < capacity) ReallocMemory(length, &result);
  block = nullptr;
  writePointer = nullptr;
  capacity = 0;
  length = 0;
  return result;
}

COutputMemFile* COutputMemFile_Construct(COutputMemFile* self) { return new (self) COutputMemFile; }

void COutputMemFile_Destruct(COutputMemFile* self) { self->~COutputMemFile(); }
