// The routines that fill the entries of the routine tables whose condition
// always holds, never holds, or whose action does nothing.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// In both condition forms.
bool AlwaysTrue(RunHeader& header, std::byte* record, Word trigger);
bool AlwaysTrue(RunHeader& header, std::byte* record);
bool AlwaysFalse(RunHeader& header, std::byte* record, Word trigger);
bool AlwaysFalse(RunHeader& header, std::byte* record);
void DoNothing(RunHeader& header, std::byte* record);

}  // namespace qvx::player
