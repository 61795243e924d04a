// The one seam of rich-text layout: what a font measures on a device
// context (text height, ascent and character widths, in pixels). The
// system's measures are in force by default; tests put fixed ones in place
// so that layout results can be computed by hand.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace qvx::player {

struct RtfFontMeasures {
  std::int32_t height = 0;
  std::int32_t ascent = 0;
  std::int32_t defaultWidth = 0;
  std::int32_t firstCharacter = 0;
  std::vector<std::int32_t> widths;  // from firstCharacter on, at most to 255
};

// `dc` may be null (then the system's measures use a screen context);
// `description` is the font's, `font` the font made from it.
using RtfMeasureFont = void (*)(HDC dc, HFONT font, const LOGFONTA& description, RtfFontMeasures& measures);

RtfMeasureFont RtfFontMeasurer();
void SystemRtfFontMeasures(HDC dc, HFONT font, const LOGFONTA& description, RtfFontMeasures& measures);

// Puts a measurer in force for the length of a scope.
class ScopedRtfFontMeasurer {
 public:
  explicit ScopedRtfFontMeasurer(RtfMeasureFont measurer);
  ~ScopedRtfFontMeasurer();
  ScopedRtfFontMeasurer(const ScopedRtfFontMeasurer&) = delete;
  ScopedRtfFontMeasurer& operator=(const ScopedRtfFontMeasurer&) = delete;

 private:
  RtfMeasureFont previous_;
};

}  // namespace qvx::player
