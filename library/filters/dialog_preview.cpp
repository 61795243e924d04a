/*
 * Draws the preview off screen on a 24-bit canvas and copies it to the dialog in one step, so the
 * background, the image and the frame appear together. Without a preview it draws straight into
 * the device context. The palette selection spans the whole drawing and is undone on every way
 * out.
 */
#include "filters/dialog_preview.h"

#include "filters/preview_fit.h"
#include "palettes/shared_palette.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

namespace qvx::lib {

namespace {

constexpr std::int32_t kCanvasDepth = 24;

// On a display of 8 bits or less: the preview's palette selected into the
// device context (or a halftone palette, deleted afterwards).
class PaletteSelection {
 public:
  PaletteSelection(HDC dc, cSurfaceHandle& preview) : dc_(dc) {
    if (GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) > 8) return;
    // Only a preview of 8 bits or less brings its own palette; deeper ones use the halftone
    // palette. Only the palette made here is kept in `made_` and deleted.
    SharedPalette* shared = preview.GetDepth() <= 8 ? preview.GetPalette() : nullptr;
    HPALETTE palette = shared ? GetSharedPaletteHandle(shared) : nullptr;
    if (!palette) palette = made_ = CreateHalftonePalette(dc);
    if (!palette) return;
    previous_ = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  ~PaletteSelection() {
    // The old palette goes back first, since a palette should not be deleted while it is still
    // selected.
    if (previous_) SelectPalette(dc_, previous_, FALSE);
    if (made_) DeleteObject(made_);
  }
  PaletteSelection(const PaletteSelection&) = delete;
  PaletteSelection& operator=(const PaletteSelection&) = delete;

 private:
  HDC dc_;
  HPALETTE made_ = nullptr;
  HPALETTE previous_ = nullptr;
};

}  // namespace

void DrawPreviewArea(HDC dc, const RECT& area, cSurfaceHandle* preview) {
  const std::int32_t width = area.right - area.left;
  const std::int32_t height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  if (!preview) {
    RECT edge = area;
    FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    return;
  }
  PaletteSelection selection(dc, *preview);
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, kCanvasDepth, kTypeDibSectionWithDC, kDriverBuiltIn);
  cSurfaceHandle canvas;
  if (!canvas.Create(width, height, prototype)) return;
  canvas.Fill(GetSysColor(COLOR_BTNFACE));
  const PreviewPlacement place = FitPreview(preview->GetWidth(), preview->GetHeight(), width, height);
  // An image that keeps its size is copied pixel for pixel; only a changed size goes through the
  // stretch.
  if (place.width == preview->GetWidth() && place.height == preview->GetHeight()) {
    preview->Blit(canvas, place.x, place.y, qvx::kBlitOpaque, 0, 0, 0);
  } else {
    preview->Stretch(canvas, place.x, place.y, place.width, place.height, qvx::kBlitOpaque, 0, 0, 0);
  }
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // The frame is drawn over the image. The shadow lines come last, so they take the top right and
  // bottom left corner pixels.
  canvas.FillRect(0, 0, width, 1, highlight);
  canvas.FillRect(0, 0, 1, height, highlight);
  canvas.FillRect(0, height - 1, width, 1, shadow);
  canvas.FillRect(width - 1, 0, 1, height, shadow);
  if (HDC source = canvas.GetDC()) {
    BitBlt(dc, area.left, area.top, width, height, source, 0, 0, SRCCOPY);
    canvas.ReleaseDC(source);
  }
}

}  // namespace qvx::lib
