// The 8-bit ink sets.
#pragma once

#include "pixel/ink.h"

namespace qvx::pixel::p8 {

// The plain set, followed directly by the MMX set.
const InkRoutineSet* InkRoutineSets();

}  // namespace qvx::pixel::p8
