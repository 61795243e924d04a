// Pixel access straight to memory for callers that walk many pixels: surface
// coordinates, no lock and no clip rectangle, but nothing outside the pixel
// block is read or written.
#include "qvx/surface_handle.h"
#include "surfaces/memory/surface_memory.h"
#include "palettes/palette_references.h"
#include "palettes/shared_palette.h"

namespace {

// A surface drawing from the transparent-run form has no pixel at (x, y).
std::uint8_t* PixelAt(const cSurfaceImplementation* surface, std::int32_t x, std::int32_t y) {
  // Null covers each reason for refusal: no pixel memory, the run form, or a point outside the
  // surface. The getters then return 0 and the setters do nothing.
  if (!surface->pixels || qvx::lib::HoldsRunForm(*surface) || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return nullptr;
  return surface->PixelAddress(x, y);
}

// A COLORREF32 holds red in its low byte and blue in its third, the reverse of the byte order in
// 24-bit and 32-bit pixels.
std::uint32_t Red(COLORREF32 colour) { return colour & 0xFF; }
std::uint32_t Green(COLORREF32 colour) { return (colour >> 8) & 0xFF; }
std::uint32_t Blue(COLORREF32 colour) { return (colour >> 16) & 0xFF; }

// The word is built low byte first from single bytes, so neither alignment nor the host's byte
// order matters.
std::uint16_t ReadWord(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

void WriteWord(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

// The result 0 is also a valid index, so a caller cannot tell a refused read from a pixel of index
// 0.
std::uint8_t cSurfaceHandle::GetPixelIndexFast(std::int32_t x, std::int32_t y) const {
  if (implementation->depth != 8) return 0;
  const std::uint8_t* at = PixelAt(implementation, x, y);
  return at ? *at : 0;
}

void cSurfaceHandle::SetPixelIndexFast(std::int32_t x, std::int32_t y, std::uint8_t index) {
  if (implementation->depth != 8) return;
  if (std::uint8_t* at = PixelAt(implementation, x, y)) *at = index;
}

COLORREF32 cSurfaceHandle::GetPixelFast(std::int32_t x, std::int32_t y) const {
  // Without pixel memory the read goes through GetPixel; the colour starts at 0, so there is a
  // defined result even if nothing is stored.
  if (!implementation->pixels) {
    COLORREF32 colour = 0;
    GetPixel(x, y, &colour);
    return colour;
  }
  const std::uint8_t* at = PixelAt(implementation, x, y);
  if (!at) return 0;
  switch (implementation->depth) {
    case 8: {
      const SharedPalette* palette = implementation->palette;
      if (!palette) return 0;
      const PALETTEENTRY& entry = palette->entries[*at];
      return qvx::Rgb(entry.peRed, entry.peGreen, entry.peBlue);
    }
    case 15: {
      // Each five-bit value moves up by three and its low bits stay zero, so white, 0x7FFF, reads
      // as 248, 248, 248.
      const std::uint32_t v = ReadWord(at);
      return qvx::Rgb(((v >> 10) & 0x1F) << 3, ((v >> 5) & 0x1F) << 3, (v & 0x1F) << 3);
    }
    case 16: {
      // Green has six bits here and moves up by two, so 0xFFFF reads as 248, 252, 248.
      const std::uint32_t v = ReadWord(at);
      return qvx::Rgb(((v >> 11) & 0x1F) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3);
    }
    case 24:
    case 32:
      return qvx::Rgb(at[2], at[1], at[0]);
    default:
      return 0;
  }
}

void cSurfaceHandle::SetPixelFast(std::int32_t x, std::int32_t y, COLORREF32 colour) {
  std::uint8_t* at = PixelAt(implementation, x, y);
  if (!at) return;
  switch (implementation->depth) {
    case 8:
      // Without a palette there is nothing to match the colour against, and the pixel keeps its
      // index.
      if (implementation->palette) {
        *at = static_cast<std::uint8_t>(qvx::lib::NearestPaletteIndex(implementation->palette, colour));
      }
      break;
    case 15:
      // The low three bits of each channel are dropped: red 255, green 128, blue 0 become 31, 16
      // and 0, stored as 0x7E00.
      WriteWord(at, ((Red(colour) >> 3) << 10) | ((Green(colour) >> 3) << 5) | (Blue(colour) >> 3));
      break;
    case 16:
      // Green keeps six bits, so the same 255, 128, 0 is stored as 0xFC00.
      WriteWord(at, ((Red(colour) >> 3) << 11) | ((Green(colour) >> 2) << 5) | (Blue(colour) >> 3));
      break;
    case 24:
    case 32:
      // The fourth byte of a 32-bit pixel is left as it is.
      at[0] = static_cast<std::uint8_t>(Blue(colour));
      at[1] = static_cast<std::uint8_t>(Green(colour));
      at[2] = static_cast<std::uint8_t>(Red(colour));
      break;
    default:
      break;
  }
}
