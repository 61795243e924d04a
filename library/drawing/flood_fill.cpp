// Flood fill: the area connected to a seed pixel whose colours lie within a
// tolerance of the seed's is set to a colour, in the surface itself or, for
// an effect, in a black temporary that is then composed onto the surface.
// The library's own surfaces are read and written through their routine
// row under one lock; other surfaces through their pixel operations.
#include <cstdlib>
#include <optional>

#include "drawing/direct_pixels.h"
#include "drawing/drawing_geometry.h"
#include "drawing/seed_fill.h"
#include "pixel/routine_table.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "surfaces/memory/surface_memory.h"
#include "surfaces/surface_palette_support.h"

namespace lib = qvx::lib;

namespace {

constexpr std::int32_t kSegmentLimit = 10000;
// Colours as 15- and 16-bit pixels read back: the low bits of each channel
// are lost.
constexpr COLORREF32 kReadBack15 = 0xF8F8F8;
constexpr COLORREF32 kReadBack16 = 0xF8FCF8;
constexpr COLORREF32 kColourBits = 0xFFFFFF;

bool ColorsWithinTolerance(COLORREF32 a, COLORREF32 b, std::int32_t tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(qvx::ColourChannel(a, shift) - qvx::ColourChannel(b, shift)) > tolerance) return false;
  }
  return true;
}

// What is set and how a pixel is told from the area: `value` is written
// (a palette index at 8 bits, else the colour); `comparison` is how a
// written pixel reads back.
struct FillColours {
  COLORREF32 seed;
  std::int32_t tolerance;
  COLORREF32 comparison;
  COLORREF32 value;
};

// The surface read for the tolerance and the one written (itself, or the
// effect's temporary), which is read for what is set already.
struct FillTarget {
  cSurfaceImplementation& surface;
  cSurfaceImplementation& written;
  FillColours colours;
};

// Pixels through the routine row; both surfaces are locked by the caller.
// Filling the surface itself, one read tells both whether a pixel is
// within the tolerance and whether it is set already.
class RowPixels {
 public:
  explicit RowPixels(const FillTarget& target) : t_(target) {}

  bool Inside(std::int32_t x, std::int32_t y) const {
    if (!lib::InsideClip(t_.surface, x, y)) return false;
    const COLORREF32 colour = ColourAt(t_.surface, x, y);
    if (!ColorsWithinTolerance(colour, t_.colours.seed, t_.colours.tolerance)) return false;
    const COLORREF32 present = &t_.written == &t_.surface ? colour : ColourAt(t_.written, x, y);
    return (present & kColourBits) != t_.colours.comparison;
  }

  void SetRun(std::int32_t left, std::int32_t right, std::int32_t y) {
    cSurfaceImplementation& written = t_.written;
    const PixelRoutineRow& row = *written.routines;
    // A 32-bit pixel set one by one keeps its fourth byte; a fill would clear it.
    if (written.depth == 32) {
      for (std::int32_t x = left; x <= right; ++x) row.setPixel(&written, x, y, t_.colours.value);
    } else {
      row.fill(&written, left, y, written.rowStep, right - left + 1, 1, t_.colours.value);
    }
  }

 private:
  static COLORREF32 ColourAt(const cSurfaceImplementation& s, std::int32_t x, std::int32_t y) {
    const std::uint32_t value = s.routines->getPixel(&s, x, y);
    return s.depth == 8 ? lib::PaletteEntryWord(s.palette, value) : value;
  }

  FillTarget t_;
};

// Pixels through the surfaces' operations.
class OperationPixels {
 public:
  explicit OperationPixels(const FillTarget& target) : t_(target) {}

  bool Inside(std::int32_t x, std::int32_t y) const {
    COLORREF32 colour = 0;
    COLORREF32 present = 0;
    return t_.surface.GetPixel(x, y, &colour) &&
           ColorsWithinTolerance(colour, t_.colours.seed, t_.colours.tolerance) &&
           t_.written.GetPixel(x, y, &present) && (present & kColourBits) != t_.colours.comparison;
  }

  void SetRun(std::int32_t left, std::int32_t right, std::int32_t y) {
    for (std::int32_t x = left; x <= right; ++x) {
      if (t_.written.depth == 8) {
        t_.written.SetPixelIndex(x, y, static_cast<std::uint8_t>(t_.colours.value));
      } else {
        t_.written.SetPixel(x, y, t_.colours.value);
      }
    }
  }

 private:
  FillTarget t_;
};

FillColours ColoursFor(cSurfaceImplementation& surface, COLORREF32 colour, COLORREF32 seed, std::int32_t tolerance) {
  switch (surface.depth) {
    case 8: {
      const std::int32_t index = surface.GetNearestColorIndex(colour);
      return FillColours{seed, tolerance, surface.GetPaletteColor(index) & kColourBits,
                         static_cast<COLORREF32>(index)};
    }
    case 15:
      return FillColours{seed, tolerance, colour & kReadBack15, colour};
    case 16:
      return FillColours{seed, tolerance, colour & kReadBack16, colour};
    default:
      return FillColours{seed, tolerance, colour & kColourBits, colour};
  }
}

