// The walk over the objects of a run header's table: slots in order, free
// ones skipped, ending once as many objects as the live count says were
// seen. Destroyed records that still wait to be freed hold their slot and
// count; walks over live objects skip them (IsAlive).
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

inline bool IsAlive(const ObjectHeader& object) { return object.creationNumber != 0; }

// `visit` may free the object it is given, not others. The walk stops at
// the first object for which `visit` answers true; true when it did.
template <typename Visit>
bool ForEachObjectUntil(RunHeader& header, Visit visit) {
  std::int32_t left = header.liveObjects;
  for (std::int32_t slot = 0; left > 0 && slot < header.objectCapacity; ++slot) {
    if (ObjectHeader* object = header.objects[slot].object) {
      --left;
      if (visit(*object)) return true;
    }
  }
  return false;
}

template <typename Visit>
void ForEachObject(RunHeader& header, Visit visit) {
  ForEachObjectUntil(header, [&](ObjectHeader& object) {
    visit(object);
    return false;
  });
}

template <typename Visit>
void ForEachLiveObject(RunHeader& header, Visit visit) {
  ForEachObject(header, [&](ObjectHeader& object) {
    if (IsAlive(object)) visit(object);
  });
}

// The object in a slot of the table, or null for a free slot or a number
// outside the table.
inline ObjectHeader* ObjectInSlot(const RunHeader& header, std::int32_t number) {
  return number >= 0 && number < header.objectCapacity ? header.objects[number].object : nullptr;
}

}  // namespace qvx::player
