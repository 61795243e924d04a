#include "pixel/palette_rows.h"

#include <cstring>

#include "palettes/shared_palette.h"
#include "pixel/palette_pair_memo.h"
#include "pixel/simd.h"

namespace qvx::pixel {

namespace {

// Red, green and blue of a COLORREF in the 16-bit fields at bits 32, 16
// and 0. Sums of weighted channels stay below 65536, so fields never carry
// into each other.
constexpr std::uint64_t ColourFields(COLORREF32 c) {
  return std::uint64_t{c & 0xFF} << 32 | std::uint64_t{(c >> 8) & 0xFF} << 16 | ((c >> 16) & 0xFF);
}

constexpr std::uint64_t kEachField = 0x0000000100010001ull;

// The cache key of channel values whose top five bits are bits kLow to
// kLow + 4 of the fields: the three 5-bit fields masked out, then moved
// next to each other by one multiply. Every other product of the multiply
// lands below bit 49 without touching another, or above bit 63.
template <int kLow>
constexpr std::uint32_t CacheKeyOfFields(std::uint64_t sums) {
  constexpr std::uint64_t kKeyBits = (std::uint64_t{0x1F} << kLow) * kEachField;
  constexpr std::uint64_t kGather = (std::uint64_t{1} << (49 - kLow)) + (std::uint64_t{1} << (38 - kLow)) +
                                    (std::uint64_t{1} << (27 - kLow));
  return static_cast<std::uint32_t>(((sums & kKeyBits) * kGather) >> 49);
}

static_assert(CacheKeyOfFields<10>(ColourFields(0x00FFFFFF) * 128) == ColorCacheKey(0x00FFFFFF));
static_assert(CacheKeyOfFields<10>(ColourFields(0x0012F8A7) * 128) == ColorCacheKey(0x0012F8A7));
static_assert(CacheKeyOfFields<11>(ColourFields(0x00A70812) * 256) == ColorCacheKey(0x00A70812));
static_assert(CacheKeyOfFields<10>(ColourFields(0x000000FF) * 64 + ColourFields(0x00FF0000) * 64) ==
              ColorCacheKey(Blend(0x000000FF, 0x00FF0000, 64, 64)));

bool HasZeroByte(std::uint64_t v) { return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0; }

// The two tables of an operation and how a pixel's key comes from them.
template <PaletteOp kOp>
struct FieldTables {
  explicit FieldTables(const PaletteRectJob& j) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      const COLORREF32 s = PaletteColor(j.sourceEntries, i);
      const COLORREF32 d = PaletteColor(j.destinationEntries, i);
      if constexpr (kOp == PaletteOp::kBlend) {
        source[i] = ColourFields(s) * j.sourceWeight;
        destination[i] = ColourFields(d) * j.destinationWeight;
      } else if constexpr (kOp == PaletteOp::kAdd) {
        source[i] = ColourFields(s) << 7;
        destination[i] = ColourFields(d) << 7;
      } else if constexpr (kOp == PaletteOp::kSubtract) {
        // 32768 in each field keeps d - s from borrowing: at or above it
        // where d >= s.
        source[i] = ColourFields(s) << 7;
        destination[i] = (ColourFields(d) << 7) + 0x8000 * kEachField;
      } else if constexpr (kOp == PaletteOp::kMono) {
        source[i] = ColourFields(Mono(s)) << 7;
      } else {
        source[i] = ColourFields(s);
        destination[i] = ColourFields(d);
      }
    }
  }

  std::uint32_t Key(std::uint32_t s, std::uint32_t d, std::uint32_t a) const {
    constexpr std::uint64_t kTop = 0x8000 * kEachField;
    if constexpr (kOp == PaletteOp::kBlend) {
      return CacheKeyOfFields<10>(source[s] + destination[d]);
    } else if constexpr (kOp == PaletteOp::kAdd) {
      // A sum of 256 or more (bit 15 of its field) saturates: bits 10-14,
      // the key's, all set (0x8000 - 0x400 = 0x7C00).
      const std::uint64_t sums = source[s] + destination[d];
      const std::uint64_t over = sums & kTop;
      return CacheKeyOfFields<10>(sums | (over - (over >> 5)));
    } else if constexpr (kOp == PaletteOp::kSubtract) {
      // A negative difference (bit 15 clear) is 0.
      const std::uint64_t biased = destination[d] - source[s];
      const std::uint64_t positive = biased & kTop;
      return CacheKeyOfFields<10>(biased & (positive - (positive >> 15)));
    } else if constexpr (kOp == PaletteOp::kMono) {
      return CacheKeyOfFields<10>(source[s]);
    } else {
      return CacheKeyOfFields<11>(source[s] * a + destination[d] * (256 - a));
    }
  }

