// Growable containers whose headers live in the caller's memory, in the
// library and in the runtime program alike: the layouts are shared.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

// Items 0 .. count-1 in one block; the capacity is count rounded up to 16.
struct PointerArray {
  // No capacity is stored, because it follows from this number: 1 to 16 items go with a block of
  // 16 slots, 17 with one of 32. Writing the field by hand would change the implied capacity while
  // the block stayed as it was.
  std::int32_t count;
  qvx::Word* items;
};
// On 32-bit targets a 4-byte count and a 4-byte address make 8 bytes without a gap. An 8-byte
// address would be aligned to offset 8 instead, so the figures hold for that layout only.
QVX_ASSERT_SIZE_I686(PointerArray, 8);
QVX_ASSERT_OFFSET_I686(PointerArray, items, 4);

// A list whose items are named by 1-based handles that survive growth.
struct HandleListItem {
  // The links are 32-bit integers, not addresses, so moving the whole block to another place
  // leaves them meaningful.
  std::int32_t prev;
  std::int32_t next;
  qvx::Word data;
  std::int32_t used;
};
QVX_ASSERT_SIZE_I686(HandleListItem, 16);
QVX_ASSERT_OFFSET_I686(HandleListItem, data, 8);
QVX_ASSERT_OFFSET_I686(HandleListItem, used, 12);

struct HandleList {
  // Two chains are described here, their ends interleaved: free, used, free, used. All four fields
  // have the same type and the asserts below don't pin them, so swapping two would still compile
  // but break the shared layout.
  std::int32_t freeHead;
  std::int32_t first;
  std::int32_t freeTail;
  std::int32_t last;
  std::int32_t capacity;
  std::int32_t freeCount;
  std::int32_t growStep;
  HandleListItem* items;
};
// Seven 4-byte integers put the items address at 28, and its own 4 bytes bring the header to 32.
QVX_ASSERT_SIZE_I686(HandleList, 32);
QVX_ASSERT_OFFSET_I686(HandleList, growStep, 24);
QVX_ASSERT_OFFSET_I686(HandleList, items, 28);

// The struct has no constructor, so a local header starts with indeterminate fields and has to
// pass through here before other operations read it.
QVXS2_API QVX_THISCALL PointerArray* PointerArray_Init(PointerArray* self);
QVXS2_API QVX_THISCALL qvx::Bool32 PointerArray_Resize(PointerArray* self, std::int32_t count);
QVXS2_API QVX_THISCALL std::int32_t PointerArray_Append(PointerArray* self, qvx::Word value);
// The word comes back without a separate status, so no result value can be told from a stored item
// of the same value.
QVXS2_API QVX_THISCALL qvx::Word PointerArray_Get(const PointerArray* self, std::int32_t index);
QVXS2_API QVX_THISCALL qvx::Word PointerArray_UncheckedGet(const PointerArray* self, std::int32_t index);
QVXS2_API QVX_THISCALL qvx::Word PointerArray_Replace(PointerArray* self, std::int32_t index, qvx::Word value);
QVXS2_API QVX_THISCALL qvx::Bool32 PointerArray_Store(PointerArray* self, std::int32_t index, qvx::Word value);
QVXS2_API QVX_THISCALL void PointerArray_ClearSlot(PointerArray* self, std::int32_t index);
QVXS2_API QVX_THISCALL qvx::Bool32 PointerArray_Insert(PointerArray* self, std::int32_t index, qvx::Word value,
                                                       std::int32_t n);
QVXS2_API QVX_THISCALL void PointerArray_Erase(PointerArray* self, std::int32_t index, std::int32_t n);
QVXS2_API QVX_THISCALL void PointerArray_Free(PointerArray* self);
QVXS2_API QVX_THISCALL std::int32_t PointerArray_GetCount(const PointerArray* self);
// The first index whose item equals the value, -1 when none.
QVXS2_API QVX_THISCALL std::int32_t PointerArray_IndexOf(const PointerArray* self, qvx::Word value);

// Copying a header by assignment duplicates only the items address, leaving two headers that name
// one block.
QVXS2_API QVX_THISCALL HandleList* HandleList_Init(HandleList* self);
QVXS2_API QVX_THISCALL void HandleList_Free(HandleList* self);
QVXS2_API QVX_THISCALL std::int32_t HandleList_SetGrowStep(HandleList* self, std::int32_t step);
QVXS2_API QVX_THISCALL qvx::Bool32 HandleList_Reserve(HandleList* self);
QVXS2_API QVX_THISCALL std::int32_t HandleList_PushFront(HandleList* self, qvx::Word data);
QVXS2_API QVX_THISCALL std::int32_t HandleList_Append(HandleList* self, qvx::Word data);
QVXS2_API QVX_THISCALL std::int32_t HandleList_InsertAfter(HandleList* self, std::int32_t handle, qvx::Word data);
QVXS2_API QVX_THISCALL std::int32_t HandleList_InsertBefore(HandleList* self, std::int32_t handle, qvx::Word data);
QVXS2_API QVX_THISCALL void HandleList_Remove(HandleList* self, std::int32_t handle);
QVXS2_API QVX_THISCALL qvx::Word HandleList_Get(const HandleList* self, std::int32_t handle);
QVXS2_API QVX_THISCALL void HandleList_Set(HandleList* self, std::int32_t handle, qvx::Word data);
// The list is const and the position lives in the caller's cursor, so separate walks over one list
// need separate cursors.
QVXS2_API QVX_THISCALL qvx::Word HandleList_Next(const HandleList* self, std::int32_t* cursor);
QVXS2_API QVX_THISCALL qvx::Word HandleList_Previous(const HandleList* self, std::int32_t* cursor);
QVXS2_API QVX_THISCALL std::int32_t HandleList_Find(const HandleList* self, qvx::Word data);
QVXS2_API QVX_THISCALL void HandleList_Move(HandleList* self, std::int32_t handle, std::int32_t after);
QVXS2_API QVX_THISCALL std::int32_t HandleList_GetFreeCount(const HandleList* self);
QVXS2_API QVX_THISCALL void HandleList_SetFreeCount(HandleList* self, std::int32_t value);

// Descriptor block array: three values the caller keeps side by side
// (items, count, capacity); the capacity moves in steps of 16.
struct BlockArray {
  void** items;
  std::int32_t count;
  std::int32_t capacity;
};
QVX_ASSERT_SIZE_I686(BlockArray, 12);

// The three values are passed by address, one by one, so they need not sit in a BlockArray; for
// one named b the arguments are &b.items, &b.count and &b.capacity. The block address itself can
// be replaced, so reload any saved copy of it after the call.
QVXS2_API qvx::Bool32 GrowBlockArray(void*** items, std::int32_t* count, std::int32_t* capacity,
                                     std::int32_t needed);
QVXS2_API qvx::Bool32 ResizeBlockArray(void*** items, std::int32_t* count, std::int32_t* capacity,
                                       std::int32_t newCount);
QVXS2_API void RemoveBlockArrayItem(void*** items, std::int32_t* count, std::int32_t* capacity,
                                    std::int32_t index);
