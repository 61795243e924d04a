// The small growable array of pointers that event preparation keeps its
// lists in: ten slots on the first push, ten more whenever it is full.
#pragma once

#include <cstdint>

namespace qvx::player {

struct PointerVector {
  std::int32_t count;
  std::int32_t capacity;
  void** items;
};

// The pointer at `index`, or null outside the count.
void* PointerVectorGet(const PointerVector& vector, std::int32_t index);
// False, with the vector unchanged, when memory runs out.
bool PointerVectorPush(PointerVector& vector, void* item);
// Frees the array (not what it points at) and empties the vector.
void FreePointerVector(PointerVector& vector);

}  // namespace qvx::player