  std::uint64_t source[256];
  std::uint64_t destination[kOp == PaletteOp::kMono ? 1 : 256];
};

template <PaletteOp kOp>
void PixelByPixel(const PaletteRectJob& j) {
  const PixelRect& r = j.rect;
  const std::uint8_t* s = r.source;
  std::uint8_t* d = r.destination;
  const std::uint8_t* alpha = r.alpha;
  for (std::int32_t y = 0; y < r.h; ++y, s += r.sourceStep, d += r.destinationStep) {
    for (std::int32_t i = 0; i < r.w; ++i) PalettePixel<kOp>(j, s, d, alpha, i);
    if (alpha != nullptr) alpha += r.alphaStep;
  }
}

// kKeyed: some source index may be left (j.key below 256).
template <PaletteOp kOp, bool kKeyed>
void ThroughTables(const PaletteRectJob& j) {
  const FieldTables<kOp> tables(j);
  const std::uint8_t* const cache = j.cache;
  const std::uint32_t key = j.key;
  const PixelRect& r = j.rect;
  const std::uint8_t* s = r.source;
  std::uint8_t* d = r.destination;
  const std::uint8_t* alpha = r.alpha;
  for (std::int32_t y = 0; y < r.h; ++y, s += r.sourceStep, d += r.destinationStep) {
    std::int32_t i = 0;
    for (; i + 8 <= r.w; i += 8) {
      std::uint64_t indices = 0;
      for (std::int32_t k = 0; k < 8; ++k) {
        const std::uint32_t si = s[i + k], di = d[i + k];
        const std::uint32_t a = kOp == PaletteOp::kAlpha ? alpha[i + k] : 0;
        std::uint32_t index = cache[tables.Key(si, di, a)];
        if constexpr (kOp == PaletteOp::kAlpha) index = a == 0 ? di : a == 255 ? si : index;
        if constexpr (kKeyed) index = si == key ? di : index;
        indices |= std::uint64_t{index} << (8 * k);
      }
      // An index 0 kept or copied sends the group this way too; that costs
      // time, never a different pixel.
      if (HasZeroByte(indices)) {
        for (std::int32_t k = 0; k < 8; ++k) PalettePixel<kOp>(j, s, d, alpha, i + k);
      } else {
        std::memcpy(d + i, &indices, sizeof indices);
      }
    }
    for (; i < r.w; ++i) PalettePixel<kOp>(j, s, d, alpha, i);
    if (alpha != nullptr) alpha += r.alphaStep;
  }
}

#if QVX_PIXEL_SSE2
// The known index of pair k of eight interleaved ones, in byte k.
template <int k>
std::uint64_t KnownAt(const std::uint8_t* known, __m128i pairs) {
  return std::uint64_t{known[_mm_extract_epi16(pairs, k)]} << (8 * k);
}

std::uint64_t Low64(__m128i v) {
  std::uint64_t low;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&low), v);
  return low;
}
#else
// Bytes of `v` equal to `key`'s low byte as 0xFF, others as 0.
std::uint64_t BytesEqualTo(std::uint64_t v, std::uint32_t key) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t x = v ^ (0x0101010101010101ull * (key & 0xFF));
  const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
  return (zero >> 7) * 0xFF;
}
#endif

// Eight pixels at i of which `indices` (source pixels equal to the key, as
// `kept` marks, already hold their destination index) misses some: their
// pairs are looked up in the cache, and the group goes to PalettePixel, in
// pixel order, if the cache does not know one of them yet (or an index 0 is
// kept).
template <PaletteOp kOp>
[[gnu::noinline]] void UnknownGroup(const PaletteRectJob& j, const FieldTables<kOp>& tables, KnownPairs pairs,
                                    const std::uint8_t* s, std::uint8_t* d, std::int32_t i, std::uint64_t indices,
                                    std::uint64_t kept) {
  for (std::int32_t k = 0; k < 8; ++k) {
    if ((indices >> (8 * k) & 0xFF) != 0 || (kept >> (8 * k) & 0xFF) != 0) continue;
    const std::uint32_t si = s[i + k], di = d[i + k];
    const std::uint32_t key = tables.Key(si, di, 0);
    const std::uint8_t index = j.cache[key];
    if (index == 0) continue;
    pairs.known[si | di << 8] = index;
    if (pairs.relied != nullptr) pairs.relied[key] = index;
    indices |= std::uint64_t{index} << (8 * k);
  }
  if (HasZeroByte(indices)) {
    for (std::int32_t k = 0; k < 8; ++k) PalettePixel<kOp>(j, s, d, nullptr, i + k);
  } else {
    std::memcpy(d + i, &indices, sizeof indices);
  }
}

