// Values appended piece by piece on the library heap, always followed by a
// zero value (so wide text is terminated). A failed growth marks the buffer
// as failed and later appends do nothing.
#pragma once

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "qvx/memory.h"

namespace qvx::lib {

template <typename T>
class GrowableBuffer {
 public:
  GrowableBuffer() = default;
  GrowableBuffer(const GrowableBuffer&) = delete;
  GrowableBuffer& operator=(const GrowableBuffer&) = delete;
  ~GrowableBuffer() { FreeBlock(items_); }

  void Append(const T* items, std::size_t count) {
    if (failed_ || !Reserve(size_ + count + 1)) return;
    std::memcpy(items_ + size_, items, count * sizeof(T));
    size_ += count;
    items_[size_] = T{};
  }
  void Append(T item) { Append(&item, 1); }

  bool failed() const { return failed_; }
  std::size_t size() const { return size_; }
  // The values so far, zero-ended; null before the first append or after a failure.
  T* data() const { return failed_ ? nullptr : items_; }
  T operator[](std::size_t index) const { return items_[index]; }

 private:
  bool Reserve(std::size_t needed) {
    if (needed <= capacity_) return true;
    std::size_t capacity = capacity_ ? capacity_ : 64;
    while (capacity < needed) capacity *= 2;
    if (!ReallocateBlock(capacity, items_)) {
      failed_ = true;
      return false;
    }
    capacity_ = capacity;
    return true;
  }

  T* items_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool failed_ = false;
};

using WideTextBuffer = GrowableBuffer<wchar_t>;

inline void AppendText(WideTextBuffer& buffer, const wchar_t* text) { buffer.Append(text, std::wcslen(text)); }

}  // namespace qvx::lib
