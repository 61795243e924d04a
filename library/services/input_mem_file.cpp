// Input from a block in memory: the caller's, or one the stream owns.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "qvx/streams.h"

QVX_EXPORT_VTABLE(CInputMemFile_Vtable, 13CInputMemFile);

namespace {

void ReleaseOwnedBlock(CInputMemFile& s) {
  if (s.owned) qvx::FreeBlock(s.block);
  s.owned = 0;
}

void Restart(CInputMemFile& s, std::uint8_t* block, std::uint32_t size, bool owned) {
  s.block = block;
  s.readPointer = block;
  s.position = 0;
  s.remaining = size;
  s.owned = owned ? 1 : 0;
}

}  // namespace

CInputMemFile::CInputMemFile() : block(nullptr), readPointer(nullptr), position(0), remaining(0), owned(0) {}

CInputMemFile::~CInputMemFile() { ReleaseOwnedBlock(*this); }

void* CInputMemFile::DeletingDestructor(std::uint32_t flags) {
  this->~CInputMemFile();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

std::uint32_t CInputMemFile::Read(void* out, std::uint32_t n) {
  if (remaining == 0) return qvx::LibErrorEndOfFile;
  const std::uint32_t taken = std::min(n, remaining);
  std::memcpy(out, readPointer, taken);
  readPointer += taken;
  position += taken;
  remaining -= taken;
  if (taken != n) return qvx::LibErrorEndOfFile;
  return 0;
}

std::uint32_t CInputMemFile::ReadCounted(void* out, std::uint32_t n, std::uint32_t* count) {
  const std::uint32_t before = position;
  const std::uint32_t code = Read(out, n);
  *count = position - before;
  return code;
}

std::uint32_t CInputMemFile::ReadByte(std::uint8_t* value) {
  if (remaining == 0) return qvx::LibErrorEndOfFile;
  *value = *readPointer++;
  ++position;
  --remaining;
  return 0;
}

std::uint32_t CInputMemFile::GetPosition() { return position; }

std::uint32_t CInputMemFile::GetLength() { return position + remaining; }

std::uint32_t CInputMemFile::Seek(std::int32_t offset, std::int32_t origin) {
  const std::int64_t length = std::int64_t{position} + remaining;
  std::int64_t target = position;
  switch (origin) {
    case qvx::kSeekFromStart:
      target = offset;
      break;
    case qvx::kSeekFromCurrent:
      target = std::int64_t{position} + offset;
      break;
    case qvx::kSeekFromEnd:
      target = length + offset;
      break;
    default:
      break;
  }
  target = std::clamp<std::int64_t>(target, 0, length);
  position = static_cast<std::uint32_t>(target);
  readPointer = block + position;
  remaining = static_cast<std::uint32_t>(length - target);
  return position;
}

void* CInputMemFile::ReadAlloc(std::uint32_t n) {
  if (n == 0 || n > remaining) return nullptr;
  void* data = readPointer;
  readPointer += n;
  position += n;
  remaining -= n;
  return data;
}

std::uint32_t CInputMemFile::Attach(const void* data, std::uint32_t size) {
  ReleaseOwnedBlock(*this);
  Restart(*this, static_cast<std::uint8_t*>(const_cast<void*>(data)), size, false);
  return 0;
}

std::uint32_t CInputMemFile::Allocate(std::uint32_t size) {
  // A single attempt: this block is not worth compacting the heap for.
  void* data = HeapAlloc(GetProcessHeap(), 0, size);
  if (!data) return qvx::LibErrorNoMemory;
  ReleaseOwnedBlock(*this);
  Restart(*this, static_cast<std::uint8_t*>(data), size, true);
  return 0;
}

CInputMemFile* CInputMemFile_Construct(CInputMemFile* self) { return new (self) CInputMemFile; }

void CInputMemFile_Destruct(CInputMemFile* self) { self->~CInputMemFile(); }

CInputMemFile* NewInputMemFile() {
  void* memory = nullptr;
  if (!AllocMemory(sizeof(CInputMemFile), &memory)) return nullptr;
  return new (memory) CInputMemFile;
}
