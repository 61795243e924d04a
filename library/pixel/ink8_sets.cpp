// The 8-bit ink sets: the plain set and the MMX set that follows it.
#include "pixel/ink8.h"
#include "pixel/ink8_codes.h"

namespace qvx::pixel::p8 {

namespace {

constexpr InkRoutineSet kInkRoutineSets[2] = {MakeInkRoutineSet(PlainInks::kCodes),
                                              MakeInkRoutineSet(MmxInks::kCodes)};

}  // namespace

const InkRoutineSet* InkRoutineSets() { return kInkRoutineSets; }

}  // namespace qvx::pixel::p8
