// The 15/16-bit ink set: one block of eight arrays (set-up, pixel, row and
// fill, each for 15 and then 16 bits) serves both depths.
#pragma once

#include "pixel/ink.h"

namespace qvx::pixel::p16 {

// The plain block, followed directly by the MMX block.
const InkRoutineArrays<2>* InkRoutineSets();

}  // namespace qvx::pixel::p16
