// The 15/16-bit ink set: the plain block and the MMX block that follows it,
// each of 97 entries. Code 12 of an array is entry 0 of the next one, so the
// 15-bit routines of code 12 sit in the 16-bit arrays' first entries and the
// 16-bit fill of code 12 is the pointer after the last array.
#include "pixel/ink16.h"
#include "pixel/ink16_codes.h"

namespace qvx::pixel::p16 {

namespace {

constexpr InkRoutineArrays<2> kInkRoutineSets[2] = {
    MakeInkRoutineArrays<2>({PlainInks<Layout555>::kCodes, PlainInks<Layout565>::kCodes}),
    MakeInkRoutineArrays<2>({MmxInks<Layout555>::kCodes, MmxInks<Layout565>::kCodes}),
};

}  // namespace

const InkRoutineArrays<2>* InkRoutineSets() { return kInkRoutineSets; }

}  // namespace qvx::pixel::p16
