// A block of bytes on the library's heap that grows as it is written,
// where a failed growth is a result rather than an exception: what is
// built from a file's data may be far larger than the data.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "qvx/memory.h"

namespace qvx::player {

class GrowingBlock {
 public:
  explicit GrowingBlock(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 16)) {
    if (!AllocateBlock(capacity_, bytes_, false)) capacity_ = 0;
  }
  ~GrowingBlock() { FreeBlock(bytes_); }
  GrowingBlock(const GrowingBlock&) = delete;
  GrowingBlock& operator=(const GrowingBlock&) = delete;

  bool ok() const { return bytes_ != nullptr; }
  std::size_t size() const { return size_; }
  std::byte* at(std::size_t offset) { return bytes_ + offset; }

  // Makes the block `size` bytes long, new bytes zero; false when memory
  // runs out (the block is then empty and stays so).
  bool Resize(std::size_t size) {
    if (!bytes_) return false;
    if (size > capacity_) {
      const std::size_t capacity = std::max(size, 2 * capacity_);
      std::byte* grown = bytes_;
      if (!ReallocateBlock(capacity, grown)) {
        FreeBlock(bytes_);
        size_ = capacity_ = 0;
        return false;
      }
      bytes_ = grown;
      capacity_ = capacity;
    }
    if (size > size_) std::memset(bytes_ + size_, 0, size - size_);
    size_ = size;
    return true;
  }

  // The block, made `size` bytes long, for the caller to free; null when
  // memory runs out. The block is empty afterwards.
  std::byte* Release(std::size_t size) {
    if (!Resize(size)) return nullptr;
    std::byte* block = bytes_;
    ReallocateBlock(std::max<std::size_t>(size, 1), block);  // a block that cannot shrink stays as it is
    bytes_ = nullptr;
    size_ = capacity_ = 0;
    return block;
  }

  // False when memory runs out.
  bool Append(const void* data, std::size_t count) {
    const std::size_t at = size_;
    if (!Resize(size_ + count)) return false;
    std::memcpy(bytes_ + at, data, count);
    return true;
  }

 private:
  std::size_t capacity_;
  std::byte* bytes_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace qvx::player
