// Palettes built for tests, and scopes that put process-wide state back.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/surface_descriptor.h"
#include "palettes/default_palettes.h"
#include "surfaces/factory/processor_features.h"
#include "palettes/shared_palette.h"

namespace palette_test {

using Palette256 = qvx::lib::LogPaletteOf<256>;

// Every entry `fill` except entry 0, which is `first`.
inline Palette256 FilledPalette(PALETTEENTRY fill, PALETTEENTRY first = {0, 0, 0, 0}) {
  Palette256 p{0x300, 256, {}};
  for (auto& e : p.entries) e = fill;
  p.entries[0] = first;
  return p;
}

inline PALETTEENTRY Entry(BYTE r, BYTE g, BYTE b) { return PALETTEENTRY{r, g, b, 0}; }

// Selects the plain or the paired nearest-colour search for one scope.
class FeatureWordScope {
 public:
  explicit FeatureWordScope(std::uint32_t word) : saved_(qvx::lib::ProcessorFeatureWord()) {
    qvx::lib::SetProcessorFeatureWord(word);
  }
  ~FeatureWordScope() { qvx::lib::SetProcessorFeatureWord(saved_); }

 private:
  std::uint32_t saved_;
};

// Puts the process-wide default palettes back when a test changed them.
class DefaultPaletteScope {
 public:
  DefaultPaletteScope() : saved256_(qvx::lib::DefaultPalette256()), saved16_(qvx::lib::DefaultPalette16()) {}
  ~DefaultPaletteScope() {
    qvx::lib::DefaultPalette256() = saved256_;
    qvx::lib::DefaultPalette16() = saved16_;
  }

 private:
  qvx::lib::LogPaletteOf<256> saved256_;
  qvx::lib::LogPaletteOf<16> saved16_;
};

// One reference, released with the scope.
class PaletteRef {
 public:
  explicit PaletteRef(SharedPalette* p = nullptr) : p_(p) {}
  ~PaletteRef() { ReleaseSharedPalette(p_); }
  PaletteRef(PaletteRef&& other) noexcept : p_(other.release()) {}
  PaletteRef& operator=(PaletteRef&&) = delete;
  SharedPalette* get() const { return p_; }
  SharedPalette* operator->() const { return p_; }
  SharedPalette* release() {
    SharedPalette* p = p_;
    p_ = nullptr;
    return p;
  }

 private:
  SharedPalette* p_;
};

}  // namespace palette_test
