// Copies of areas of window surface 0 that the caller keeps and puts back.
#include "qvx/surface_handle.h"
#include "surfaces/factory/surface_prototypes.h"
#include "windows/play_window.h"
#include "windows/window_surfaces.h"

namespace {

// Turns position and size into edges, with right and bottom exclusive as IntersectRect expects.
RECT ClipRectOf(cSurfaceImplementation* surface) {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  surface->GetClipRect(&x, &y, &width, &height);
  return {x, y, x + width, y + height};
}

// The record's surface when it holds the area, else a new memory surface
// of the drawing surface's depth; null when none can be had.
cSurfaceImplementation* SurfaceFor(SavedBackground* saved, const cSurfaceImplementation* drawing,
                                   std::int32_t width, std::int32_t height) {
  // A reference into the caller's record, so a released or replaced copy is never left behind
  // there as a stale pointer.
  cSurfaceImplementation*& copy = saved->surface;
  // A copy is reused when it is large enough in both directions: one of 64 by 64 serves 40 by 50,
  // but 70 by 10 replaces it.
  if (copy && (copy->width < width || copy->height < height)) {
    copy->Release();
    copy = nullptr;
  }
  if (!copy) {
    cSurfaceImplementation* prototype = qvx::lib::MemoryPrototype(drawing->depth)->implementation;
    copy = prototype ? prototype->CreateSimilar(width, height) : nullptr;
  }
  return copy;
}

}  // namespace

// Right and bottom are inclusive: columns 10 to 19 become the edges 10 and 20. The record's
// surface pointer must be null or valid on entry, because it is read before a copy is made.
std::int32_t SaveWindowBackground(PlayWindow* pw, SavedBackground* saved, std::int32_t left, std::int32_t top,
                                  std::int32_t right, std::int32_t bottom) {
  if (!saved) return -1;
  cSurfaceImplementation* drawing = qvx::lib::DrawingSurface(pw);
  RECT area{left, top, right + 1, bottom + 1};
  const RECT clip = drawing ? ClipRectOf(drawing) : RECT{};
  cSurfaceImplementation* copy = nullptr;
  if (drawing && IntersectRect(&area, &area, &clip)) {
    copy = SurfaceFor(saved, drawing, area.right - area.left, area.bottom - area.top);
  }
  // Reached without a drawing surface, with an area wholly outside the clip, or without a copy.
  // Emptying the record keeps a later restore from drawing an older background.
  if (!copy) {
    FreeSavedBackground(saved);
    return -1;
  }
  drawing->Blit(copy, 0, 0, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0, 0, 0);
  // The clipped area is kept, not the one asked for, since the copy's pixels start at its corner.
  saved->rect = area;
  return 0;
}

// The record keeps its copy, so the same background can be put back repeatedly.
void RestoreWindowBackground(PlayWindow* pw, SavedBackground* saved) {
  cSurfaceImplementation* drawing = qvx::lib::DrawingSurface(pw);
  if (!drawing || !saved || !saved->surface) return;
  const RECT& area = saved->rect;
  AddUpdateRect(pw, &area);
  saved->surface->Blit(drawing, area.left, area.top, 0, 0, area.right - area.left, area.bottom - area.top, 0, 0, 0,
                       0);
}

void FreeSavedBackground(SavedBackground* saved) {
  if (!saved) return;
  if (saved->surface) saved->surface->Release();
  *saved = {};
}
