// The routines of object loops every object kind from 2 on answers: the
// run-object-loop actions (76, and 77 with a second object), the on-loop
// condition (-41) in both forms and the loop index (expression 34).
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

void ActionRunObjectLoop(RunHeader& header, std::byte* record);        // 76
void ActionRunPairedObjectLoop(RunHeader& header, std::byte* record);  // 77

// -41: the trigger form answers for the object whose loop step raised it;
// the loop form picks the object of the current step of a matching entry.
bool OnObjectLoop(RunHeader& header, std::byte* record, Word trigger);
bool IsInObjectLoop(RunHeader& header, std::byte* record);

void ExpressionLoopIndex(RunHeader& header);  // 34

}  // namespace qvx::player
