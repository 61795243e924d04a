/*
 * Draws one shape record onto a surface. DrawFrameShape turns its arguments into a Box and an Ink
 * and picks a routine by fill type, which then chooses between a direct surface call, a fill
 * object handed to DrawFilledWith, and painting into a temporary surface that is blitted with the
 * ink. The temporary path may have to suspend a driver pass that is open on another surface, which
 * it finds through the global application and frame. Image fills borrow an image surface for the
 * time of the drawing.
 */
#include "objects/display/frame_shape.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "objects/display/frame_surfaces.h"
#include "objects/display/library_fills.h"
#include "qvx/image_surfaces.h"
#include "qvx/surface_implementation.h"
#include "qvx/surface_library.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kTileBlit = 16;
constexpr std::uint32_t kTileBlitSmooth = 17;
constexpr std::uint32_t kStretchRepeats = 48;

// The right and bottom edges are exclusive. Width and height may be negative until the box goes
// through Normalised, which the rectangle fills and tiles rely on.
struct Box {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
  std::int32_t right() const { return x + width; }
  std::int32_t bottom() const { return y + height; }
};

// How the shape is put on the target.
struct Ink {
  std::int32_t mode;
  std::int32_t effect;
  Word parameter;
  bool smoothing;
  // Mode 1 is also what DrawFrameShape substitutes for a zero `transparent`. Only a plain ink may
  // use the outline calls that take no ink arguments.
  bool Plain() const { return !smoothing && mode == 1 && effect == 0; }
  std::uint32_t flags() const { return smoothing ? kBlitSmooth : 0; }
};

// A rectangle of negative width or height starts at its other edge.
Box Normalised(Box box) {
  // A box at x 100 with width -30 becomes one at x 70 with width 30, covering the same columns.
  if (box.width < 0) {
    box.x += box.width;
    box.width = -box.width;
  }
  if (box.height < 0) {
    box.y += box.height;
    box.height = -box.height;
  }
  return box;
}

// The bands lie inside the box and overlap at the corners in one colour. A box of 100 by 50 at the
// origin with border 3 gets its lower band at y 47 and its right band at x 97.
void FillBorderBands(cSurfaceHandle& target, const Box& box, std::int32_t border, COLORREF32 colour) {
  if (border <= 0) return;
  target.FillRect(box.x, box.y, box.width, border, colour);
  target.FillRect(box.x, box.y, border, box.height, colour);
  target.FillRect(box.x, box.bottom() - border, box.width, border, colour);
  target.FillRect(box.right() - border, box.y, border, box.height, colour);
}

// The surface that holds a pass of the display driver open while a shape
// is drawn elsewhere: the target, or the frame's effect surface when the
// target is the frame surface.
cSurfaceHandle* RenderingSurfaceFor(cSurfaceHandle& target) {
  // The comparison with the frame surface matters because drawing meant for that surface can
  // arrive while the effect surface is the one with the open pass. A target that is neither of
  // these nor a driver render surface has no pass to suspend, hence null.
  const ApplicationRecord* application = Globals().application;
  const FrameRecord* frame = Globals().frame;
  if (application && frame && frame->effectSurface && FrameSurfaceOf(*application) == &target) {
    return frame->effectSurface;
  }
  return target.GetType() == kTypeDriverRender ? &target : nullptr;
}

