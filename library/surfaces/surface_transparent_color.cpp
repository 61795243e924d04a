// The transparent colour, snapped to what the depth can represent, with its
// raw pixel value.
#include "qvx/surface_implementation.h"
#include "surfaces/surface_palette_support.h"

void cSurfaceImplementation::SetTransparentColor(COLORREF32 colour) {
  transparentColor = colour;
  transparentValue = 0;
  // Black is raw 0 at every depth (index 0 at depth 8).
  if (colour == 0) return;
  const std::uint32_t red = colour & 0xFF;
  const std::uint32_t green = (colour >> 8) & 0xFF;
  const std::uint32_t blue = (colour >> 16) & 0xFF;
  switch (depth) {
    case 8: {
      transparentValue = static_cast<std::uint32_t>(GetNearestColorIndex(colour));
      if (palette) transparentColor = qvx::lib::PaletteEntryWord(palette, transparentValue) & 0x00FFFFFF;
      break;
    }
    case 15:
      transparentValue = (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3);
      transparentColor = RGB(red & 0xF8, green & 0xF8, blue & 0xF8);
      break;
    case 16:
      transparentValue = (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3);
      transparentColor = RGB(red & 0xF8, green & 0xFC, blue & 0xF8);
      break;
    case 24:
    case 32:
      transparentValue = red << 16 | green << 8 | blue;
      break;
    default:
      break;
  }
}
