// HandleList: a doubly linked list kept in one growable array. Items are
// named by their index, so handles survive reallocation; removed items go to
// the end of a free chain and are reused from its head.
#include <cstring>

#include "qvx/containers.h"
#include "qvx/memory.h"

namespace {

constexpr std::int32_t kDefaultGrowStep = 32;
constexpr std::int32_t kMinimumGrowStep = 3;

bool IsValid(const HandleList* self, std::int32_t handle) { return handle >= 1 && handle < self->capacity; }

bool IsInUse(const HandleList* self, std::int32_t handle) {
  return IsValid(self, handle) && self->items[handle].used != 0;
}

// Chains items first .. last - 1 as free items linked in index order.
void ChainFree(HandleListItem* items, std::int32_t first, std::int32_t last) {
  for (std::int32_t i = first; i < last; ++i) {
    items[i].prev = i - 1;
    items[i].next = i + 1 < last ? i + 1 : 0;
  }
  items[first].prev = 0;
}

// Takes the free head for a new item holding `data`; 0 when memory fails.
std::int32_t TakeFreeItem(HandleList* self, qvx::Word data) {
  if (!HandleList_Reserve(self)) return 0;
  const std::int32_t handle = self->freeHead;
  HandleListItem& item = self->items[handle];
  self->freeHead = item.next;
  if (self->freeHead) {
    self->items[self->freeHead].prev = 0;
  } else {
    self->freeTail = 0;
  }
  item.data = data;
  item.used = 1;
  item.prev = item.next = 0;
  --self->freeCount;
  return handle;
}

void LinkAfter(HandleList* self, std::int32_t handle, std::int32_t after) {
  HandleListItem& item = self->items[handle];
  if (after == 0) {
    item.prev = 0;
    item.next = self->first;
    if (self->first) self->items[self->first].prev = handle;
    self->first = handle;
    if (!self->last) self->last = handle;
    return;
  }
  HandleListItem& anchor = self->items[after];
  item.prev = after;
  item.next = anchor.next;
  if (anchor.next) {
    self->items[anchor.next].prev = handle;
  } else {
    self->last = handle;
  }
  anchor.next = handle;
}

void Unlink(HandleList* self, std::int32_t handle) {
  HandleListItem& item = self->items[handle];
  if (item.prev) {
    self->items[item.prev].next = item.next;
  } else {
    self->first = item.next;
  }
  if (item.next) {
    self->items[item.next].prev = item.prev;
  } else {
    self->last = item.prev;
  }
  item.prev = item.next = 0;
}

}  // namespace

HandleList* HandleList_Init(HandleList* self) {
  std::memset(self, 0, sizeof(*self));
  self->growStep = kDefaultGrowStep;
  return self;
}

void HandleList_Free(HandleList* self) {
  if (!self->items) return;
  qvx::FreeBlock(self->items);
  const std::int32_t step = self->growStep;
  std::memset(self, 0, sizeof(*self));
  self->growStep = step;
}

std::int32_t HandleList_SetGrowStep(HandleList* self, std::int32_t step) {
  self->growStep = step < kMinimumGrowStep ? kMinimumGrowStep : step;
  return self->growStep;
}

qvx::Bool32 HandleList_Reserve(HandleList* self) {
  const std::int32_t step = self->growStep < kMinimumGrowStep ? kMinimumGrowStep : self->growStep;
  if (!self->items) {
    if (!qvx::AllocateBlock(static_cast<std::size_t>(step), self->items)) return 0;
    self->capacity = step;
    ChainFree(self->items, 1, step);
    self->freeHead = 1;
    self->freeTail = step - 1;
    self->freeCount = step;
    return 1;
  }
  if (self->freeHead) return 1;
  if (self->capacity > INT32_MAX - step) return 0;
  const std::int32_t oldCapacity = self->capacity;
  const std::int32_t newCapacity = oldCapacity + step;
  if (!qvx::ReallocateBlock(static_cast<std::size_t>(newCapacity), self->items)) return 0;
  std::memset(self->items + oldCapacity, 0, sizeof(HandleListItem) * step);
  ChainFree(self->items, oldCapacity, newCapacity);
  self->freeHead = oldCapacity;
  self->freeTail = newCapacity - 1;
  self->freeCount += step;
  self->capacity = newCapacity;
  return 1;
}