// Draws into a surface of the box's size and the target's depth, then
// puts it on the target with the ink.
template <typename Paint>
void DrawThroughTemporary(cSurfaceHandle& target, const Box& box, const Ink& ink, Paint paint) {
  if (box.width <= 0 || box.height <= 0) return;
  const std::int32_t driver = target.GetDriver();
  cSurfaceHandle* prototype = nullptr;
  // The temporary is of the target's own driver, or a memory surface when the target has none, so
  // that the final blit stays between surfaces of one kind.
  GetSurfacePrototype(&prototype, target.GetDepth(), driver ? kTypeDriverRender : kTypeMemory, driver);
  if (!prototype || !prototype->IsValid()) return;
  cSurfaceHandle temporary;
  if (!temporary.Create(box.width, box.height, prototype) || !temporary.IsValid()) return;
  cSurfaceHandle* rendering = RenderingSurfaceFor(target);
  // The open pass is suspended while the temporary has its own, and resumed below with a clear
  // argument of 0 so that what the frame has drawn so far stays.
  if (rendering) rendering->EndRendering();
  if (driver) temporary.BeginRendering(1, 0);
  // The paint routine gets a box moved to the origin, so it must use the box it is given and not
  // the shape's place on the target.
  paint(temporary, Box{0, 0, box.width, box.height});
  if (driver) temporary.EndRendering();
  if (rendering) rendering->BeginRendering(0, 0);
  // The ink is applied once to the finished picture, so places where border bands overlap do not
  // receive the effect twice.
  temporary.Blit(target, box.x, box.y, ink.mode, ink.effect, ink.parameter, ink.flags());
}

void DrawOutline(cSurfaceHandle& target, const ShapeRecord& shape, const Box& box, const Ink& ink) {
  // With no fill the outline is all there is to see, so a border size of 0 still draws one of
  // thickness 1.
  const std::int32_t border = std::max<std::int32_t>(shape.borderSize, 1);
  std::int32_t x1 = box.x, y1 = box.y, x2 = box.right(), y2 = box.bottom();
  if (shape.shape == kShapeLine) {
    // A line has no interior, and its fill field carries the mirror bits instead. A box at (10,
    // 20) of 30 by 40 runs from (10, 20) to (40, 60); mirrored in x it runs from (40, 20) to (10,
    // 60).
    if (shape.fill & kLineMirrorX) std::swap(x1, x2);
    if (shape.fill & kLineMirrorY) std::swap(y1, y2);
  }
  if (ink.Plain()) {
    switch (shape.shape) {
      case kShapeLine:
        target.DrawLine(x1, y1, x2, y2, border, shape.borderColour);
        return;
      case kShapeRectangle:
        target.DrawRectangle(x1, y1, x2, y2, border, shape.borderColour);
        return;
      // Only ellipses get here, since DrawFrameShape has turned away unknown shape codes.
      default:
        target.DrawEllipse(x1, y1, x2, y2, border, shape.borderColour);
        return;
    }
  }
  FlatFill outline(shape.borderColour);
  switch (shape.shape) {
    case kShapeLine:
      target.DrawLineEx(x1, y1, x2, y2, border, outline, ink.flags(), ink.mode, ink.effect, ink.parameter);
      return;
    case kShapeRectangle:
      target.FillRectangle(x1, y1, x2, y2, border, outline, ink.flags(), ink.mode, ink.effect, ink.parameter);
      return;
    default:
      target.FillEllipse(x1, y1, x2, y2, border, outline, ink.flags(), ink.mode, ink.effect, ink.parameter);
      return;
  }
}

// An ellipse (or, with `rectangle`, a rectangle) of the fill inside an
// outline of the border's thickness.
void DrawFilledWith(cSurfaceHandle& target, const ShapeRecord& shape, const Box& box, const Ink& ink,
                    CFillData* fill, bool rectangle) {
  FlatFill outline(shape.borderColour);
  const std::int32_t border = shape.borderSize;
  const std::int32_t x2 = box.right(), y2 = box.bottom();
  // A border of 0 takes the calls without an outline, so unlike in DrawOutline no minimum
  // thickness applies.
  if (rectangle) {
    if (border > 0) {
      target.DrawRectangleEx(box.x, box.y, x2, y2, fill, border, outline, ink.flags(), ink.mode, ink.effect,
                             ink.parameter, 1);
    } else {
      target.FillRectangleWithFill(box.x, box.y, x2, y2, fill, ink.flags(), ink.mode, ink.effect, ink.parameter);
    }
  } else if (border > 0) {
    target.DrawEllipseEx(box.x, box.y, x2, y2, fill, border, outline, ink.flags(), ink.mode, ink.effect,
                         ink.parameter, 1);
  } else {
    target.FillEllipseWithFill(box.x, box.y, x2, y2, fill, ink.flags(), ink.mode, ink.effect, ink.parameter);
  }
}

