// Calls that must draw into the window's background at display time,
// between the erase of the sprites and the save of the backgrounds under
// them (pastes into the background): queued in the run header, run or
// discarded as a whole.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

struct DeferredCall;
using DeferredRoutine = void (*)(DeferredCall* call);

// Six values given by the caller, the last an effect object.
inline constexpr int kDeferredValues = 6;
struct DeferredCall {
  DeferredCall* next;
  DeferredRoutine routine;
  qvx::Word values[kDeferredValues];
};
QVX_ASSERT_SIZE_I686(DeferredCall, 32);

namespace qvx::player {

// Nothing is queued when memory runs out.
void AddDeferredCall(RunHeader& header, DeferredRoutine routine, const Word (&values)[kDeferredValues]);
// Detaches the list, then calls and frees each in the order of addition;
// calls queued meanwhile wait for the next run.
void RunDeferredCalls(RunHeader& header);
// Frees every call without making it.
void DiscardDeferredCalls(RunHeader& header);

}  // namespace qvx::player
