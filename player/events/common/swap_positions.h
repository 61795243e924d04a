// Swap position: the objects the action applies to are gathered in the
// group's swap slice, and once the group's actions are done two of them,
// drawn at random, exchange places.
#pragma once

#include <cstddef>

#include "qvx/run_header.h"

namespace qvx::player {

// Action 25: notes the object of this pass (while the slice has room) and
// has the swap made after the group's actions.
void ActionSwapPosition(RunHeader& header, std::byte* record);

// The after-actions step: two different objects of the slice, drawn with
// the run header's seed, exchange positions; one object stays where it is.
// The slice is empty afterwards.
void SwapGatheredPositions(RunHeader& header);

}  // namespace qvx::player
