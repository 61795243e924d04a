// PointerArray: a counted block of words whose capacity is the count rounded
// up to 16, so it is reallocated only when the count crosses a multiple of 16.
#include <algorithm>
#include <cstring>

#include "qvx/containers.h"
#include "qvx/memory.h"

namespace {

// Stores words in a block whose required capacity is computed from count, as no capacity field is
// consulted. Append, Insert and Store grow through Resize, which updates count only after any
// allocation has succeeded. Erase lowers count without reallocating, so the block may be larger
// than count implies but not smaller. Get, Replace and ClearSlot ignore an index out of range,
// while UncheckedGet relies on its caller.
constexpr std::int32_t kStep = 16;

// Counts 1 to 16 give 16, 17 gives 32, and 0 gives 0.
constexpr std::int32_t CapacityFor(std::int32_t count) { return (count + kStep - 1) / kStep * kStep; }

bool InRange(const PointerArray* self, std::int32_t index) { return index >= 0 && index < self->count; }

}  // namespace

PointerArray* PointerArray_Init(PointerArray* self) {
  self->count = 0;
  self->items = nullptr;
  return self;
}

qvx::Bool32 PointerArray_Resize(PointerArray* self, std::int32_t count) {
  if (count == 0) {
    PointerArray_Free(self);
    return 1;
  }
  // The upper limit keeps the rounding in CapacityFor from overflowing.
  if (count < 0 || count > INT32_MAX - kStep) return 0;
  const std::int32_t capacity = CapacityFor(count);
  if (!self->items) {
    if (!qvx::AllocateBlock(static_cast<std::size_t>(capacity), self->items)) return 0;
  } else if (capacity != CapacityFor(self->count)) {
    if (!qvx::ReallocateBlock(static_cast<std::size_t>(capacity), self->items)) return 0;
    // Growing from 16 to 17 enlarges the block to 32 words, and words 16 to 31 are cleared because
    // a reallocation does not initialize them.
    if (count > self->count) {
      std::fill(self->items + self->count, self->items + capacity, qvx::Word{0});
    }
  }
  self->count = count;
  return 1;
}

std::int32_t PointerArray_Append(PointerArray* self, qvx::Word value) {
  const std::int32_t index = self->count;
  // On failure count is unchanged and -1 stands in for the index.
  if (!PointerArray_Resize(self, index + 1)) return -1;
  self->items[index] = value;
  return index;
}

qvx::Word PointerArray_Get(const PointerArray* self, std::int32_t index) {
  return InRange(self, index) ? self->items[index] : 0;
}

qvx::Word PointerArray_UncheckedGet(const PointerArray* self, std::int32_t index) { return self->items[index]; }

std::int32_t PointerArray_GetCount(const PointerArray* self) { return self->count; }

qvx::Word PointerArray_Replace(PointerArray* self, std::int32_t index, qvx::Word value) {
  if (InRange(self, index)) self->items[index] = value;
  return value;
}

qvx::Bool32 PointerArray_Store(PointerArray* self, std::int32_t index, qvx::Word value) {
  if (index < 0) return 0;
  if (index >= self->count && !PointerArray_Resize(self, index + 1)) return 0;
  self->items[index] = value;
  return 1;
}

void PointerArray_ClearSlot(PointerArray* self, std::int32_t index) {
  if (InRange(self, index)) self->items[index] = 0;
}

qvx::Bool32 PointerArray_Insert(PointerArray* self, std::int32_t index, qvx::Word value, std::int32_t n) {
  const std::int32_t count = self->count;
  // The limit on n is written as a subtraction so that count + n is not computed before it is
  // known to fit. An index equal to count appends.
  if (index < 0 || n < 0 || index > count || n > INT32_MAX - kStep - count) return 0;
  if (n == 0) return 1;
  if (!PointerArray_Resize(self, count + n)) return 0;
  // Moves the tail up before the gap is filled: with count 5, index 2 and n 3, words 2 to 4 go to
  // 5 to 7. The ranges may overlap, hence memmove.
  std::memmove(self->items + index + n, self->items + index, sizeof(qvx::Word) * (count - index));
  std::fill(self->items + index, self->items + index + n, value);
  return 1;
}

void PointerArray_Erase(PointerArray* self, std::int32_t index, std::int32_t n) {
  if (!InRange(self, index) || n <= 0) return;
  // A run reaching past the end is cut at the end instead of overrunning.
  n = std::min(n, self->count - index);
  const std::int32_t tail = self->count - index - n;
  std::memmove(self->items + index, self->items + index + n, sizeof(qvx::Word) * tail);
  // Clears the slots left behind: erasing 3 words at index 2 from 10 moves words 5 to 9 down to 2
  // and zeroes 7 to 9.
  std::fill(self->items + self->count - n, self->items + self->count, qvx::Word{0});
  self->count -= n;
}

void PointerArray_Free(PointerArray* self) {
  qvx::FreeBlock(self->items);
  self->count = 0;
}

std::int32_t PointerArray_IndexOf(const PointerArray* self, qvx::Word value) {
  for (std::int32_t i = 0; i < self->count; ++i) {
    if (self->items[i] == value) return i;
  }
  return -1;
}
