#include "app/application_palette.h"

#include "app/media_app.h"
#include "palettes/default_palettes.h"
#include "palettes/shared_palette.h"
#include "qvx/surface_handle.h"
#include "windows/play_window.h"
#include "windows/play_window_display_mode.h"

namespace lib = qvx::lib;

namespace {

bool InPaletteMode(const MediaApp* app) { return (app->modeWord & qvx::kDepthModeMask) == qvx::kMode8Bit; }

// The colours of a GDI palette (256 entries, missing ones black); false
// when it cannot be read.
bool ReadGdiPalette(HPALETTE gdiPalette, lib::LogPaletteOf<256>& out) {
  out = lib::LogPaletteOf<256>{lib::kPaletteVersion, 256, {}};
  return GetPaletteEntries(gdiPalette, 0, 256, out.entries) != 0;
}

HPALETTE GdiPaletteOf(const SharedPalette* palette) { return palette ? palette->gdiPalette : nullptr; }

// Replaces the application's palette when `replace`, then selects the
// current one into the windows that `selects` picks. The old palette is
// held until every window has let go of its GDI palette, which is deleted
// with the record.
template <typename Selects>
void ReplaceAndSelect(MediaApp* app, bool replace, HPALETTE gdiPalette, SharedPalette* palette, Selects selects) {
  SharedPalette* old = AddSharedPaletteReference(app->palette);
  const HPALETTE oldGdi = GdiPaletteOf(old);
  if (replace) lib::SetMediaAppPaletteObject(app, gdiPalette, palette);
  if (InPaletteMode(app)) {
    lib::ForEachPlayWindow(app, [&](PlayWindow* window) {
      if (selects(window, oldGdi)) lib::SelectWindowPalette(window, app->palette);
    });
  }
  ReleaseSharedPalette(old);
}

}  // namespace

void SetMediaAppPalette(MediaApp* app, HPALETTE gdiPalette, SharedPalette* palette) {
  if (!app) return;
  const bool differs = palette ? palette != app->palette : gdiPalette != GdiPaletteOf(app->palette);
  ReplaceAndSelect(app, differs, gdiPalette, palette,
                   [](const PlayWindow* window, HPALETTE oldGdi) { return window->selectedPalette == oldGdi; });
}

void RealizeMediaAppPalette(MediaApp* app, HPALETTE gdiPalette) {
  if (!app) return;
  const bool differs = gdiPalette != GdiPaletteOf(app->palette);
  ReplaceAndSelect(app, differs, gdiPalette, nullptr, [](const PlayWindow*, HPALETTE) { return true; });
}

namespace qvx::lib {

void SetMediaAppPaletteObject(MediaApp* app, HPALETTE gdiPalette, SharedPalette* palette) {
  if (!app) return;
  SharedPalette* next = nullptr;
  if (palette) {
    next = AddSharedPaletteReference(palette);
  } else if (gdiPalette) {
    LogPaletteOf<256> colours;
    if (!ReadGdiPalette(gdiPalette, colours)) return;
    next = AcquireSharedPalette(colours.AsLogPalette());
  } else {
    next = AcquireSharedPalette(DefaultPalette256().AsLogPalette());
  }
  // Without a palette (memory short, or a thread the library does not
  // know) the application keeps the one it has.
  if (!next) return;
  ReleaseSharedPalette(app->palette);
  app->palette = next;
  next->gdiPalette = gdiPalette;
  if (app->offscreen && app->offscreen->depth == 8) app->offscreen->SetPalette(next, 0);
}

void SelectWindowPalette(PlayWindow* window, SharedPalette* palette) {
  if (!window || !palette) return;
  const PlayWindow* fullScreen = DisplayModeWindow();
  const bool selectable = !fullScreen || (fullScreen->options & kOptionPaletteInFullScreen);
  if (palette->gdiPalette && window->keptDC && selectable) {
    if (const HPALETTE before = SelectPalette(window->keptDC, palette->gdiPalette, FALSE)) {
      if (!window->previousPalette) window->previousPalette = before;
      window->selectedPalette = palette->gdiPalette;
    }
  }
  if (window->surface0) window->surface0->SetPalette(palette, 0);
}

void RestoreWindowPalette(PlayWindow* window) {
  if (window->keptDC && window->previousPalette) SelectPalette(window->keptDC, window->previousPalette, FALSE);
  window->selectedPalette = nullptr;
  window->previousPalette = nullptr;
}

}  // namespace qvx::lib
