// Where a blit finds the ink sets of each format.
#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/ink16.h"
#include "pixel/ink24.h"
#include "pixel/ink32.h"
#include "pixel/ink8.h"

namespace qvx::pixel {

const InkRoutineSet* InkRoutineSetOf(std::int32_t formatIndex, bool mmx) {
  const std::int32_t block = mmx ? 1 : 0;
  switch (formatIndex) {
    case kFormat8:
      return p8::InkRoutineSets() + block;
    case kFormat24:
      return p24::InkRoutineSets() + block;
    case kFormat32:
      return p32::InkRoutineSets() + block;
    default:
      return nullptr;
  }
}

const InkRoutineArrays<2>* InkRoutineSet1516Of(bool mmx) { return p16::InkRoutineSets() + (mmx ? 1 : 0); }

InkCodeRoutines InkRoutinesFor(std::int32_t formatIndex, bool mmx, std::int32_t code, std::int32_t sourceDepth) {
  if (formatIndex == kFormat15 || formatIndex == kFormat16) {
    return InkRoutineSet1516Of(mmx)->Routines(code, sourceDepth == 16 ? 1 : 0);
  }
  const InkRoutineSet* set = InkRoutineSetOf(formatIndex, mmx);
  return set != nullptr ? set->Routines(code) : InkCodeRoutines{};
}

}  // namespace qvx::pixel
