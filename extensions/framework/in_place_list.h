// A list that another component reads in place: a header of three addresses
// {first entry, end of the last entry, end of the reserved storage} over one
// contiguous array. The Lumbrix engine reads the material cache's list this
// way whenever it draws, so the header describes the entries exactly after
// every operation; an operation that needs more room moves every entry to
// new storage. Entries are plain records copied byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "qvx/abi.h"

namespace qvx::extension {

template <typename T>
struct InPlaceList {
  static_assert(std::is_trivially_copyable_v<T>, "entries are moved byte for byte");

  T* first = nullptr;
  T* last = nullptr;
  T* end = nullptr;

  std::size_t Count() const { return static_cast<std::size_t>(last - first); }
  bool Contains(std::size_t index) const { return index < Count(); }
  // Null for an index outside the list, negative ones included.
  T* At(std::int64_t index) const {
    return index >= 0 && static_cast<std::uint64_t>(index) < Count() ? first + index : nullptr;
  }

  // A new last entry, copied from `entry`; null when no storage is left (the
  // list is then unchanged).
  T* Append(const T& entry) {
    if (last == end && !Grow()) return nullptr;
    std::memcpy(static_cast<void*>(last), &entry, sizeof(T));
    return last++;
  }

  // Removes the entry; the later ones move down one place.
  void Erase(std::size_t index) {
    std::memmove(static_cast<void*>(first + index), first + index + 1, (Count() - index - 1) * sizeof(T));
    --last;
  }

  // Frees the storage; the list is empty afterwards.
  void Release() {
    ::operator delete(first);
    first = last = end = nullptr;
  }

 private:
  bool Grow() {
    const std::size_t count = Count();
    const std::size_t capacity = count < 4 ? 8 : 2 * count;
    if (capacity > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T)) return false;
    auto* storage = static_cast<T*>(::operator new(capacity * sizeof(T), std::nothrow));
    if (storage == nullptr) return false;
    if (count != 0) std::memcpy(static_cast<void*>(storage), first, count * sizeof(T));
    ::operator delete(first);
    first = storage;
    last = storage + count;
    end = storage + capacity;
    return true;
  }
};

QVX_ASSERT_SIZE_I686(InPlaceList<int>, 12);

}  // namespace qvx::extension