std::int32_t HandleList_PushFront(HandleList* self, qvx::Word data) {
  const std::int32_t handle = TakeFreeItem(self, data);
  if (handle) LinkAfter(self, handle, 0);
  return handle;
}

std::int32_t HandleList_Append(HandleList* self, qvx::Word data) {
  const std::int32_t handle = TakeFreeItem(self, data);
  if (handle) LinkAfter(self, handle, self->last);
  return handle;
}

std::int32_t HandleList_InsertAfter(HandleList* self, std::int32_t handle, qvx::Word data) {
  if (handle == 0) return HandleList_PushFront(self, data);
  if (handle >= self->capacity) return HandleList_Append(self, data);
  if (handle < 0) return 0;
  // Linking behind a free item would splice the list into the free chain.
  const bool empty = self->first == 0;
  if (!empty && !self->items[handle].used) return 0;
  const std::int32_t inserted = TakeFreeItem(self, data);
  if (inserted) LinkAfter(self, inserted, empty ? 0 : handle);
  return inserted;
}

std::int32_t HandleList_InsertBefore(HandleList* self, std::int32_t handle, qvx::Word data) {
  if (!IsValid(self, handle)) return 0;
  const std::int32_t prev = self->items[handle].prev;
  return prev ? HandleList_InsertAfter(self, prev, data) : HandleList_PushFront(self, data);
}

void HandleList_Remove(HandleList* self, std::int32_t handle) {
  if (!IsValid(self, handle)) return;
  HandleListItem& item = self->items[handle];
  item.data = 0;
  if (!item.used) return;
  Unlink(self, handle);
  item.used = 0;
  item.prev = self->freeTail;
  if (self->freeTail) {
    self->items[self->freeTail].next = handle;
  } else {
    self->freeHead = handle;
  }
  self->freeTail = handle;
  ++self->freeCount;
}

qvx::Word HandleList_Get(const HandleList* self, std::int32_t handle) {
  return IsValid(self, handle) ? self->items[handle].data : 0;
}

void HandleList_Set(HandleList* self, std::int32_t handle, qvx::Word data) {
  if (IsValid(self, handle)) self->items[handle].data = data;
}

qvx::Word HandleList_Next(const HandleList* self, std::int32_t* cursor) {
  if (!IsValid(self, *cursor)) return 0;
  const HandleListItem& item = self->items[*cursor];
  *cursor = item.next;
  return item.data;
}

qvx::Word HandleList_Previous(const HandleList* self, std::int32_t* cursor) {
  if (!IsValid(self, *cursor)) return 0;
  const HandleListItem& item = self->items[*cursor];
  *cursor = item.prev;
  return item.data;
}

std::int32_t HandleList_Find(const HandleList* self, qvx::Word data) {
  for (std::int32_t handle = self->first; IsValid(self, handle); handle = self->items[handle].next) {
    if (self->items[handle].data == data) return handle;
  }
  return 0;
}

void HandleList_Move(HandleList* self, std::int32_t handle, std::int32_t after) {
  if (handle == after || !IsValid(self, handle)) return;
  // Free items live in the free chain; moving one, or behind one, would
  // splice the two chains together.
  if (!IsInUse(self, handle)) return;
  if (after == 0) {
    if (self->first == handle) return;
    Unlink(self, handle);
    LinkAfter(self, handle, 0);
    return;
  }
  if (after < 0 || after >= self->capacity || !IsInUse(self, after)) return;
  if (self->items[handle].prev == after) return;
  Unlink(self, handle);
  LinkAfter(self, handle, after);
}

std::int32_t HandleList_GetFreeCount(const HandleList* self) { return self->freeCount; }

void HandleList_SetFreeCount(HandleList* self, std::int32_t value) { self->freeCount = value; }