// A pixel costs two loads: its pair, taken eight at a time by interleaving
// the source and destination bytes, and the pair's index. A cache byte that
// is not 0 never changes, so a known pair says what the cache would. Source
// pixels equal to the key keep their destination index whatever their
// pair's.
template <PaletteOp kOp, bool kKeyed>
void ThroughKnownPairs(const PaletteRectJob& j, KnownPairs pairs) {
  const FieldTables<kOp> tables(j);
  const std::uint8_t* const known = pairs.known;
#if QVX_PIXEL_SSE2
  const __m128i keyBytes = _mm_set1_epi8(static_cast<char>(j.key));
#endif
  const PixelRect& r = j.rect;
  const std::uint8_t* s = r.source;
  std::uint8_t* d = r.destination;
  for (std::int32_t y = 0; y < r.h; ++y, s += r.sourceStep, d += r.destinationStep) {
    std::int32_t i = 0;
    for (; i + 8 <= r.w; i += 8) {
      std::uint64_t indices = 0, kept = 0;
#if QVX_PIXEL_SSE2
      const __m128i sources = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i));
      const __m128i destinations = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + i));
      const __m128i both = _mm_unpacklo_epi8(sources, destinations);
      indices = KnownAt<0>(known, both) | KnownAt<1>(known, both) | KnownAt<2>(known, both) |
                KnownAt<3>(known, both) | KnownAt<4>(known, both) | KnownAt<5>(known, both) |
                KnownAt<6>(known, both) | KnownAt<7>(known, both);
      if constexpr (kKeyed) {
        kept = Low64(_mm_cmpeq_epi8(sources, keyBytes));
        indices = (indices & ~kept) | (Low64(destinations) & kept);
      }
#else
      for (std::int32_t k = 0; k < 8; ++k) indices |= std::uint64_t{known[s[i + k] | d[i + k] << 8]} << (8 * k);
      if constexpr (kKeyed) {
        std::uint64_t sourceBytes, destinationBytes;
        std::memcpy(&sourceBytes, s + i, sizeof sourceBytes);
        std::memcpy(&destinationBytes, d + i, sizeof destinationBytes);
        kept = BytesEqualTo(sourceBytes, j.key);
        indices = (indices & ~kept) | (destinationBytes & kept);
      }
#endif
      if (HasZeroByte(indices)) {
        UnknownGroup<kOp>(j, tables, pairs, s, d, i, indices, kept);
      } else {
        std::memcpy(d + i, &indices, sizeof indices);
      }
    }
    for (; i < r.w; ++i) PalettePixel<kOp>(j, s, d, nullptr, i);
  }
}

// Through the memo kept for the operation and its palettes, or when another
// thread holds the memos, one of the rectangle's own.
template <PaletteOp kOp, bool kKeyed>
void ThroughPairs(const PaletteRectJob& j) {
  const HeldPairMemo memo(kOp, j);
  if (memo.held()) return ThroughKnownPairs<kOp, kKeyed>(j, memo.pairs());
  std::uint8_t known[kIndexPairs];
  std::memset(known, 0, sizeof known);
  ThroughKnownPairs<kOp, kKeyed>(j, {known, nullptr});
}

template <PaletteOp kOp>
void RectOf(const PaletteRectJob& j) {
  const std::int64_t pixels = std::int64_t{j.rect.w} * j.rect.h;
  const bool sumsHold = kOp != PaletteOp::kBlend || BlendWeightsInRange(j.sourceWeight, j.destinationWeight);
  if (pixels < kPaletteTablePixels || !sumsHold) return PixelByPixel<kOp>(j);
  const bool keyed = j.key <= 0xFF;
  if constexpr (kOp != PaletteOp::kAlpha) {
    if (pixels >= kPalettePairPixels) return (keyed ? ThroughPairs<kOp, true> : ThroughPairs<kOp, false>)(j);
  }
  (keyed ? ThroughTables<kOp, true> : ThroughTables<kOp, false>)(j);
}

}  // namespace

void PaletteRect(PaletteOp op, const PaletteRectJob& job) {
  switch (op) {
    case PaletteOp::kBlend:
      return RectOf<PaletteOp::kBlend>(job);
    case PaletteOp::kAdd:
      return RectOf<PaletteOp::kAdd>(job);
    case PaletteOp::kSubtract:
      return RectOf<PaletteOp::kSubtract>(job);
    case PaletteOp::kMono:
      return RectOf<PaletteOp::kMono>(job);
    case PaletteOp::kAlpha:
      return RectOf<PaletteOp::kAlpha>(job);
  }
}

}  // namespace qvx::pixel
