/*
 * Answers both questions by handing VisitLiveObjects a test, which ends the walk at the first
 * match.
 */
#include "framework/object_lookup.h"

namespace qvx::extension {

ObjectHeader* FindObjectByFixedValue(std::int32_t fixedValue, const ObjectHeader* runData) {
  return VisitLiveObjects(runData, [fixedValue](const ObjectHeader& object) {
    return FixedValueOf(object) == fixedValue;
  });
}

bool IsObjectInFrame(const ObjectHeader* object, const ObjectHeader* runData) {
  // `object` is only compared, never read, so it may be an address already freed.
  return VisitLiveObjects(runData, [object](const ObjectHeader& candidate) { return &candidate == object; }) !=
         nullptr;
}

}  // namespace qvx::extension
