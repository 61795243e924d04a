// Surfaces as the targets of image file reading.
#include "filters/surface_reading.h"

#include <algorithm>

#include "palettes/shared_palette.h"
#include "qvx/surface_library.h"

namespace qvx::lib {

namespace {

// Prepares a surface for an image from an open session, has the session read into it and then
// settles its transparent colour. The steps build on each other: FitSurfaceToFile sets the depth
// that MatchPalette tests and the size that ReadIntoSurface passes on, and MatchPalette's result
// is the palette argument of ReadIntoSurface. TakeTransparentColor comes last, since it may sample
// a pixel of the image just read.
constexpr std::int32_t kIndexedDepth = 8;
// RGB() leaves the top byte 0, so no colour it makes can equal this value.
constexpr COLORREF32 kNoTransparentColor = 0xFFFFFFFFu;
// The size of the stand-in surface through which a surface is re-made at
// another size: a surface cannot be the prototype of its own replacement.
constexpr std::int32_t kStandInSize = 4;

void RestoreTransparentColor(cSurfaceHandle& surface, COLORREF32 remembered, std::uint32_t flags) {
  surface.SetTransparentColor((flags & kLoadNoTransparentColor) ? kNoTransparentColor : remembered);
}

}  // namespace

bool FitSurfaceToFile(ImageFileSession& session, cSurfaceHandle& surface, COLORREF32 remembered,
                      std::uint32_t flags) {
  // A 1-bit or 4-bit file gets an 8-bit surface, while a 24-bit file keeps 24.
  const std::int32_t depth = std::max(session.GetDepth(), kIndexedDepth);
  if (!(flags & kLoadKeepDepth) && surface.GetDepth() != depth) {
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, depth, surface.GetType(), surface.GetDriver());
    if (!surface.Create(surface.GetWidth(), surface.GetHeight(), prototype)) return false;
    RestoreTransparentColor(surface, remembered, flags);
  }
  const std::int32_t width = session.GetWidth();
  const std::int32_t height = session.GetHeight();
  if (surface.GetWidth() != width || surface.GetHeight() != height) {
    cSurfaceHandle standIn;
    if (!standIn.Create(kStandInSize, kStandInSize, &surface) || !surface.Create(width, height, &standIn)) return false;
    RestoreTransparentColor(surface, remembered, flags);
  }
  return true;
}

const LOGPALETTE* MatchPalette(ImageFileSession& session, cSurfaceHandle& surface, std::uint32_t flags) {
  if (surface.GetDepth() > kIndexedDepth) return nullptr;
  if (flags & kLoadKeepPalette) {
    // A shared palette begins like a 256-entry LOGPALETTE.
    return reinterpret_cast<const LOGPALETTE*>(surface.GetPalette());
  }
  // A session without a palette leaves the surface's own in place.
  if (const LOGPALETTE* palette = session.GetPalette()) surface.SetPaletteFromLogPalette(palette, 0);
  return nullptr;
}

std::uint32_t ReadIntoSurface(ImageFileSession& session, cSurfaceHandle& surface, const LOGPALETTE* palette) {
  std::uint8_t* alpha = nullptr;
  if (session.HasAlpha()) {
    alpha = surface.HasAlphaChannel() ? surface.GetAlphaBuffer() : surface.CreateAlphaChannel();
  }
  std::uint8_t* pixels = surface.LockBuffer();
  // When the pixels cannot be locked, Read is not called and the caller gets kImageFileNotReady.
  const std::uint32_t code =
      pixels ? session.Read(pixels, surface.GetWidth(), surface.GetHeight(), surface.GetPitch(), surface.GetDepth(),
                            palette, alpha, alpha ? surface.GetAlphaPitch() : 0)
             : static_cast<std::uint32_t>(kImageFileNotReady);
  surface.UnlockBuffer();
  return code;
}

void TakeTransparentColor(ImageFileSession& session, cSurfaceHandle& surface, COLORREF32 remembered,
                          std::uint32_t flags) {
  COLORREF named = 0;
  COLORREF32 colour = remembered;
  if (flags & kLoadNoTransparentColor) {
    colour = kNoTransparentColor;
  } else if (session.GetTransparentColor(&named)) {
    colour = named;
  } else if (flags & kLoadTransparentFromCorner) {
    // `colour` already holds `remembered`, which stays if GetPixel stores nothing.
    surface.GetSurfaceImplementation()->GetPixel(0, 0, &colour);
  }
  surface.SetTransparentColor(colour);
}

}  // namespace qvx::lib
