// Descriptor block arrays: a block of pointers with a count and a capacity
// kept by the caller; the capacity moves in steps of 16.
#include <cstring>

#include "qvx/containers.h"
#include "qvx/memory.h"

namespace {

constexpr std::int32_t kStep = 16;

// Rounds up to a multiple of 16: 17 becomes 32, while 0 and 16 stay. Both callers bound n first,
// so the addition can't overflow.
constexpr std::int32_t RoundUp(std::int32_t n) { return (n + kStep - 1) / kStep * kStep; }

bool ReallocateTo(void*** items, std::int32_t capacity) {
  return qvx::ReallocateBlock(static_cast<std::size_t>(capacity), *items);
}

}  // namespace

qvx::Bool32 GrowBlockArray(void*** items, std::int32_t* count, std::int32_t* capacity, std::int32_t needed) {
  if (*capacity > needed) return 1;
  if (needed < 0 || needed > INT32_MAX - kStep) return 0;
  const std::int32_t grown = RoundUp(needed);
  if (!ReallocateTo(items, grown)) return 0;
  *capacity = grown;
  return 1;
}

qvx::Bool32 ResizeBlockArray(void*** items, std::int32_t* count, std::int32_t* capacity, std::int32_t newCount) {
  if (newCount < 0 || newCount > INT32_MAX - kStep) return 0;
  // Shrinks as well as grows: a newCount of 20 with a capacity of 48 reallocates to 32.
  const std::int32_t resized = RoundUp(newCount);
  if (resized == *capacity) return 1;
  if (!ReallocateTo(items, resized)) return 0;
  *capacity = resized;
  return 1;
}

void RemoveBlockArrayItem(void*** items, std::int32_t* count, std::int32_t* capacity, std::int32_t index) {
  if (index < 0 || index >= *count) return;
  --*count;
  // The count is already lowered, so the difference is the pointers behind the removed one: 5
  // items, index 1, moves 3.
  std::memmove(*items + index, *items + index + 1, sizeof(void*) * (*count - index));
  if (*capacity - *count > kStep) {
    *capacity -= kStep;
    // If giving back the step fails, the old capacity is restored and the removal stands.
    if (!ReallocateTo(items, *capacity)) *capacity += kStep;
  }
}
