// Ink effects: the per-blit context and the per-depth sets of ink routines.
//
// An ink is four routines (set-up, pixel, row, fill), each kept in an array
// of twelve entries indexed by the ink code 0..11. Code 12 is served by the
// entry after entry 11 of each array, that is the first entry of the next
// array (for the fill array, the pointer stored after it); ink 0 never
// reaches these tables. The set is therefore one flat array of 4 x 12 + 1
// entries in which the routine of role r for code c (1..12) lives at index
// 12r + c, and each entry holds exactly the routine that is read from it.
// The MMX set follows the plain set directly.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/surface_descriptor.h"

struct InkContext {
  SharedPalette* destinationPalette;  // 8-bit destinations only
  qvx::Word parameter;
  COLORREF32 sourceTransparentColor;
  std::uint32_t sourceTransparentValue;
  // Work fields written by the set-up routine.
  std::uint32_t destinationWeight;  // k
  std::uint32_t sourceWeight;       // 128 - k
  PALETTEENTRY* paletteEntries;
  std::uint8_t* paletteCache;
  std::uint32_t parameterColor;  // raw form of the colour of codes 6 and 12
  std::uint32_t lastResult;
  std::uint32_t scratch[2];
};

using InkSetupRoutine = void (*)(InkContext* context);
// Returns the raw value to store for source `s` over destination `d`.
using InkPixelRoutine = std::uint32_t (*)(InkContext* context, std::uint32_t s, std::uint32_t d);
// Combines `count` source pixels with `count` destination pixels in place.
using InkRowRoutine = void (*)(InkContext* context, const std::uint8_t* source, std::uint8_t* destination,
                               std::int32_t count);
// Combines `count` destination pixels with the source's raw transparent value.
using InkFillRoutine = void (*)(InkContext* context, std::uint8_t* destination, std::int32_t count);

union InkRoutineEntry {
  InkSetupRoutine setup;
  InkPixelRoutine pixel;
  InkRowRoutine row;
  InkFillRoutine fill;
};

namespace qvx::pixel {

inline constexpr std::int32_t kInkCodesPerArray = 12;
inline constexpr std::int32_t kInkSetEntries = 4 * kInkCodesPerArray + 1;
inline constexpr std::int32_t kInkCodeNone = 7;  // no routine in any depth
inline constexpr std::int32_t kLastInkCode = 12;

// Whether a blit with this ink code has routines to call; callers refuse the
// others (0 is the plain copy of ops 3 and 5, 7 has no routines).
constexpr bool InkCodeHasRoutines(std::int32_t code) {
  return code >= 1 && code <= kLastInkCode && code != kInkCodeNone;
}

// The four routines of one code, as given when a set is built.
struct InkCodeRoutines {
  InkSetupRoutine setup;
  InkPixelRoutine pixel;
  InkRowRoutine row;
  InkFillRoutine fill;
};

}  // namespace qvx::pixel

struct InkRoutineSet {
  InkRoutineEntry entries[qvx::pixel::kInkSetEntries];

  // Null for codes without routines.
  InkSetupRoutine Setup(std::int32_t code) const { return Has(code) ? entries[Index(0, code)].setup : nullptr; }
  InkPixelRoutine Pixel(std::int32_t code) const { return Has(code) ? entries[Index(1, code)].pixel : nullptr; }
  InkRowRoutine Row(std::int32_t code) const { return Has(code) ? entries[Index(2, code)].row : nullptr; }
  InkFillRoutine Fill(std::int32_t code) const { return Has(code) ? entries[Index(3, code)].fill : nullptr; }

  static constexpr std::int32_t Index(std::int32_t role, std::int32_t code) {
    return role * qvx::pixel::kInkCodesPerArray + code;
  }
  static constexpr bool Has(std::int32_t code) { return qvx::pixel::InkCodeHasRoutines(code); }
};
static_assert(sizeof(InkRoutineSet) == qvx::pixel::kInkSetEntries * sizeof(void*));

namespace qvx::pixel {

// Lays out the routines of codes 1..12 (index = code; entries 0 and 7 are
// ignored) in a set.
constexpr InkRoutineSet MakeInkRoutineSet(const InkCodeRoutines (&codes)[kLastInkCode + 1]) {
  InkRoutineSet set{};
  for (std::int32_t code = 1; code <= kLastInkCode; ++code) {
    if (!InkCodeHasRoutines(code)) continue;
    set.entries[InkRoutineSet::Index(0, code)].setup = codes[code].setup;
    set.entries[InkRoutineSet::Index(1, code)].pixel = codes[code].pixel;
    set.entries[InkRoutineSet::Index(2, code)].row = codes[code].row;
    set.entries[InkRoutineSet::Index(3, code)].fill = codes[code].fill;
  }
  return set;
}

// The plain (mmx false) or MMX set of a format, or null for a format whose
// set does not have this layout or is not built.
const InkRoutineSet* InkRoutineSetOf(std::int32_t formatIndex, bool mmx);

}  // namespace qvx::pixel
