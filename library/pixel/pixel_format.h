// How each depth stores a pixel, for the code that all depths share, and the
// two colour layouts of the 16-bit word.
#pragma once

#include <cstdint>

#include "pixel/pixel_words.h"
#include "qvx/surface_descriptor.h"

namespace qvx::pixel {

// A storage format reads and writes raw values, zero-extended to 32 bits.
// LoadInner may read into the next pixel of the same row; it serves every
// pixel but the last of a row, which is read with Load, so that no read
// passes a row's last byte.
struct Pixels8 {
  static constexpr std::int32_t kBytes = 1;
  static std::uint32_t Load(const std::uint8_t* p) { return *p; }
  static std::uint32_t LoadInner(const std::uint8_t* p) { return *p; }
  static void Store(std::uint8_t* p, std::uint32_t v) { *p = static_cast<std::uint8_t>(v); }
};

struct Pixels16 {
  static constexpr std::int32_t kBytes = 2;
  static std::uint32_t Load(const std::uint8_t* p) { return Load16(p); }
  static std::uint32_t LoadInner(const std::uint8_t* p) { return Load16(p); }
  static void Store(std::uint8_t* p, std::uint32_t v) { Store16(p, static_cast<std::uint16_t>(v)); }
};

// Bytes blue, green, red; the raw value has blue in bits 0-7.
struct Pixels24 {
  static constexpr std::int32_t kBytes = 3;
  static std::uint32_t Load(const std::uint8_t* p) { return Load16(p) | (static_cast<std::uint32_t>(p[2]) << 16); }
  static std::uint32_t LoadInner(const std::uint8_t* p) { return Load32(p) & 0x00FFFFFF; }
  static void Store(std::uint8_t* p, std::uint32_t v) {
    Store16(p, static_cast<std::uint16_t>(v));
    p[2] = static_cast<std::uint8_t>(v >> 16);
  }
};

struct Pixels32 {
  static constexpr std::int32_t kBytes = 4;
  static std::uint32_t Load(const std::uint8_t* p) { return Load32(p); }
  static std::uint32_t LoadInner(const std::uint8_t* p) { return Load32(p); }
  static void Store(std::uint8_t* p, std::uint32_t v) { Store32(p, v); }
};

template <class F>
struct InnerLoad {
  std::uint32_t operator()(const std::uint8_t* p) const { return F::LoadInner(p); }
};
template <class F>
struct ExactLoad {
  std::uint32_t operator()(const std::uint8_t* p) const { return F::Load(p); }
};

// Calls body(i, load) for pixels `from` to w - 1 of a row, where load reads
// a pixel of the row: the inner load for all but the last pixel, the exact
// one for it.
template <class F, class Body>
inline void ForEachPixel(std::int32_t from, std::int32_t w, Body&& body) {
  std::int32_t i = from;
  for (; i < w - 1; ++i) body(i, InnerLoad<F>{});
  if (i < w) body(i, ExactLoad<F>{});
}
template <class F, class Body>
inline void ForEachPixel(std::int32_t w, Body&& body) {
  ForEachPixel<F>(0, w, body);
}

// The 16-bit word layouts: blue in bits 0-4, green in the kGreenBits above
// it, red in the five above green. A pixel expands to a COLORREF by moving
// each field to the top of its 8-bit channel with the low bits 0 (no bit
// replication); a COLORREF packs by truncation, each field taking the top
// bits of its channel. Packing an expansion gives the pixel back (5-5-5:
// bit 15 clear).
template <std::int32_t kGreenBits>
struct Layout16 {
  static constexpr std::int32_t kDepth = 10 + kGreenBits;
  static constexpr std::int32_t kRedShift = 5 + kGreenBits;
  static constexpr std::uint32_t kRed = 0x1Fu << kRedShift;
  static constexpr std::uint32_t kGreen = ((1u << kGreenBits) - 1) << 5;
  static constexpr std::uint32_t kBlue = 0x001F;
  // The bit just above each field, where a sum's overflow lands.
  static constexpr std::uint32_t kRedCarry = 1u << (kRedShift + 5);
  static constexpr std::uint32_t kGreenCarry = 1u << kRedShift;
  // Green's field moves from bit 5 to the top of byte 1.
  static constexpr std::int32_t kGreenLift = 11 - kGreenBits;
  static constexpr std::uint32_t kGreenTop = ((1u << kGreenBits) - 1) << (16 - kGreenBits);

  static constexpr COLORREF32 Expand(std::uint32_t p) {
    return ((p >> (kRedShift - 3)) & 0xF8) | ((p << kGreenLift) & kGreenTop) | ((p << 19) & 0xF80000);
  }
  static constexpr std::uint32_t Pack(COLORREF32 c) {
    return ((c & 0xF8) << (kRedShift - 3)) | ((c >> kGreenLift) & kGreen) | ((c >> 19) & kBlue);
  }
};

using Layout555 = Layout16<5>;
using Layout565 = Layout16<6>;

static_assert(Layout555::kRed == 0x7C00 && Layout555::kGreen == 0x03E0 && Layout555::kRedCarry == 0x8000 &&
              Layout555::kGreenCarry == 0x0400);
static_assert(Layout565::kRed == 0xF800 && Layout565::kGreen == 0x07E0 && Layout565::kRedCarry == 0x10000 &&
              Layout565::kGreenCarry == 0x0800);
static_assert(Layout555::Expand(0x7FFF) == 0x00F8F8F8 && Layout555::Expand(0xFFFF) == 0x00F8F8F8);
static_assert(Layout565::Expand(0xFFFF) == 0x00F8FCF8);
static_assert(Layout555::Pack(0x00FFFFFF) == 0x7FFF && Layout565::Pack(0x00FFFFFF) == 0xFFFF);
// Green keeps six bits in 5-6-5, so a channel value of 7 still shows there.
static_assert(Layout555::Pack(0x00070707) == 0 && Layout565::Pack(0x00070707) == 0x0020);
static_assert(Layout565::Pack(Layout565::Expand(0x1234)) == 0x1234);

// Row conversion into 15 or 16 bits: only black packs to 0; any other colour
// that would pack to 0 is stored as 1, since 0 is the transparent black of
// temporary surfaces.
template <class Layout>
constexpr std::uint32_t PackNonBlack(COLORREF32 c) {
  if ((c & 0x00FFFFFF) == 0) return 0;
  const std::uint32_t v = Layout::Pack(c);
  return v == 0 ? 1 : v;
}

static_assert(PackNonBlack<Layout555>(0x00040404) == 1 && PackNonBlack<Layout565>(0) == 0);

// Row conversion of 32-bit pixels into 15 or 16 bits: only the all-zero word
// packs to 0; any other word that would pack to 0 (a near-black colour, or
// black with a fourth byte) is stored as 1.
template <class Layout>
constexpr std::uint16_t PackNonZero32(std::uint32_t p) {
  if (p == 0) return 0;
  const std::uint32_t v = Layout::Pack(ColorrefOfPixel(p));
  return static_cast<std::uint16_t>(v == 0 ? 1 : v);
}

static_assert(PackNonZero32<Layout565>(0x00FFFFFF) == 0xFFFF && PackNonZero32<Layout555>(0x00FFFFFF) == 0x7FFF);
static_assert(PackNonZero32<Layout565>(0x01000000) == 1 && PackNonZero32<Layout555>(0x00070707) == 1);

// A raw 24-bit value turns into a COLORREF and back as a 32-bit pixel does
// (ColorrefOfPixel, PixelFormOf): red and blue exchanged.

}  // namespace qvx::pixel