void FillSolidRectangle(cSurfaceHandle& target, const ShapeRecord& shape, const Box& box) {
  const std::int32_t border = shape.borderSize;
  // The interior is inset on all four sides: 100 by 50 with border 3 fills 94 by 44 from (3, 3).
  // The bands then cover the rest.
  target.FillRect(box.x + border, box.y + border, box.width - 2 * border, box.height - 2 * border, shape.fill);
  FillBorderBands(target, box, border, shape.borderColour);
}

// Draws rectangles and ellipses in one colour; a line with this fill type draws nothing.
// Rectangles are made of plain FillRect calls, which take no ink, so an effect or smoothing sends
// them through a temporary surface.
void DrawSolid(cSurfaceHandle& target, const ShapeRecord& shape, const Box& drawn, const Ink& ink) {
  if (shape.shape == kShapeRectangle) {
    const Box box = Normalised(drawn);
    if (ink.effect != 0 || ink.smoothing) {
      DrawThroughTemporary(target, box, ink,
                           [&](cSurfaceHandle& surface, const Box& local) { FillSolidRectangle(surface, shape, local); });
    } else {
      FillSolidRectangle(target, shape, box);
    }
    return;
  }
  if (shape.shape != kShapeEllipse) return;
  // This call takes the interior, the border and the mode together but no effect or smoothing, so
  // those go through a fill object instead.
  if (ink.effect == 0 && !ink.smoothing) {
    target.DrawEllipseGdi(drawn.x, drawn.y, drawn.right(), drawn.bottom(), shape.fill, shape.borderSize,
                          shape.borderColour, ink.mode);
    return;
  }
  FlatFill inside(shape.fill);
  DrawFilledWith(target, shape, drawn, ink, inside, false);
}

void DrawGradient(cSurfaceHandle& target, const ShapeRecord& shape, const Box& box, const Ink& ink) {
  if (shape.shape == kShapeLine) return;
  GradientFill gradient(shape.fill, shape.gradientEnd, static_cast<std::int32_t>(shape.gradientDirection));
  // Only rectangles on a driver surface are painted here. Ellipses, and rectangles on a surface
  // without a driver, use the gradient as a fill object through DrawFilledWith.
  if (shape.shape == kShapeRectangle && target.GetDriver() != 0) {
    const std::int32_t border = shape.borderSize;
    // Works in the coordinates of the box it receives, so the same code paints straight on the
    // target or at the origin of a temporary surface.
    auto paint = [&](cSurfaceHandle& surface, const Box& local) {
      // On a driver surface the gradient is the driver's four-corner fill.
      gradient.get()->FillRect(&surface, local.x + border, local.y + border, local.right() - border, local.bottom() - border,
                        0);
      FillBorderBands(surface, local, border, shape.borderColour);
    };
    if (ink.effect != 0) {
      DrawThroughTemporary(target, Normalised(box), ink, paint);
    } else {
      paint(target, Normalised(box));
    }
    return;
  }
  DrawFilledWith(target, shape, box, ink, gradient, shape.shape == kShapeRectangle);
}

// The tiles of a box from its corner that meet the target's clip: the
// first column and row advanced to the clip by whole tiles, the last ones
// the last that start before the clip's far side.
struct TileGrid {
  std::int64_t left, top;         // of the first tile drawn
  std::int64_t columns, rows;     // drawn
  std::int64_t fullColumns, fullRows;  // of them, those not cut by the box
  std::int32_t tileWidth, tileHeight;
  std::int32_t boxRight, boxBottom;

