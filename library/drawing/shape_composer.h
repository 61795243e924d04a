// Shapes painted by fill objects. A shape part is composed in two
// temporaries of the target's depth and the drawn area's size, made from
// the DIB-section-with-device-context prototype: the fill object paints the
// fill surface (never black), the part is drawn in white on the black mask
// surface through its device context, the fill surface is ANDed onto the
// mask, and the mask goes onto the target in the transparent mode (black
// is not drawn) with the caller's ink effect, parameter and blit flags.
#pragma once

#include <windows.h>

#include <cstdint>

#include "drawing/drawing_geometry.h"
#include "qvx/fills.h"
#include "qvx/surface_handle.h"

namespace qvx::lib {

struct Composition {
  std::uint32_t flags;  // blit flags
  std::int32_t ink;
  Word parameter;
};

// How the fill object paints the fill surface: as part of a pattern of
// width x height, seen from an origin when `moveOrigin` is set (the origin
// is the fill's own again afterwards).
struct FillPlacement {
  std::int32_t width;
  std::int32_t height;
  bool moveOrigin = false;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
};

class ShapeComposer {
 public:
  // `area`: where the temporaries land on the target, in its handle
  // coordinates.
  ShapeComposer(cSurfaceHandle& target, const Bounds& area, const Composition& composition);
  ShapeComposer(const ShapeComposer&) = delete;
  ShapeComposer& operator=(const ShapeComposer&) = delete;

  // One part: drawMask(dc, mask) draws it in white into the mask's device
  // context (or its pixels) in area coordinates. False when the part could
  // not be drawn: no fill, no device context (SurfaceErrorInvalid), or a
  // step that failed.
  template <typename DrawMask>
  bool DrawPart(CFillData* fill, const FillPlacement& placement, DrawMask&& drawMask) {
    if (!fill || !PaintFill(*fill, placement)) return false;
    HDC dc = OpenMask();
    if (!dc) return false;
    const bool drawn = drawMask(dc, mask_);
    return CloseMaskAndCompose(dc) && drawn;
  }

  // The fill surface itself onto the target, without a mask.
  bool DrawFillOnly(CFillData* fill, const FillPlacement& placement);

 private:
  bool PaintFill(CFillData& fill, const FillPlacement& placement);
  // The mask cleared to black and its device context; null (with the
  // target's error set) when it has none.
  HDC OpenMask();
  bool CloseMaskAndCompose(HDC dc);

  cSurfaceHandle& target_;
  Bounds area_;
  Composition composition_;
  cSurfaceHandle fillSurface_;
  cSurfaceHandle mask_;
};

// White, the colour of a mask's drawn part.
inline constexpr COLORREF32 kMaskWhite = 0xFFFFFF;

}  // namespace qvx::lib
