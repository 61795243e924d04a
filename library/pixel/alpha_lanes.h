// Transparent blits through the source's alpha plane, on lanes: 32, 24 and
// 15/16-bit pixels. Alpha 0 leaves the destination, 255 copies the source
// pixel, other alphas blend by the depth's formula (alpha32.h, AlphaMix on
// bytes 0-2 in 24 bits, AlphaMixWord16). Runs of pixels whose alphas are
// all 0 or all 255 are passed over or copied after one test; the row loop
// is inside the kernel, so narrow sprites pay no call per row.
//
// Every template here takes the lane set first: the wider variant's
// translation unit compiles them for its own instruction set, and no
// instantiation may be shared with the baseline's.
#pragma once

#include <cstdint>
#include <cstring>

#include "pixel/alpha32.h"
#include "pixel/blend16.h"
#include "pixel/channel_math.h"
#include "pixel/lane_fields.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_words.h"
#include "pixel/vector_kernels.h"

namespace qvx::pixel {

enum class AlphaRun { kClear, kOpaque, kMixed };

// Whether kCount alpha bytes are all 0, all 255, or mixed.
template <class Lanes, std::int32_t kCount>
inline AlphaRun AlphaRunOf(const std::uint8_t* alpha) {
  static_assert(kCount % 4 == 0);
  std::uint32_t any = 0, all = 0xFFFFFFFF;
  for (std::int32_t i = 0; i < kCount; i += 4) {
    std::uint32_t word;
    std::memcpy(&word, alpha + i, sizeof word);
    any |= word;
    all &= word;
  }
  return any == 0 ? AlphaRun::kClear : all == 0xFFFFFFFF ? AlphaRun::kOpaque : AlphaRun::kMixed;
}

// The two 32-bit blends per 16-bit channel lane of pixels unpacked to
// words. The plain one is AlphaWeigh, (s x a + d x (256 - a)) >> 8; its
// fourth byte is cleared afterwards. The MMX one, d + (((s - d) x k) >>
// 7) with k = a >> 1 on the colour lanes and 0 on the fourth, keeps the
// destination's fourth byte; |s - d| x k stays within 16 signed bits and
// the arithmetic shift floors.
template <class Lanes, bool kMmx>
inline typename Lanes::V BlendHalf32(typename Lanes::V s, typename Lanes::V d, typename Lanes::V a) {
  using L = Lanes;
  if constexpr (kMmx) {
    const auto k = L::And(L::template ShiftRight16<1>(a), L::Set64(0x0000FFFFFFFFFFFFull));
    return L::Add16(d, L::template ShiftRightSigned16<7>(L::Mul16(L::Sub16(s, d), k)));
  } else {
    return AlphaWeigh<L>{a, L::Sub16(L::Set16(256), a)}.Of(s, d);
  }
}

// Pixels whose alphas are in the 32-bit lanes of a32.
template <class Lanes, bool kMmx>
inline typename Lanes::V AlphaBlend32(typename Lanes::V s, typename Lanes::V d, typename Lanes::V a32) {
  using L = Lanes;
  const auto zero = L::Zero();
  // Each pixel's alpha in the four word lanes of its channels.
  const auto pairs = L::Or(a32, L::template ShiftLeft32<16>(a32));
  const auto low = BlendHalf32<L, kMmx>(L::UnpackLow8(s, zero), L::UnpackLow8(d, zero), L::UnpackLow32(pairs, pairs));
  const auto high =
      BlendHalf32<L, kMmx>(L::UnpackHigh8(s, zero), L::UnpackHigh8(d, zero), L::UnpackHigh32(pairs, pairs));
  auto blended = L::PackUnsigned16(low, high);
  if constexpr (!kMmx) blended = L::And(blended, L::Set32(0x00FFFFFF));
  const auto opaque = L::Equal32(a32, L::Set32(255));
  const auto clear = L::Equal32(a32, zero);
  return L::Select(clear, d, L::Select(opaque, s, blended));
}

// The whole-vector blends and the word formulas of one depth, for AlphaRows:
// Blend(source, destination, alpha bytes) blends kPixels pixels of
// alphas that are not all 0 or all 255; Mix(s, d, a) one pixel of alpha
// 1..254.
template <class Lanes, bool kMmx>
struct AlphaPixels32 {
  using F = Pixels32;
  static typename Lanes::V Blend(typename Lanes::V s, typename Lanes::V d, const std::uint8_t* alpha) {
    return AlphaBlend32<Lanes, kMmx>(s, d, Lanes::Widen8To32(alpha));
  }
  static std::uint32_t Mix(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    return kMmx ? p32::AlphaBlendMmx(s, d, a) : p32::AlphaBlendPlain(s, d, a);
  }
};

// 15/16-bit words: the fields of both words mixed by their pixel's alpha,
// (s x a + d x (256 - a)) >> 8 per field, which is AlphaMixWord16 (blend16.h
// says why mixing fields equals mixing expansions).
template <class Lanes, class Layout>
struct AlphaPixels16 {
  using F = Pixels16;
  static typename Lanes::V Blend(typename Lanes::V s, typename Lanes::V d, const std::uint8_t* alpha) {
    using L = Lanes;
    const auto a = L::Widen8To16(alpha);
    const auto mixed = PerField16<L, Layout>(s, d, AlphaWeigh<L>{a, L::Sub16(L::Set16(256), a)});
    const auto keep = L::Equal16(a, L::Zero());
    const auto copy = L::Equal16(a, L::Set16(255));
    return L::Select(keep, d, L::Select(copy, s, mixed));
  }
  static std::uint32_t Mix(std::uint32_t s, std::uint32_t d, std::uint32_t a) { return AlphaMixWord16<Layout>(s, d, a); }
};

// The rows of a depth whose pixels fill the lanes (Pixels: one of the above).
template <class Lanes, class Pixels>
void AlphaRows(const PixelRect& r) {
  using L = Lanes;
  using F = typename Pixels::F;
  constexpr std::int32_t kPixels = L::kBytes / F::kBytes;
  const std::uint8_t* s = r.source;
  std::uint8_t* d = r.destination;
  const std::uint8_t* alpha = r.alpha;
  for (std::int32_t y = 0; y < r.h; ++y, s += r.sourceStep, d += r.destinationStep, alpha += r.alphaStep) {
    std::int32_t i = 0;
    for (; i + kPixels <= r.w; i += kPixels) {
      const AlphaRun run = AlphaRunOf<L, kPixels>(alpha + i);
      if (run == AlphaRun::kClear) continue;
      const auto source = L::Load(s + F::kBytes * i);
      L::Store(d + F::kBytes * i,
               run == AlphaRun::kOpaque ? source : Pixels::Blend(source, L::Load(d + F::kBytes * i), alpha + i));
    }
    for (; i < r.w; ++i) {
      const std::uint32_t a = alpha[i];
      if (a == 0) continue;
      const std::uint32_t sv = F::Load(s + F::kBytes * i);
      F::Store(d + F::kBytes * i, a == 255 ? sv : Pixels::Mix(sv, F::Load(d + F::kBytes * i), a));
    }
  }
}

// 24-bit pixels as a stream of bytes, sixteen pixels (48 bytes) at a time:
// each byte mixed by its pixel's alpha, (s x a + d x (256 - a)) >> 8, is
// AlphaMix channel by channel; alpha 0 gives the destination's byte itself.
// The lane set spreads sixteen alphas over the three vectors' bytes
// (Lanes::SpreadAlphas24); it has 16-byte lanes.
template <class Lanes>
void AlphaRows24(const PixelRect& r) {
  using L = Lanes;
  static_assert(L::kBytes == 16);
  const std::uint8_t* s = r.source;
  std::uint8_t* d = r.destination;
  const std::uint8_t* alpha = r.alpha;
  for (std::int32_t y = 0; y < r.h; ++y, s += r.sourceStep, d += r.destinationStep, alpha += r.alphaStep) {
    std::int32_t i = 0;
    for (; i + 16 <= r.w; i += 16) {
      const AlphaRun run = AlphaRunOf<L, 16>(alpha + i);
      if (run == AlphaRun::kClear) continue;
      const std::uint8_t* from = s + 3 * i;
      std::uint8_t* to = d + 3 * i;
      if (run == AlphaRun::kOpaque) {
        for (int k = 0; k < 3; ++k) L::Store(to + 16 * k, L::Load(from + 16 * k));
        continue;
      }
      typename L::V spread[3];
      L::SpreadAlphas24(alpha + i, spread);
      const auto zero = L::Zero();
      const auto whole = L::Set16(256);
      for (int k = 0; k < 3; ++k) {
        const auto source = L::Load(from + 16 * k);
        const auto destination = L::Load(to + 16 * k);
        const auto aLow = L::UnpackLow8(spread[k], zero);
        const auto aHigh = L::UnpackHigh8(spread[k], zero);
        const auto low = AlphaWeigh<L>{aLow, L::Sub16(whole, aLow)}.Of(L::UnpackLow8(source, zero),
                                                                      L::UnpackLow8(destination, zero));
        const auto high = AlphaWeigh<L>{aHigh, L::Sub16(whole, aHigh)}.Of(L::UnpackHigh8(source, zero),
                                                                         L::UnpackHigh8(destination, zero));
        const auto copy = L::Equal8(spread[k], L::Set8(255));
        L::Store(to + 16 * k, L::Select(copy, source, L::PackUnsigned16(low, high)));
      }
    }
    for (; i < r.w; ++i) {
      const std::uint32_t a = alpha[i];
      if (a == 0) continue;
      const std::uint32_t sv = Pixels24::Load(s + 3 * i);
      Pixels24::Store(d + 3 * i, a == 255 ? sv : AlphaMix(sv, Pixels24::Load(d + 3 * i), a));
    }
  }
}

}  // namespace qvx::pixel