  // Positions are worked out in 64 bits and narrowed only at the end; tiles that GridOf keeps
  // start inside both the box and the clip's far side.
  std::int32_t X(std::int64_t column) const { return static_cast<std::int32_t>(left + column * tileWidth); }
  std::int32_t Y(std::int64_t row) const { return static_cast<std::int32_t>(top + row * tileHeight); }
  // A tile that crosses the box's right edge is cut there. With tiles of 32 in a box from 0 to
  // 100, column 3 starts at 96 and is 4 wide.
  std::int32_t Width(std::int64_t column) const { return std::min(tileWidth, boxRight - X(column)); }
  std::int32_t Height(std::int64_t row) const { return std::min(tileHeight, boxBottom - Y(row)); }
};

// Finds which tiles need drawing, or none when the tile or box is empty or they miss the clip.
// Take a box from x -100 to 200, tiles of 32 and a clip from 0 to 640. Three whole tiles are
// skipped, so left is -4; 7 columns reach 200, 6 of them whole, and the last starts at 188 and is
// 12 wide.
std::optional<TileGrid> GridOf(const cSurfaceHandle& target, const cSurfaceHandle& tile, const Box& box) {
  TileGrid grid{};
  grid.tileWidth = tile.GetWidth();
  grid.tileHeight = tile.GetHeight();
  if (grid.tileWidth < 1 || grid.tileHeight < 1 || box.width <= 0 || box.height <= 0) return std::nullopt;
  std::int32_t clipX, clipY, clipWidth, clipHeight;
  target.GetClipRect(&clipX, &clipY, &clipWidth, &clipHeight);
  grid.left = box.x;
  grid.top = box.y;
  // Advancing by whole tiles keeps the pattern aligned with the box's corner, however much of the
  // box lies outside the clip.
  if (grid.left < clipX) grid.left += (clipX - grid.left) / grid.tileWidth * grid.tileWidth;
  if (grid.top < clipY) grid.top += (clipY - grid.top) / grid.tileHeight * grid.tileHeight;
  // Added in 64 bits, as the clip's origin plus its width could exceed 32 bits.
  const std::int64_t right = std::min<std::int64_t>(box.right(), std::int64_t{clipX} + clipWidth);
  const std::int64_t bottom = std::min<std::int64_t>(box.bottom(), std::int64_t{clipY} + clipHeight);
  if (grid.left >= right || grid.top >= bottom) return std::nullopt;
  grid.columns = (right - grid.left + grid.tileWidth - 1) / grid.tileWidth;
  grid.rows = (bottom - grid.top + grid.tileHeight - 1) / grid.tileHeight;
  // Measured against the box and not the clip: a tile that only the clip cuts still counts as
  // whole, and the target's clipping trims it.
  grid.fullColumns = std::min(grid.columns, (box.right() - grid.left) / grid.tileWidth);
  grid.fullRows = std::min(grid.rows, (box.bottom() - grid.top) / grid.tileHeight);
  grid.boxRight = box.right();
  grid.boxBottom = box.bottom();
  return grid;
}

