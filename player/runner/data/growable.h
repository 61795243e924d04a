// The program's growable arrays: a block that grows by a fixed step when
// full, kept as it is when memory runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "qvx/memory.h"

namespace qvx::player {

// Room for `count` + 1 items; false (the block kept) when it cannot grow,
// or its capacity would pass the largest 32-bit count.
template <typename T>
bool MakeRoom(T*& items, std::int32_t count, std::int32_t& capacity, std::int32_t step) {
  if (items && count < capacity) return true;
  if (capacity > std::numeric_limits<std::int32_t>::max() - step) return false;
  T* grown = items;
  const std::int32_t wanted = capacity + step;
  if (!(grown ? ReallocateBlock(static_cast<std::size_t>(wanted), grown)
              : AllocateBlock(static_cast<std::size_t>(wanted), grown))) {
    return false;
  }
  items = grown;
  capacity = wanted;
  return true;
}

}  // namespace qvx::player
