// The ink sets of every format, each plain set followed directly by its MMX
// set, and where a blit finds them.
#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/ink16_codes.h"
#include "pixel/ink24_codes.h"
#include "pixel/ink32_codes.h"
#include "pixel/ink8_codes.h"

namespace qvx::pixel {

namespace {

// A set laid out from the code tables of its layouts, in layout order.
template <class... Codes>
constexpr InkRoutineArrays<sizeof...(Codes)> SetOf() {
  return MakeInkRoutineArrays<sizeof...(Codes)>({Codes::kCodes...});
}

constexpr InkRoutineSet kSets8[2] = {SetOf<p8::PlainInks>(), SetOf<p8::MmxInks>()};
constexpr InkRoutineSet kSets24[2] = {SetOf<p24::PlainInks>(), SetOf<p24::MmxInks>()};
constexpr InkRoutineSet kSets32[2] = {SetOf<p32::PlainInks>(), SetOf<p32::MmxInks>()};

// One block of eight arrays (set-up, pixel, row and fill, each for 15 and
// then 16 bits) serves both depths: 97 entries. Code 12 of an array is entry
// 0 of the next one, so the 15-bit routines of code 12 sit in the 16-bit
// arrays' first entries and the 16-bit fill of code 12 is the pointer after
// the last array.
constexpr InkRoutineArrays<2> kSets1516[2] = {
    SetOf<p16::PlainInks<Layout555>, p16::PlainInks<Layout565>>(),
    SetOf<p16::MmxInks<Layout555>, p16::MmxInks<Layout565>>(),
};

}  // namespace

const InkRoutineSet* InkRoutineSetOf(std::int32_t formatIndex, bool mmx) {
  const std::int32_t block = mmx ? 1 : 0;
  switch (formatIndex) {
    case kFormat8:
      return kSets8 + block;
    case kFormat24:
      return kSets24 + block;
    case kFormat32:
      return kSets32 + block;
    default:
      return nullptr;
  }
}

const InkRoutineArrays<2>* InkRoutineSet1516Of(bool mmx) { return kSets1516 + (mmx ? 1 : 0); }

InkCodeRoutines InkRoutinesFor(std::int32_t formatIndex, bool mmx, std::int32_t code, std::int32_t sourceDepth) {
  if (formatIndex == kFormat15 || formatIndex == kFormat16) {
    return InkRoutineSet1516Of(mmx)->Routines(code, sourceDepth == 16 ? 1 : 0);
  }
  const InkRoutineSet* set = InkRoutineSetOf(formatIndex, mmx);
  return set != nullptr ? set->Routines(code) : InkCodeRoutines{};
}

}  // namespace qvx::pixel
