// The overlap of the instances of a condition's object with those of the
// object of its parameter (-4, and the loop form of -14), through the
// collision lists of the moved-object checks.
#pragma once

#include <cstddef>

#include "qvx/run_header.h"

namespace qvx::player {

// Not negated: keeps the instances of both lists that overlap an instance
// of the other; negated: keeps those of the condition's list that overlap
// none, and removes from the parameter's list those that overlap one.
bool TestObjectOverlap(RunHeader& header, std::byte* record);

}  // namespace qvx::player
