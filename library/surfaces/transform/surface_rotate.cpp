// Rotation by any angle, with or without bilinear smoothing. The caller
// makes the destination beforehand with the size ComputeRotatedRect gives
// (or larger) and fills it; every destination pixel is written.
#include "pixel/formats.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_words.h"
#include "qvx/surface_implementation.h"
#include "surfaces/memory/alpha_buffer_surface.h"
#include "surfaces/blit/ink_decode.h"
#include "surfaces/transform/plain_copy.h"
#include "surfaces/transform/rotate_pixels.h"
#include "palettes/shared_palette.h"
#include "surfaces/memory/surface_memory.h"
#include "surfaces/surface_palette_support.h"

namespace lib = qvx::lib;
namespace pixel = qvx::pixel;

namespace {

// Turns a surface into a caller-made destination of the same depth. Angles of exactly 0 and 180 go
// through a blit and mirroring; any other angle becomes a walk that RotatePixels follows with both
// surfaces locked. Without smoothing the pixel's byte size picks the routine; with it, an access
// type supplies loading, the transparency test and storing for the format. An alpha plane is
// turned afterwards by a second call on views of the two planes.
constexpr COLORREF32 kColourBits = 0x00FFFFFF;

// Palette indexes: colours through the source's palette, stored as the
// nearest index of the destination's.
struct Access8 {
  static constexpr std::int32_t kBytes = 1;
  const SharedPalette* sourcePalette;
  SharedPalette* destPalette;
  COLORREF32 transparent;
  COLORREF32 Load(const std::uint8_t* p) const { return lib::PaletteEntryWord(sourcePalette, *p) & kColourBits; }
  // Compared by colour, not by index, so two palette entries holding the same colour are both
  // transparent.
  bool IsTransparent(const std::uint8_t* p) const { return Load(p) == transparent; }
  void Store(std::uint8_t* p, COLORREF32 c) const {
    *p = static_cast<std::uint8_t>(qvx::GetNearestPaletteIndex(destPalette, c));
  }
};

// 16-bit words: each field expands to the top of its channel, and a channel
// packs to its top bits.
template <class Layout>
struct Access16 {
  static constexpr std::int32_t kBytes = 2;
  COLORREF32 transparent;
  COLORREF32 Load(const std::uint8_t* p) const { return Layout::Expand(pixel::Load16(p)); }
  bool IsTransparent(const std::uint8_t* p) const { return Load(p) == transparent; }
  void Store(std::uint8_t* p, COLORREF32 c) const { pixel::Store16(p, static_cast<std::uint16_t>(Layout::Pack(c))); }
};

// Bytes blue, green, red, read straight from memory.
struct Access24 {
  static constexpr std::int32_t kBytes = 3;
  COLORREF32 transparent;
  COLORREF32 Load(const std::uint8_t* p) const { return pixel::ColorrefOfPixel(pixel::Pixels24::Load(p)); }
  bool IsTransparent(const std::uint8_t* p) const { return Load(p) == transparent; }
  void Store(std::uint8_t* p, COLORREF32 c) const { pixel::Pixels24::Store(p, pixel::PixelFormOf(c)); }
};

// Whole words: a pixel is transparent only when its fourth byte is 0 too;
// a stored colour keeps the destination's fourth byte.
struct Access32 {
  static constexpr std::int32_t kBytes = 4;
  std::uint32_t transparentWord;
  COLORREF32 Load(const std::uint8_t* p) const { return pixel::ColorrefOfPixel(pixel::Load32(p)); }
  bool IsTransparent(const std::uint8_t* p) const { return pixel::Load32(p) == transparentWord; }
  // Writing three bytes is what leaves the fourth alone; a whole-word store would overwrite it.
  void Store(std::uint8_t* p, COLORREF32 c) const { pixel::Pixels24::Store(p, pixel::PixelFormOf(c)); }
};

// The background as a raw value of the destination's depth.
std::uint32_t PackedBackground(cSurfaceImplementation& dest, COLORREF32 background) {
  switch (dest.formatIndex) {
    case pixel::kFormat8: return static_cast<std::uint32_t>(dest.GetNearestColorIndex(background)) & 0xFF;
    case pixel::kFormat15: return pixel::Layout555::Pack(background);
    case pixel::kFormat16: return pixel::Layout565::Pack(background);
    default: return pixel::PixelFormOf(background);
  }
}

// The source's format picks the routines while the background is packed for the destination's, so
// both must have the same depth, which Rotate checks first.
void RotatePixels(cSurfaceImplementation& source, cSurfaceImplementation& dest, const lib::RotationWalk& walk,
                  bool antialias, COLORREF32 background, bool transparencyTest) {
  const std::uint32_t packed = PackedBackground(dest, background);
  if (!antialias) {
    // Byte size is enough here: 15-bit and 16-bit pixels share the two-byte case, and the
    // transparency test plays no part.
    switch (source.bytesPerPixel) {
      case 1: return lib::RotateNearest<1>(source, dest, walk, packed);
      case 2: return lib::RotateNearest<2>(source, dest, walk, packed);
      case 3: return lib::RotateNearest<3>(source, dest, walk, packed);
      default: return lib::RotateNearest<4>(source, dest, walk, packed);
    }
  }
  const COLORREF32 colour = background & kColourBits;
  auto smooth = [&](const auto& access) {
    lib::RotateSmoothed(source, dest, walk, packed, colour, transparencyTest, access);
  };
  // Blending needs the separate channels, so this goes by format: 15-bit and 16-bit words are the
  // same size but divide their fields differently.
  switch (source.formatIndex) {
    case pixel::kFormat8: return smooth(Access8{source.palette, dest.palette, colour});
    case pixel::kFormat15: return smooth(Access16<pixel::Layout555>{colour});
    case pixel::kFormat16: return smooth(Access16<pixel::Layout565>{colour});
    case pixel::kFormat24: return smooth(Access24{colour});
    default: return smooth(Access32{pixel::PixelFormOf(colour)});
  }
}

}  // namespace

