// The runtime's services as an object reaches them: through its run header.
#pragma once

#include "qvx/object_header.h"
#include "qvx/run_header.h"

namespace qvx::extension {

inline const RunServiceTable& ServicesOf(const ObjectHeader* runData) { return runData->runHeader->services; }

}  // namespace qvx::extension
