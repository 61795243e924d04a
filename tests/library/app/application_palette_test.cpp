// The application's palette: what the mode services answer with it, and how
// it reaches the play windows' device contexts and drawing surfaces.
#include <gtest/gtest.h>

#include "app/application_palette.h"
#include "app/media_app.h"
#include "palettes/log_palette.h"
#include "palettes/shared_palette.h"
#include "qvx/display_modes.h"
#include "qvx/surface_handle.h"
#include "support/media_app_holder.h"
#include "support/memory_surface.h"
#include "support/recording_surface.h"
#include "windows/play_window.h"

namespace {

using qvx::test::MediaAppHolder;

// A GDI palette of a ramp tinted by `blue`, entry 77 the darkest after 0.
HPALETTE RampPalette(BYTE blue) {
  // 0x300 is the version number that GDI expects in a logical palette. Entry 200, for example,
  // becomes red 232, green 55 and the given blue. Setting bit 0x20 keeps red at 32 or more, which
  // leaves entry 77, set below to red 1, clearly the nearest to black.
  qvx::lib::LogPaletteOf<256> colours{0x300, 256, {}};
  for (int i = 0; i < 256; ++i) colours.entries[i] = PALETTEENTRY{BYTE(i | 0x20), BYTE(255 - i), blue, 0};
  colours.entries[77] = PALETTEENTRY{1, 0, 0, 0};
  return CreatePalette(colours.AsLogPalette());
}

// Leaves out the flags byte, so comparisons concern the colour alone.
COLORREF ColourOf(const SharedPalette* palette, int index) {
  const PALETTEENTRY& e = palette->entries[index];
  return RGB(e.peRed, e.peGreen, e.peBlue);
}

// A play window record with a device context of its own and an 8-bit
// drawing surface.
struct TestWindow {
  // A memory device context lets palettes be selected without touching the screen. The members are
  // declared in the order they are set up here.
  explicit TestWindow(MediaApp* app) : record(qvx::lib::NewPlayWindowRecord(app)), dc(CreateCompatibleDC(nullptr)) {
    record->keptDC = dc;
    drawing.SetSurfaceImplementation(qvx::test::NewMemorySurface(8, 4, 4).release());
    // The record points into this struct, so a TestWindow must stay where it was built and must
    // not be copied.
    record->surface0 = &drawing;
  }
  // The record refers to both the device context and the surface, so it goes first; the surface
  // handle is destroyed after this body. Tests declare the application before their windows, so it
  // still exists when the record is freed.
  ~TestWindow() {
    qvx::lib::FreePlayWindowRecord(record);
    DeleteDC(dc);
  }
  // Asks GDI for the palette rather than the record, so the tests can check that the two agree.
  HPALETTE SelectedInDC() const { return static_cast<HPALETTE>(GetCurrentObject(dc, OBJ_PAL)); }
  SharedPalette* SurfacePalette() const { return drawing.GetSurfaceImplementation()->palette; }

