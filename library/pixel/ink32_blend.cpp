// The rows of the 32-bit blend (code 1), plain and MMX.
#include "pixel/blend32.h"
#include "pixel/ink32.h"

namespace qvx::pixel::p32::ink {

void BlendRowPlain(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  BlendRow<false>(s, d, n, c->sourceWeight, c->destinationWeight);
}

void BlendRowMmx(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  BlendRow<true>(s, d, n, c->sourceWeight, c->destinationWeight);
}

}  // namespace qvx::pixel::p32::ink
