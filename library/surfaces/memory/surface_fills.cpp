// Fills, mirrors and colour replacement of the memory surfaces, through the
// routines of the surface's depth. The alpha plane is mirrored with its
// pixels, through an 8-bit view.
#include <algorithm>
#include <cstring>

#include "pixel/formats.h"
#include "pixel/pixel8.h"
#include "pixel/routine_table.h"
#include "qvx/surface_implementation.h"
#include "surfaces/memory/alpha_buffer_surface.h"
#include "palettes/palette_references.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

const PixelRoutineRow* EightBitRow() { return qvx::pixel::RoutineRowOf(qvx::pixel::kFormat8); }

// `asBytes`: the rows seen as pixels of one byte, for the 8-bit fill on a
// surface of another depth.
qvx::Bool32 FillClipped(cSurfaceImplementation& surface, const PixelRoutineRow* row, std::int32_t x, std::int32_t y,
                        std::int32_t w, std::int32_t h, std::uint32_t value, bool asBytes = false) {
  const std::optional<lib::SurfaceRect> area = lib::ClipToClipRect(surface, x, y, w, h);
  if (!area || !row || !row->fill || !lib::HasPlainPixels(surface)) return 0;
  const lib::SurfaceLock lock(&surface);
  if (!lock) return 0;
  SurfaceDescriptor bytes = surface;
  if (asBytes) bytes.bytesPerPixel = 1;
  row->fill(asBytes ? &bytes : &surface, area->x, area->y, surface.rowStep, area->width, area->height, value);
  return 1;
}

// What the mirrors do: nothing outside the surface, nothing for an empty
// clipped rectangle, and no work (but success) for a single row or column.
enum class Mirror { kRefuse, kNothingToDo, kWork };

Mirror PrepareMirror(const cSurfaceImplementation& surface, std::int32_t x, std::int32_t y, std::int32_t w,
                     std::int32_t h, bool horizontal, std::optional<lib::SurfaceRect>& area) {
  if (x >= surface.width || std::int64_t{x} + w <= 0 || y >= surface.height || std::int64_t{y} + h <= 0) {
    return Mirror::kRefuse;
  }
  area = lib::ClipToClipRect(surface, x, y, w, h);
  if (!area) return Mirror::kRefuse;
  return (horizontal ? area->width : area->height) == 1 ? Mirror::kNothingToDo : Mirror::kWork;
}

void SwapRows(std::uint8_t* first, std::int32_t step, std::int32_t rows, std::size_t length) {
  std::uint8_t* last = first + static_cast<std::intptr_t>(rows - 1) * step;
  for (std::int32_t i = 0; i < rows / 2; ++i, first += step, last -= step) {
    std::size_t done = 0;
    std::uint8_t chunk[16];
    for (; done + sizeof chunk <= length; done += sizeof chunk) {
      std::memcpy(chunk, first + done, sizeof chunk);
      std::memcpy(first + done, last + done, sizeof chunk);
      std::memcpy(last + done, chunk, sizeof chunk);
    }
    for (; done < length; ++done) std::swap(first[done], last[done]);
  }
}

}  // namespace

qvx::Bool32 cSurfaceImplementation::FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                             COLORREF32 colour) {
  if (depth == 8) {
    return FillClipped(*this, EightBitRow(), x, y, w, h,
                       static_cast<std::uint32_t>(lib::NearestPaletteIndex(palette, colour)));
  }
  return FillClipped(*this, routines, x, y, w, h, colour);
}

// Bytes from byte offset x of each row, whatever the depth: meant for 8-bit
// and alpha surfaces.
qvx::Bool32 cSurfaceImplementation::FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                                  std::uint8_t value) {
  return FillClipped(*this, EightBitRow(), x, y, w, h, value, true);
}

qvx::Bool32 cSurfaceImplementation::ReverseX(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  std::optional<lib::SurfaceRect> area;
  const Mirror mirror = PrepareMirror(*this, x, y, w, h, true, area);
  if (mirror != Mirror::kWork) return mirror == Mirror::kNothingToDo;
  if (!routines || !routines->mirrorRows) return 0;
  const lib::SurfaceLock lock(this);
  if (!lock) return 0;
  routines->mirrorRows(this, area->x, area->y, rowStep, area->width, area->height);
  if (alpha) {
    cAlphaBufferSurface plane;
    plane.ConstructView(alpha, width, height, alphaRowStep);
    if (plane.routines && plane.routines->mirrorRows) {
      plane.routines->mirrorRows(&plane, area->x, area->y, alphaRowStep, area->width, area->height);
    }
  }
  return 1;
}

qvx::Bool32 cSurfaceImplementation::ReverseY(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  std::optional<lib::SurfaceRect> area;
  const Mirror mirror = PrepareMirror(*this, x, y, w, h, false, area);
  if (mirror != Mirror::kWork) return mirror == Mirror::kNothingToDo;
  if (!lib::HasPlainPixels(*this)) return 0;
  const lib::SurfaceLock lock(this);
  if (!lock) return 0;
  SwapRows(PixelAddress(area->x, area->y), rowStep, area->height,
           static_cast<std::size_t>(area->width) * bytesPerPixel);
  if (alpha) SwapRows(AlphaAddress(area->x, area->y), alphaRowStep, area->height, area->width);
  return 1;
}

qvx::Bool32 cSurfaceImplementation::ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour) {
  if (!lib::HasPlainPixels(*this) || (depth != 8 && !routines->replaceColor)) return 0;
  const lib::SurfaceLock lock(this);
  if (!lock) return 0;
  if (depth == 8) {
    qvx::pixel::ReplaceColorRoutine8(this, 0, 0, width, height,
                                     static_cast<std::uint32_t>(lib::NearestPaletteIndex(palette, newColour)),
                                     static_cast<std::uint32_t>(lib::NearestPaletteIndex(palette, oldColour)));
  } else {
    routines->replaceColor(this, 0, 0, width, height, width * bytesPerPixel, newColour, oldColour);
  }
  return 1;
}