qvx::Bool32 cSurfaceImplementation::Rotate(cSurfaceImplementation* dest, float angle, qvx::Bool32 antialias,
                                           COLORREF32 background, qvx::Bool32 transparencyAware) {
  // An exact comparison: 360 or -180 takes the general path below.
  if (angle == 0.0f || angle == 180.0f) {
    const qvx::Bool32 copied = Blit(dest, 0, 0, 0, 0, width, height, 0, lib::kInkCopy, 0, qvx::kBlitCopyAlpha);
    if (copied && angle == 180.0f) {
      // Two mirrorings make the half turn: in a 3 by 2 image, pixel (0, 0) moves to (2, 0), then
      // to (2, 1). Only the copied area is mirrored, so a larger destination keeps the image at
      // its top left.
      dest->ReverseX(0, 0, width, height);
      dest->ReverseY(0, 0, width, height);
    }
    return copied;
  }
  if (!dest || dest->IsScreenDC() || lib::HoldsRunForm(*dest) || dest->depth != depth) return 0;
  if (IsCompressed()) {
    // The run form has no fixed pixel addresses to walk, so a plain copy is rotated with the same
    // arguments; if none can be made, the result is 0.
    const lib::OwnedSurface copy = lib::PlainCopyOf(*this);
    return copy ? copy->Rotate(dest, angle, antialias, background, transparencyAware) : 0;
  }
  const lib::RotationWalk walk = lib::WalkOf(*this, *dest, lib::TurnOfDegrees(angle));
  {
    const lib::SurfaceLock sourceLock(this);
    if (!sourceLock) return 0;
    const lib::SurfaceLock destLock(dest);
    if (!destLock) return 0;
    // With an alpha plane the colour test is off, because the plane itself carries the
    // transparency.
    RotatePixels(*this, *dest, walk, antialias != 0, background, transparencyAware && !alpha);
  }
  // The destination gains a plane only when the source has one. If it cannot be created, the
  // colours are already in place and the call still returns 1.
  if (alpha && (dest->alpha || dest->CreateAlphaChannel())) {
    cAlphaBufferSurface from;
    from.ConstructView(alpha, width, height, alphaRowStep);
    cAlphaBufferSurface to;
    to.ConstructView(dest->alpha, dest->width, dest->height, dest->alphaRowStep);
    // Angle and smoothing are passed on unchanged so that the plane's edges follow those of the
    // colours; the background is 0.
    from.Rotate(&to, angle, antialias, 0, 0);
  }
  return 1;
}
