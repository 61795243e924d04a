// Raising one of the plug-in's own conditions for an object. The runtime
// evaluates at once, before returning, the events that begin with that
// condition of this object's kind, calling the condition in its trigger form
// (nothing happens while the frame is paused). Those events may call the
// object's routines again, so the plug-in keeps in its run data, before the
// call, whatever the condition must compare.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::extension {

void RaiseCondition(ObjectHeader* runData, std::int32_t condition);

}  // namespace qvx::extension