void DrawTiles(cSurfaceHandle& target, cSurfaceHandle& tile, const Box& box, const Ink& ink) {
  const std::optional<TileGrid> grid = GridOf(target, tile, box);
  if (!grid) return;
  const std::uint32_t flags = ink.smoothing ? kTileBlitSmooth : kTileBlit;
  auto blit = [&](std::int64_t column, std::int64_t row) {
    tile.BlitRect(target, grid->X(column), grid->Y(row), 0, 0, grid->Width(column), grid->Height(row), ink.mode,
                  ink.effect, ink.parameter, flags);
  };
  if (target.GetDriver() != 0) {
    // The whole tiles in one call that the driver repeats; then the cut
    // column on the right and the cut row at the bottom, tile by tile.
    if (grid->fullColumns > 0 && grid->fullRows > 0) {
      tile.StretchRect(target, grid->X(0), grid->Y(0), static_cast<std::int32_t>(grid->fullColumns * grid->tileWidth),
                       static_cast<std::int32_t>(grid->fullRows * grid->tileHeight), 0, 0, grid->tileWidth,
                       grid->tileHeight, ink.mode, ink.effect, ink.parameter, kStretchRepeats);
    }
    for (std::int64_t row = 0; row < grid->rows; ++row) {
      // Rows of whole height start after the columns already drawn, a cut row starts at 0. With 7
      // columns of which 6 are whole, and 3 rows of which 2 are whole, rows 0 and 1 draw column 6
      // and row 2 draws all 7. When there are no whole tiles, this loop draws everything.
      for (std::int64_t column = row < grid->fullRows ? grid->fullColumns : 0; column < grid->columns; ++column) {
        blit(column, row);
      }
    }
    return;
  }
  // One lock spans all the tile blits and is released once they are done.
  target.LockBuffer();
  for (std::int64_t row = 0; row < grid->rows; ++row) {
    for (std::int64_t column = 0; column < grid->columns; ++column) blit(column, row);
  }
  target.UnlockBuffer();
}

void DrawTiled(cSurfaceHandle& target, const ShapeRecord& shape, const Box& box, const Ink& ink) {
  if (shape.shape == kShapeLine) return;
  MediaApp* app = Globals().mediaApp;
  // For this fill type the low 16 bits of the fill field are the image number.
  const std::int32_t image = static_cast<std::int32_t>(shape.fill & 0xFFFF);
  cSurfaceHandle surface;
  // An ellipse or a bordered rectangle needs the image as a fill object. A rectangle without
  // border is laid out tile by tile, from an image surface asked for as a texture.
  if (shape.shape == kShapeEllipse || shape.borderSize > 0) {
    if (!GetImageSurface(app, image, &surface, kImageSurfaceAsStored) || !surface.IsValid()) return;
    MosaicFill mosaic(&surface);
    DrawFilledWith(target, shape, box, ink, mosaic, shape.shape == kShapeRectangle);
  } else {
    if (!GetImageSurface(app, image, &surface, kImageSurfaceTexture) || !surface.IsValid()) return;
    DrawTiles(target, surface, Normalised(box), ink);
  }
  // The mosaic fill, built on the address of this surface, has already gone out of scope when the
  // image surface is released.
  ReleaseImageSurface(&surface);
}

}  // namespace

std::optional<ShapeRecord> ReadShapeRecord(std::span<const std::uint8_t> block, std::size_t offset) {
  // The offset is tested first, so the subtraction cannot wrap around; adding the size to a huge
  // offset could.
  if (offset > block.size() || block.size() - offset < sizeof(ShapeRecord)) return std::nullopt;
  ShapeRecord shape;
  // Copied bytewise, as the record may lie at an unaligned place in the block.
  std::memcpy(&shape, block.data() + offset, sizeof shape);
  return shape;
}

void DrawFrameShape(cSurfaceHandle& target, const ShapeRecord& shape, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height, std::int32_t transparent, std::uint16_t ink,
                    Word parameter, bool smoothing) {
  // The range test depends on the shape codes being consecutive from line to ellipse.
  if (shape.shape < kShapeLine || shape.shape > kShapeEllipse) return;
  // A non-zero `transparent` is itself the blit mode, not just a yes or no.
  const Ink how{transparent ? transparent : 1, ink, parameter, smoothing};
  const Box box{x, y, width, height};
  switch (shape.fillType) {
    case kFillNone:
      DrawOutline(target, shape, box, how);
      break;
    case kFillSolid:
      DrawSolid(target, shape, box, how);
      break;
    case kFillGradient:
      DrawGradient(target, shape, box, how);
      break;
    case kFillTiles:
      DrawTiled(target, shape, box, how);
      break;
    default:
      break;
  }
}

}  // namespace qvx::player
