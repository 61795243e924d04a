#include "framework/object_lookup.h"

#include "qvx/run_header.h"

namespace qvx::extension {

namespace {

// Visits the occupied slots in order until the run header's live count has
// been seen or `visit` answers true; returns the object it stopped at.
template <typename Visit>
ObjectHeader* WalkLiveObjects(const ObjectHeader* runData, Visit visit) {
  const RunHeader& frame = *runData->runHeader;
  std::int32_t seen = 0;
  for (const ObjectSlot* slot = frame.objects; seen < frame.liveObjects; ++slot) {
    if (slot->object == nullptr) continue;
    ++seen;
    if (visit(*slot->object)) return slot->object;
  }
  return nullptr;
}

}  // namespace

ObjectHeader* FindObjectByFixedValue(std::int32_t fixedValue, const ObjectHeader* runData) {
  return WalkLiveObjects(runData, [fixedValue](const ObjectHeader& object) {
    return FixedValueOf(object) == fixedValue;
  });
}

bool IsObjectInFrame(const ObjectHeader* object, const ObjectHeader* runData) {
  return WalkLiveObjects(runData, [object](const ObjectHeader& candidate) { return &candidate == object; }) !=
         nullptr;
}

}  // namespace qvx::extension
