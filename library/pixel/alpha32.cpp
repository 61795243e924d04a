#include "pixel/alpha32.h"

#include "pixel/pixel_words.h"

namespace qvx::pixel::p32 {

namespace {

template <std::uint32_t (*Blend)(std::uint32_t, std::uint32_t, std::uint32_t)>
void AlphaRow(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t w) {
  for (std::int32_t i = 0; i < w; ++i) {
    const std::uint32_t a = alpha[i];
    if (a == 0) continue;
    const std::uint32_t sv = Load32(s + 4 * i);
    Store32(d + 4 * i, a == 255 ? sv : Blend(sv, Load32(d + 4 * i), a));
  }
}

}  // namespace

void AlphaRowPlain(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t w) {
  AlphaRow<AlphaBlendPlain>(s, d, alpha, w);
}

void AlphaRowMmx(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t w) {
  AlphaRow<AlphaBlendMmx>(s, d, alpha, w);
}

}  // namespace qvx::pixel::p32
