// The frame's object-info array as a frame's run starts: one entry for each
// definition of kind 2 and above that the frame uses (marked so by
// MarkFrameDefinitions), in the definition list's order, then the entry
// that ends the array.
#pragma once

#include "qvx/run_header.h"

namespace qvx::player {

void SetUpObjectInfos(RunHeader& header);

}  // namespace qvx::player
