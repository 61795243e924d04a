/*
 * Composes one shape part at a time from two temporaries that live as long as the composer.
 * DrawPart paints the fill, opens the mask, lets the caller draw and then closes and composes, in
 * that order; DrawFillOnly takes the painted fill straight to the target. Both paths land at the
 * area's left and top.
 */
#include "drawing/shape_composer.h"

#include "qvx/errors.h"
#include "qvx/surface_library.h"
#include "surfaces/gdi/dc_surface.h"

namespace qvx::lib {

namespace {

constexpr std::int32_t kInkAnd = 4;

}  // namespace

ShapeComposer::ShapeComposer(cSurfaceHandle& target, const Bounds& area, const Composition& composition)
    : target_(target), area_(area), composition_(composition) {
  const std::int32_t depth = target.GetDepth();
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, depth, kTypeDibSectionWithDC, kDriverBuiltIn);
  const std::int32_t width = ClampToInt32(area.Width());
  const std::int32_t height = ClampToInt32(area.Height());
  fillSurface_.Create(width, height, prototype);
  mask_.Create(width, height, prototype);
  // Indexed targets compose in their own colours; a temporary that cannot
  // take them draws in its own.
  if (depth <= 8) {
    if (SharedPalette* palette = target.GetPalette()) {
      fillSurface_.SetPalette(palette, 0);
      mask_.SetPalette(palette, 0);
    }
  }
}

bool ShapeComposer::PaintFill(CFillData& fill, const FillPlacement& placement) {
  // The origin is moved only for this one painting. What SetOrigin returns is kept so that it can
  // be put back below, whether or not the painting succeeded.
  const std::uint32_t previous = placement.moveOrigin ? fill.SetOrigin(placement.originX, placement.originY) : 0;
  const bool painted = fill.FillSurface(&fillSurface_, placement.width, placement.height, 1) != 0;
  if (placement.moveOrigin) {
    // Packed as device-context origins are.
    const POINT origin = UnpackDCOrigin(previous);
    fill.SetOrigin(origin.x, origin.y);
  }
  return painted;
}

HDC ShapeComposer::OpenMask() {
  // The mask is reused between parts, so what the last part left must be cleared before drawing
  // starts.
  mask_.Fill(0);
  HDC dc = mask_.GetDC();
  if (!dc) target_.lastError = SurfaceErrorInvalid;
  return dc;
}

bool ShapeComposer::CloseMaskAndCompose(HDC dc) {
  // The device context goes back before the mask is blitted to and from.
  mask_.ReleaseDC(dc);
  // White ANDed with a fill colour gives that colour (0xFFFFFF & 0x3366CC = 0x3366CC), and black
  // stays 0, which the next blit leaves out.
  const bool masked = fillSurface_.Blit(mask_, 0, 0, qvx::kBlitOpaque, kInkAnd, 0, 0) != 0;
  const bool composed = mask_.Blit(target_, ClampToInt32(area_.left), ClampToInt32(area_.top), qvx::kBlitTransparent,
                                   composition_.ink, composition_.parameter, composition_.flags) != 0;
  return masked && composed;
}

bool ShapeComposer::DrawFillOnly(CFillData* fill, const FillPlacement& placement) {
  if (!fill || !PaintFill(*fill, placement)) return false;
  return fillSurface_.Blit(target_, ClampToInt32(area_.left), ClampToInt32(area_.top), qvx::kBlitTransparent,
                           composition_.ink, composition_.parameter, composition_.flags) != 0;
}

}  // namespace qvx::lib
