// Pausing the running frame: no game cycle runs, the objects and
// extensions are told, the cursor comes back; resuming shifts the run's
// time base by the paused span so that no catch-up follows. Pauses nest.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::player {

void PauseRunningFrame(RunHeader& header);
// Nothing when the frame is not paused.
void ResumeRunningFrame(RunHeader& header);

// Service slots 7 and 8, on the current run header. 0.
Word QVX_STDCALL PauseFrame(ObjectHeader* unused, Word unused1, Word unused2);
Word QVX_STDCALL ContinueFrame(ObjectHeader* unused, Word unused1, Word unused2);

}  // namespace qvx::player
