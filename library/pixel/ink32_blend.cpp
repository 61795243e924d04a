// The 32-bit blend (code 1): the plain row four pixels at a time, and the
// MMX variant, whose colour is the plain blend's for every k from 0 to 128
// and whose fourth byte is the source's.
#include "pixel/blend32.h"
#include "pixel/ink32.h"
#include "pixel/ink32_ops.h"

namespace qvx::pixel::p32::ink {

void BlendRowPlain(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  BlendRow<false>(s, d, n, c->sourceWeight, c->destinationWeight);
}

void SetupBlendMmx(InkContext* c) {
  SetupBlend(c);
  // k in each colour byte, 0 in the fourth: the fourth byte is not blended.
  c->scratch[0] = (c->destinationWeight & 0xFF) * 0x010101;
}

void BlendRowMmx(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  BlendRow<true>(s, d, n, c->sourceWeight, c->destinationWeight);
}

void BlendFillMmx(InkContext* c, std::uint8_t* d, std::int32_t n) { FillOf<BlendPixelMmx, false>(c, d, n); }

}  // namespace qvx::pixel::p32::ink
