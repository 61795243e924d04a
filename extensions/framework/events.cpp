/*
 * Passes a condition number on to the generateEvent service reached through the object's run data.
 */
#include "framework/events.h"

#include "framework/services.h"

namespace qvx::extension {

void RaiseCondition(ObjectHeader* runData, std::int32_t condition) {
  ServicesOf(runData).generateEvent(runData, condition, 0);
}

}  // namespace qvx::extension
