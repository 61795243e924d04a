/*
 * Keeps a counted array of pointers that grows by a fixed step and is read with a bounds check.
 */
#include "events/expressions/pointer_vector.h"

#include "qvx/memory.h"
#include "runner/data/growable.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kGrowth = 10;

}  // namespace

void* PointerVectorGet(const PointerVector& vector, std::int32_t index) {
  return index >= 0 && index < vector.count ? vector.items[index] : nullptr;
}

bool PointerVectorPush(PointerVector& vector, void* item) {
  if (!MakeRoom(vector.items, vector.count, vector.capacity, kGrowth)) return false;
  // The pointer is stored as it is; freeing the vector leaves its target to the caller.
  vector.items[vector.count++] = item;
  return true;
}

void FreePointerVector(PointerVector& vector) {
  FreeBlock(vector.items);
  vector.count = vector.capacity = 0;
}

}  // namespace qvx::player
