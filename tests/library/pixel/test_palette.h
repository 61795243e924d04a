// A SharedPalette of the test's own colours with an empty 5-5-5 cache, for
// 8-bit surfaces. Entries not given get colours of their own that no test
// asks for (blue 128), so a colour that a test expects is found exactly.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "palettes/shared_palette.h"

namespace qvx::pixel::testing {

class TestPalette {
 public:
  TestPalette(std::initializer_list<std::pair<int, COLORREF>> colours) : cache_(32768, 0) {
    palette_.version = 0x300;
    palette_.entryCount = 256;
    for (int i = 0; i < 256; ++i) {
      palette_.entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 128, 0};
    }
    for (const auto& [index, colour] : colours) {
      palette_.entries[index] = PALETTEENTRY{GetRValue(colour), GetGValue(colour), GetBValue(colour), 0};
    }
    palette_.colorCache = cache_.data();
    palette_.referenceCount = 1;
  }
  TestPalette(const TestPalette&) = delete;
  TestPalette& operator=(const TestPalette&) = delete;

  SharedPalette* get() { return &palette_; }
  COLORREF Color(std::uint32_t index) const {
    const PALETTEENTRY& e = palette_.entries[index & 0xFF];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  // Forgets every cached answer.
  void ClearCache() { cache_.assign(cache_.size(), 0); }

 private:
  SharedPalette palette_{};
  std::vector<std::uint8_t> cache_;
};

// Black, red and blue at 0, 1 and 2.
inline TestPalette& RedBluePalette() {
  static TestPalette palette({{0, RGB(0, 0, 0)}, {1, RGB(255, 0, 0)}, {2, RGB(0, 0, 255)}});
  return palette;
}

}  // namespace qvx::pixel::testing
