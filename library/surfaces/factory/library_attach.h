// The surface library's process-wide state as threads attach and detach:
// the list of attached threads (each counted), the processor feature word,
// the operating-system flag and the built-in prototypes, which live from
// the first attach to the detach of the last attached thread.
#pragma once

#include <cstdint>

#include "surfaces/factory/processor_features.h"

namespace qvx::lib {

using ProcessorReportReader = ProcessorReport (*)();
// How attach reads the processor (ReadProcessorReport unless replaced);
// returns the reader it replaces.
ProcessorReportReader SetProcessorReportReader(ProcessorReportReader reader);

// Set by an attach on the NT platform; never cleared.
bool RunsOnWindowsNT();

// Threads in the attach list, and the calling thread's attach count.
std::int32_t AttachedThreadCount();
std::int32_t CallingThreadAttachCount();

}  // namespace qvx::lib
