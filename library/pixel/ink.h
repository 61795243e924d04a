// Ink effects: the per-blit context and the per-depth sets of ink routines.
//
// An ink is four routines (set-up, pixel, row, fill), each kept in an array
// of twelve entries indexed by the ink code 0..11. Code 12 is served by the
// entry after entry 11 of each array, that is the first entry of the next
// array (for the last array, the pointer stored after it); ink 0 never
// reaches these tables. A set is therefore one flat array in which the
// routine of array a for code c (1..12) lives at index 12a + c, and each
// entry holds exactly the routine that is read from it. The MMX set follows
// the plain set directly.
#pragma once

#include <windows.h>

#include <array>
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
  std::uint32_t parameterColor;  // the colour of codes 6 and 12, as the depth blends or compares it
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
inline constexpr std::int32_t kInkRoles = 4;  // set-up, pixel, row, fill
inline constexpr std::int32_t kInkSetEntries = kInkRoles * kInkCodesPerArray + 1;
inline constexpr std::int32_t kInkCodeNone = 7;  // no routine in any depth
inline constexpr std::int32_t kLastInkCode = 12;

// Whether a blit with this ink code has routines to call; callers refuse the
// others (0 is the plain copy of ops 3 and 5, 7 has no routines).
constexpr bool InkCodeHasRoutines(std::int32_t code) {
  return code >= 1 && code <= kLastInkCode && code != kInkCodeNone;
}

// The four routines of one code, as given when a set is built and as a blit
// takes them from a set.
struct InkCodeRoutines {
  InkSetupRoutine setup;
  InkPixelRoutine pixel;
  InkRowRoutine row;
  InkFillRoutine fill;
};

// The routines of codes 0..12 of one layout, indexed by code; 0 and 7 empty.
using InkCodeTable = std::array<InkCodeRoutines, kLastInkCode + 1>;

// A table with the four routines of one code replaced (the MMX blend).
constexpr InkCodeTable WithCode(InkCodeTable table, std::int32_t code, InkCodeRoutines routines) {
  table[code] = routines;
  return table;
}

// A set whose roles each hold one array per pixel layout, in the order
// role 0 layout 0, role 0 layout 1, ..., role 3 layout L-1, then the pointer
// after the last array: the 8-, 24- and 32-bit sets have one layout (49
// entries), the 15/16-bit set two (97 entries). The routine of role r,
// layout l and code c lives at 12 (rL + l) + c, so code 12 of an array is
// entry 0 of the array stored after it, and each entry holds exactly the
// routine that is read from it.
template <std::int32_t kLayouts>
struct InkRoutineArrays {
  static constexpr std::int32_t kEntries = kInkRoles * kLayouts * kInkCodesPerArray + 1;
  InkRoutineEntry entries[kEntries];

  // Null for codes without routines.
  InkSetupRoutine Setup(std::int32_t code, std::int32_t layout = 0) const {
    return Has(code) ? entries[Index(0, code, layout)].setup : nullptr;
  }
  InkPixelRoutine Pixel(std::int32_t code, std::int32_t layout = 0) const {
    return Has(code) ? entries[Index(1, code, layout)].pixel : nullptr;
  }
  InkRowRoutine Row(std::int32_t code, std::int32_t layout = 0) const {
    return Has(code) ? entries[Index(2, code, layout)].row : nullptr;
  }
  InkFillRoutine Fill(std::int32_t code, std::int32_t layout = 0) const {
    return Has(code) ? entries[Index(3, code, layout)].fill : nullptr;
  }
  InkCodeRoutines Routines(std::int32_t code, std::int32_t layout = 0) const {
    return {Setup(code, layout), Pixel(code, layout), Row(code, layout), Fill(code, layout)};
  }

  static constexpr std::int32_t Index(std::int32_t role, std::int32_t code, std::int32_t layout = 0) {
    return (role * kLayouts + layout) * kInkCodesPerArray + code;
  }
  static constexpr bool Has(std::int32_t code) { return InkCodeHasRoutines(code); }
};

// Lays out the routines of codes 1..12 of each layout (entries 0 and 7 of
// the tables are ignored) in a set.
template <std::int32_t kLayouts>
constexpr InkRoutineArrays<kLayouts> MakeInkRoutineArrays(const std::array<InkCodeTable, kLayouts>& codes) {
  InkRoutineArrays<kLayouts> set{};
  for (std::int32_t layout = 0; layout < kLayouts; ++layout) {
    for (std::int32_t code = 1; code <= kLastInkCode; ++code) {
      if (!InkCodeHasRoutines(code)) continue;
      const InkCodeRoutines& r = codes[layout][code];
      set.entries[set.Index(0, code, layout)].setup = r.setup;
      set.entries[set.Index(1, code, layout)].pixel = r.pixel;
      set.entries[set.Index(2, code, layout)].row = r.row;
      set.entries[set.Index(3, code, layout)].fill = r.fill;
    }
  }
  return set;
}

}  // namespace qvx::pixel

// The set of the 8-, 24- and 32-bit depths: four arrays and the pointer after.
using InkRoutineSet = qvx::pixel::InkRoutineArrays<1>;
static_assert(sizeof(InkRoutineSet) == qvx::pixel::kInkSetEntries * sizeof(void*));
static_assert(sizeof(qvx::pixel::InkRoutineArrays<2>) == 97 * sizeof(void*));

namespace qvx::pixel {

constexpr InkRoutineSet MakeInkRoutineSet(const InkCodeTable& codes) { return MakeInkRoutineArrays<1>({codes}); }

// The plain (mmx false) or MMX set of the 8-, 24- or 32-bit format, or null
// for another format.
const InkRoutineSet* InkRoutineSetOf(std::int32_t formatIndex, bool mmx);
// The plain or MMX block of the 15/16-bit set: layout 0 holds the 15-bit
// arrays, layout 1 the 16-bit ones.
const InkRoutineArrays<2>* InkRoutineSet1516Of(bool mmx);

// The routines of one code for a blit: the set of the destination's MMX bit,
// and in 15 and 16 bits the arrays of the source's depth (exactly 16: the
// 16-bit arrays). All null for a code without routines.
InkCodeRoutines InkRoutinesFor(std::int32_t formatIndex, bool mmx, std::int32_t code, std::int32_t sourceDepth);

}  // namespace qvx::pixel
