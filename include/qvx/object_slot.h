// One entry of the run header's object table. An object's number is the
// index of its slot; the live objects are the first "number of live objects"
// slots that hold one, so walks skip free slots and stop once they have seen
// that many.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"

struct ObjectSlot {
  ObjectHeader* object;  // null when the slot is free
  ObjectRoutine frameRoutine;  // null when the object has none
};

QVX_ASSERT_SIZE_I686(ObjectSlot, 8);
QVX_ASSERT_OFFSET_I686(ObjectSlot, frameRoutine, 4);
