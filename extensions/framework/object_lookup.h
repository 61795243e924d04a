// The walks of the frame's object table: the live object with a given Fixed
// Value, whether an address is still one of the frame's live objects, and
// every live object in table order. None tests what kind of object it finds.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::extension {

// Visits the occupied slots of the frame of `runData` in table order until
// the run header's live count has been seen or `visit` answers true; returns
// the object it stopped at, or null.
template <typename Visit>
ObjectHeader* VisitLiveObjects(const ObjectHeader* runData, Visit visit) {
  const RunHeader& frame = *runData->runHeader;
  std::int32_t seen = 0;
  for (const ObjectSlot* slot = frame.objects; seen < frame.liveObjects; ++slot) {
    if (slot->object == nullptr) continue;
    ++seen;
    if (visit(*slot->object)) return slot->object;
  }
  return nullptr;
}

// Null for a value that names no live object, 0 included.
ObjectHeader* FindObjectByFixedValue(std::int32_t fixedValue, const ObjectHeader* runData);
// Compares addresses only: an object created later at a freed address counts.
bool IsObjectInFrame(const ObjectHeader* object, const ObjectHeader* runData);

}  // namespace qvx::extension
