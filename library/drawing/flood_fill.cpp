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

namespace lib = qvx::lib;

namespace {

constexpr std::int32_t kSegmentLimit = 10000;
constexpr std::int32_t kTransparent = 1;
// Colours as 15- and 16-bit pixels read back: the low bits of each channel
// are lost.
constexpr COLORREF32 kReadBack15 = 0xF8F8F8;
constexpr COLORREF32 kReadBack16 = 0xF8FCF8;
constexpr COLORREF32 kColourBits = 0xFFFFFF;

int Channel(COLORREF32 colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

bool ColorsWithinTolerance(COLORREF32 a, COLORREF32 b, std::int32_t tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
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

// Pixels through the routine row; both surfaces are locked by the caller.
class RowPixels {
 public:
  RowPixels(cSurfaceImplementation& surface, cSurfaceImplementation& written, const FillColours& colours)
      : surface_(surface), written_(written), colours_(colours) {}

  bool Inside(std::int32_t x, std::int32_t y) const {
    return lib::InsideClip(surface_, x, y) &&
           ColorsWithinTolerance(surface_.GetPixelColorDirect(x, y), colours_.seed, colours_.tolerance) &&
           (written_.GetPixelColorDirect(x, y) & kColourBits) != colours_.comparison;
  }

  void SetRun(std::int32_t left, std::int32_t right, std::int32_t y) {
    const PixelRoutineRow& row = *written_.routines;
    // A 32-bit pixel set one by one keeps its fourth byte; a fill would clear it.
    if (written_.depth == 32) {
      for (std::int32_t x = left; x <= right; ++x) row.setPixel(&written_, x, y, colours_.value);
    } else {
      row.fill(&written_, left, y, written_.rowStep, right - left + 1, 1, colours_.value);
    }
  }

 private:
  cSurfaceImplementation& surface_;
  cSurfaceImplementation& written_;
  FillColours colours_;
};

// Pixels through the surfaces' operations.
class OperationPixels {
 public:
  OperationPixels(cSurfaceImplementation& surface, cSurfaceImplementation& written, const FillColours& colours)
      : surface_(surface), written_(written), colours_(colours) {}

  bool Inside(std::int32_t x, std::int32_t y) const {
    COLORREF32 colour = 0;
    COLORREF32 present = 0;
    return surface_.GetPixel(x, y, &colour) && ColorsWithinTolerance(colour, colours_.seed, colours_.tolerance) &&
           written_.GetPixel(x, y, &present) && (present & kColourBits) != colours_.comparison;
  }

  void SetRun(std::int32_t left, std::int32_t right, std::int32_t y) {
    for (std::int32_t x = left; x <= right; ++x) {
      if (written_.depth == 8) {
        written_.SetPixelIndex(x, y, static_cast<std::uint8_t>(colours_.value));
      } else {
        written_.SetPixel(x, y, colours_.value);
      }
    }
  }

 private:
  cSurfaceImplementation& surface_;
  cSurfaceImplementation& written_;
  FillColours colours_;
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

void RunFill(cSurfaceImplementation& surface, cSurfaceImplementation& written, const FillColours& colours,
             std::int32_t x, std::int32_t y, lib::FillSegment* stack, std::int64_t pixelLimit, lib::FilledBox& box) {
  if (lib::DrawsDirectly(surface) && lib::DrawsDirectly(written)) {
    const lib::SurfaceLock sourceLock(&surface);
    std::optional<lib::SurfaceLock> writtenLock;
    if (&written != &surface) writtenLock.emplace(&written);
    if (sourceLock && (!writtenLock || *writtenLock)) {
      RowPixels pixels(surface, written, colours);
      lib::SeedFill(pixels, x, y, surface.width, surface.height, stack, kSegmentLimit, pixelLimit, box);
      return;
    }
  }
  OperationPixels pixels(surface, written, colours);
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
  RunFill(surface, composed ? *layer.implementation : surface, colours, sx, sy, stack,
          std::max<std::int64_t>(clip.Width(), 0) * std::max<std::int64_t>(clip.Height(), 0), box);
  qvx::FreeBlock(stack);
  if (composed) {
    layer.implementation->Blit(&surface, 0, 0, 0, 0, surface.width, surface.height, kTransparent, ink, parameter,
                               flags);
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
