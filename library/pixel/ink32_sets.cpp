// The 32-bit ink sets: the plain set and the MMX set that follows it.
#include "pixel/ink32.h"
#include "pixel/ink32_codes.h"

namespace qvx::pixel::p32 {

namespace {

constexpr InkRoutineSet kInkRoutineSets[2] = {MakeInkRoutineSet(PlainInks::kCodes),
                                              MakeInkRoutineSet(MmxInks::kCodes)};

}  // namespace

const InkRoutineSet* InkRoutineSets() { return kInkRoutineSets; }

}  // namespace qvx::pixel::p32
