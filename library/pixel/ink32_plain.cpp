// The 32-bit ink sets: the plain set, and the MMX set that follows it and
// differs only in the four routines of code 1.
#include "pixel/blend32.h"
#include "pixel/formats.h"
#include "pixel/ink32.h"
#include "pixel/ink32_ops.h"

namespace qvx::pixel {

namespace {

using namespace p32::ink;

void BlendRowPlain(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  p32::BlendRow<false>(s, d, n, c->sourceWeight, c->destinationWeight);
}

// Indexed by code; 0 and 7 have no routines.
constexpr InkCodeRoutines kPlainCodes[kLastInkCode + 1] = {
    {},
    {SetupBlend, BlendPixel, BlendRowPlain, FillOf<BlendPixel, false>},
    {SetupNone, InvertPixel, RowOf<InvertWord>, FillOf<InvertWord, false>},
    {SetupNone, XorPixel, RowOf<XorPixel>, FillOf<XorPixel, true>},
    {SetupNone, AndPixel, RowOf<AndPixel>, FillOf<AndPixel, false>},
    {SetupNone, OrPixel, RowOf<OrPixel>, FillOf<OrPixel, true>},
    {SetupBlendWithColor, BlendOverColorPixel, RowOf<BlendOverColorPixel>, FillOf<BlendOverColorPixel, false>},
    {},
    {SetupNone, AndNotPixel, RowOf<AndNotPixel>, FillOf<AndNotPixel, true>},
    // A transparent value of 0 passes the run over, so the fourth byte stays.
    {SetupNone, AddPixel, RowOf<AddPixel>, FillOf<AddPixel, true>},
    {SetupNone, MonoPixel, RowOf<MonoPixel>, FillOf<MonoPixel, false>},
    {SetupNone, SubtractPixel, RowOf<SubtractPixel>, FillOf<SubtractPixel, true>},
    {SetupBlendWithColor, BlendKeepColorPixel, RowOf<BlendKeepColorPixel>, FillOf<BlendKeepColorPixel, false>},
};

constexpr auto MmxCodes() {
  struct Codes {
    InkCodeRoutines codes[kLastInkCode + 1];
  } mmx{};
  for (std::int32_t code = 0; code <= kLastInkCode; ++code) mmx.codes[code] = kPlainCodes[code];
  mmx.codes[1] = {SetupBlendMmx, BlendPixelMmx, BlendRowMmx, BlendFillMmx};
  return mmx;
}
constexpr auto kMmxCodes = MmxCodes();

constexpr InkRoutineSet kInkRoutineSets32[2] = {MakeInkRoutineSet(kPlainCodes),
                                                MakeInkRoutineSet(kMmxCodes.codes)};

}  // namespace

const InkRoutineSet* InkRoutineSetOf(std::int32_t formatIndex, bool mmx) {
  // The 8- and 24-bit sets join here when those depths are built.
  if (formatIndex == kFormat32) return &kInkRoutineSets32[mmx ? 1 : 0];
  return nullptr;
}

}  // namespace qvx::pixel
