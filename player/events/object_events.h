// What objects ask of the event engine: the table of their definition's
// event lists, and raising one of their conditions. The engine's
// preparation and evaluation are not built, so a frame has no event lists:
// objects get no table and raising a condition evaluates nothing (a frame
// without events needs nothing), though the event code is kept as the
// engine's conditions will read it.
#pragma once

#include <cstdint>

#include "events/object_info.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Entry n: the offset of the event list of condition -n, 0 none; null
// while the frame has no trigger tables.
const std::int32_t* EventListTableOf(RunHeader& header, const ObjectInfo& info);

// Sets the current event code to (condition << 16) | the object's kind
// and evaluates the object's event list of that (negative) condition.
void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition);

}  // namespace qvx::player
