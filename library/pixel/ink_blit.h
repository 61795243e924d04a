// The start shared by the ink blits of one depth: the ink code is checked,
// the set chosen by the destination's MMX bit, the context filled and the
// code's set-up routine called once.
#pragma once

#include "pixel/ink.h"
#include "pixel/routine_table.h"

namespace qvx::pixel {

struct InkBlitStart {
  InkContext context;
  const InkRoutineSet* set;
  bool mmx;
};

// False, with nothing set up, for a code without routines (0, 7, 13 and
// above) or a format without a set: such a blit draws nothing.
inline bool StartInkBlit(InkBlitStart& start, std::int32_t formatIndex, const SurfaceDescriptor* d,
                         const SurfaceDescriptor* s, std::int32_t ink, qvx::Word parameter) {
  if (!InkCodeHasRoutines(ink)) return false;
  start.mmx = UsesMmx(d);
  start.set = InkRoutineSetOf(formatIndex, start.mmx);
  if (start.set == nullptr) return false;
  start.context = InkContext{};
  start.context.destinationPalette = d->palette;
  start.context.parameter = parameter;
  start.context.sourceTransparentColor = s->transparentColor;
  start.context.sourceTransparentValue = s->transparentValue;
  start.set->Setup(ink)(&start.context);
  return true;
}

}  // namespace qvx::pixel