// The effect's temporary: like the surface, black, with the surface's clip
// rectangle and black as its transparent colour.
bool MakeEffectLayer(cSurfaceHandle& layer, const cSurfaceHandle& surface, const lib::Bounds& clip) {
  if (!layer.Create(surface.implementation->width, surface.implementation->height, &surface)) return false;
  layer.Fill(0);
  layer.implementation->SetClipRect(static_cast<std::int32_t>(clip.left), static_cast<std::int32_t>(clip.top),
                                    static_cast<std::int32_t>(clip.Width()), static_cast<std::int32_t>(clip.Height()));
  layer.SetTransparentColor(0);
  return true;
}

void RunFill(const FillTarget& target, std::int32_t x, std::int32_t y, lib::FillSegment* stack,
             std::int64_t pixelLimit, lib::FilledBox& box) {
  cSurfaceImplementation& surface = target.surface;
  if (lib::DrawsDirectly(surface) && lib::DrawsDirectly(target.written)) {
    const lib::SurfaceLock sourceLock(&surface);
    std::optional<lib::SurfaceLock> writtenLock;
    if (&target.written != &surface) writtenLock.emplace(&target.written);
    if (sourceLock && (!writtenLock || *writtenLock)) {
      RowPixels pixels(target);
      lib::SeedFill(pixels, x, y, surface.width, surface.height, stack, kSegmentLimit, pixelLimit, box);
      return;
    }
  }
  OperationPixels pixels(target);
  lib::SeedFill(pixels, x, y, surface.width, surface.height, stack, kSegmentLimit, pixelLimit, box);
}

void Hand(std::int32_t* out, std::int64_t value) {
  if (out) *out = lib::ClampToInt32(value);
}

}  // namespace

qvx::Bool32 cSurfaceHandle::FloodFill(std::int32_t x, std::int32_t y, std::int32_t* left, std::int32_t* top,
                                      std::int32_t* right, std::int32_t* bottom, COLORREF32 colour,
                                      std::uint32_t flags, std::int32_t tolerance, qvx::Word, std::int32_t ink,
                                      qvx::Word parameter) {
  cSurfaceImplementation& surface = *implementation;
  const std::int32_t sx = x - originX;
  const std::int32_t sy = y - originY;
  std::int32_t clipX = 0;
  std::int32_t clipY = 0;
  std::int32_t clipWidth = 0;
  std::int32_t clipHeight = 0;
  surface.GetClipRect(&clipX, &clipY, &clipWidth, &clipHeight);
  const lib::Bounds clip{clipX, clipY, std::int64_t{clipX} + clipWidth, std::int64_t{clipY} + clipHeight};
  COLORREF32 seed = 0;
  if (sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom || !surface.GetPixel(sx, sy, &seed)) {
    return 0;
  }
  const FillColours colours = ColoursFor(surface, colour, seed, tolerance);
  if ((seed & kColourBits) == colours.comparison) return 0;

  // With an effect the area is set in a black temporary that is composed
  // onto the surface; black could not be composed, so it is set directly.
  cSurfaceHandle layer;
  const bool composed = colour != 0 && parameter != 0;
  if (composed && !MakeEffectLayer(layer, *this, clip)) return 0;
  lib::FillSegment* stack = nullptr;
  if (!qvx::AllocateBlock(kSegmentLimit, stack, false)) return 0;
  lib::FilledBox box{sx, sy, sx, sy};
  const FillTarget target{surface, composed ? *layer.implementation : surface, colours};
  RunFill(target, sx, sy, stack, std::max<std::int64_t>(clip.Width(), 0) * std::max<std::int64_t>(clip.Height(), 0),
          box);
  qvx::FreeBlock(stack);
  // An area that cannot be composed onto the surface was not filled.
  if (composed && !layer.implementation->Blit(&surface, 0, 0, 0, 0, surface.width, surface.height, qvx::kBlitTransparent, ink,
                                              parameter, flags)) {
    return 0;
  }
  Hand(left, std::int64_t{box.left} + originX);
  Hand(top, std::int64_t{box.top} + originY);
  Hand(right, std::int64_t{box.right} + 1 + originX);
  Hand(bottom, std::int64_t{box.bottom} + 1 + originY);
  return 1;
}

qvx::Bool32 cSurfaceHandle::FloodFillRecord(FloodFillArguments a) {
  return FloodFill(a.x, a.y, nullptr, nullptr, nullptr, nullptr, a.colour, a.flags, a.tolerance, a.ignored, a.ink,
                   a.parameter);
}