  cSurfaceHandle drawing;
  PlayWindow* record;
  HDC dc;
};

TEST(ApplicationPalette, ModeServicesAnswerWithIt) {
  MediaAppHolder app(RampPalette(40));
  EXPECT_EQ(GetModePaletteColor(app, 3, 200), RGB(200 | 0x20, 55, 40));
  EXPECT_NE(GetModePaletteColor(nullptr, 3, 200), RGB(200 | 0x20, 55, 40));
  // The colour is exactly that of entry 200, so no other entry can be nearer.
  EXPECT_EQ(GetModeNearestIndex(app, 3, RGB(200 | 0x20, 55, 40)), 200);
  EXPECT_EQ(GetModePaletteColor(app, 2, 9), RGB(255, 0, 0));  // other modes keep their defaults
  // Entry 77 is red 1 with no green or blue. Without an application the answer comes from
  // elsewhere and is 4.
  EXPECT_EQ(GetMediaAppBlackIndex(app), 77);
  EXPECT_EQ(GetMediaAppBlackIndex(nullptr), 4);
  // With no destination to fill, the call still reports the number of entries.
  LOGPALETTE* none = nullptr;
  EXPECT_EQ(GetModePaletteEntries(none, 3, app), 256);
}

TEST(ApplicationPalette, ReplacingItSwitchesTheWindowsOnTheOldOne) {
  MediaAppHolder app(RampPalette(40));
  TestWindow onOld(app);
  TestWindow elsewhere(app);
  // Kept for comparison while the old palette is in place; it should not be used after the
  // replacement.
  const HPALETTE oldGdi = app->palette->gdiPalette;
  const HPALETTE stock = onOld.SelectedInDC();
  qvx::lib::SelectWindowPalette(onOld.record, app->palette);
  EXPECT_EQ(onOld.record->selectedPalette, oldGdi);
  EXPECT_EQ(onOld.record->previousPalette, stock);
  EXPECT_EQ(onOld.SelectedInDC(), oldGdi);
  EXPECT_EQ(onOld.SurfacePalette(), app->palette);
  // This window is put on a foreign palette, in its device context and its record alike, so the
  // replacement must pass it by.
  HPALETTE other = RampPalette(90);
  SelectPalette(elsewhere.dc, other, FALSE);
  elsewhere.record->selectedPalette = other;

  HPALETTE next = RampPalette(60);
  SetMediaAppPalette(app, next, nullptr);
  // Entry 5 has red 37 and green 250 in either ramp; the blue of 60 instead of 40 shows that the
  // new one was taken.
  EXPECT_EQ(ColourOf(app->palette, 5), RGB(5 | 0x20, 250, 60));
  EXPECT_EQ(app->palette->gdiPalette, next);
  EXPECT_EQ(app->offscreen->palette, app->palette);
  EXPECT_EQ(onOld.SelectedInDC(), next);
  EXPECT_EQ(onOld.record->selectedPalette, next);
  EXPECT_EQ(onOld.record->previousPalette, stock);  // the first one is kept
  EXPECT_EQ(onOld.SurfacePalette(), app->palette);
  EXPECT_EQ(elsewhere.SelectedInDC(), other);
  EXPECT_NE(elsewhere.SurfacePalette(), app->palette);

  // The same palette again changes nothing.
  SharedPalette* current = app->palette;
  // Setting the palette it already has must neither add a reference, which would leak the record,
  // nor drop one, which could free it while in use.
  const std::int32_t references = current->referenceCount;
  SetMediaAppPalette(app, nullptr, current);
  EXPECT_EQ(app->palette, current);
  EXPECT_EQ(current->referenceCount, references);

  qvx::lib::RestoreWindowPalette(onOld.record);
  EXPECT_EQ(onOld.SelectedInDC(), stock);
  EXPECT_EQ(onOld.record->selectedPalette, nullptr);
  // A palette should not be deleted while selected in a device context, so the default one goes
  // back first. It is a stock object, so the handle read from the other context serves here too.
  SelectPalette(elsewhere.dc, stock, FALSE);
  DeleteObject(other);
}

TEST(ApplicationPalette, RealizingSelectsIntoEveryWindowInThe8BitModeOnly) {
  MediaAppHolder app;
  TestWindow first(app);
  TestWindow second(app);
  HPALETTE gdi = RampPalette(30);
  // In the 24-bit mode the application takes the palette but leaves the windows' device contexts
  // alone.
  SetMediaAppDisplayMode(app, qvx::kMode24Bit);
  RealizeMediaAppPalette(app, gdi);
  EXPECT_EQ(app->palette->gdiPalette, gdi);
  EXPECT_EQ(first.record->selectedPalette, nullptr);

  SetMediaAppDisplayMode(app, qvx::kMode8Bit);
  // The same GDI palette is passed again, so realizing must reach the windows even though the
  // application's palette does not change.
  RealizeMediaAppPalette(app, gdi);
  for (const TestWindow* window : {&first, &second}) {
    EXPECT_EQ(window->SelectedInDC(), gdi);
    EXPECT_EQ(window->SurfacePalette(), app->palette);
  }
  qvx::lib::RestoreWindowPalette(first.record);
  qvx::lib::RestoreWindowPalette(second.record);
}

TEST(ApplicationPalette, AFullScreenWindowKeepsPalettesOutOfOtherWindows) {
  MediaAppHolder app(RampPalette(20));
  TestWindow window(app);
  qvx::test::CallLog log;
  cSurfaceHandle screenSurface;
  screenSurface.SetSurfaceImplementation(new qvx::test::RecordingSurface(log, 4, 4));
  PlayWindow* fullScreen = qvx::lib::NewPlayWindowRecord(app);
  // The desktop's window supplies a valid handle without a window having to be created.
  fullScreen->window = GetDesktopWindow();
  fullScreen->surface0 = &screenSurface;
  ASSERT_NE(SetPlayWindowDisplayMode(fullScreen, 640, 480, 8), 0);

  qvx::lib::SelectWindowPalette(window.record, app->palette);
  EXPECT_EQ(window.record->selectedPalette, nullptr);
  EXPECT_EQ(window.SurfacePalette(), app->palette);  // the surface gets it all the same

  // The option belongs to the window that holds the screen, not to the one asking for the palette.
  fullScreen->options |= qvx::kOptionPaletteInFullScreen;
  qvx::lib::SelectWindowPalette(window.record, app->palette);
  EXPECT_EQ(window.record->selectedPalette, app->palette->gdiPalette);
  qvx::lib::RestoreWindowPalette(window.record);
  // The display mode is given back before the record it was switched for is freed.
  EXPECT_EQ(RestorePlayWindowDisplayMode(), 1);
  qvx::lib::FreePlayWindowRecord(fullScreen);
}

TEST(ApplicationPalette, AnUnreadableGdiPaletteLeavesThePaletteAlone) {
  MediaAppHolder app;
  SharedPalette* before = app->palette;
  // The value is no palette handle, so its entries cannot be read and there is nothing to build a
  // new palette from.
  qvx::lib::SetMediaAppPaletteObject(app, reinterpret_cast<HPALETTE>(0x7777), nullptr);
  EXPECT_EQ(app->palette, before);
  EXPECT_EQ(app->palette->gdiPalette, nullptr);
}

}  // namespace
