// The window update: gathering 1000 small dirty rectangles a frame, and
// copying a 640x480 window surface to its window with 1, 50 and 500 dirty
// rectangles (MPix/s of the pixels copied, and the ratio of their bytes per
// second to memcpy's bandwidth).
#include <string>
#include <vector>

#include "harness.h"
#include "palettes/shared_palette.h"
#include "play_area.h"
#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "surfaces/factory/surface_prototypes.h"

namespace {

constexpr std::int32_t kWidth = bench::kPlayAreaWidth;
constexpr std::int32_t kHeight = bench::kPlayAreaHeight;

// Scattered 8x8 rectangles, many of them overlapping one another.
void GatherRects(PlayWindow* window) {
  std::vector<RECT> rects;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 1664525 + 1013904223;
    // The remainder keeps the whole rectangle inside the area: x is at most kWidth - 9, so its
    // right edge is at most kWidth - 1. The shifts take x and y from different low ends of the
    // seed.
    const auto x = static_cast<std::int32_t>((seed >> 8) % (kWidth - 8));
    const auto y = static_cast<std::int32_t>((seed >> 20) % (kHeight - 8));
    rects.push_back({x, y, x + 8, y + 8});
  }
  const double seconds = bench::FastestSeconds([&] {
    // Emptied inside the timed run, so that each run gathers the same 1000 rectangles from
    // nothing.
    ClearUpdateRects(window);
    for (const RECT& r : rects) AddUpdateRect(window, &r);
    bench::Keep(GetUpdateRects(window)->count);
  });
  // Millions of rectangles per second: a run of 50 us gives 20.
  bench::Report("AddUpdateRect, 1000 scattered 8x8 per frame", 1000 / seconds / 1e6, "Mrect/s");
}

// `count` tiles of a grid over the window, whole window for 1.
std::vector<RECT> Tiles(std::int32_t count) {
  if (count == 1) return {{0, 0, kWidth, kHeight}};
  // The tile size must leave room for the count. At 640x480, 64 pixels give 10 x 7 = 70 tiles,
  // enough for 50, and 16 pixels give 40 x 30 = 1200, enough for 500.
  const std::int32_t size = count <= 50 ? 64 : 16;
  std::vector<RECT> tiles;
  // Both loops test the count, so filling stops in mid-row: 500 tiles are 12 full rows of 40 and
  // 20 more.
  for (std::int32_t y = 0; y + size <= kHeight && std::int32_t(tiles.size()) < count; y += size) {
    for (std::int32_t x = 0; x + size <= kWidth && std::int32_t(tiles.size()) < count; x += size) {
      tiles.push_back({x, y, x + size, y + size});
    }
  }
  return tiles;
}

void MeasureUpdate(PlayWindow* window, const cSurfaceHandle& surface, std::int32_t count) {
  const std::vector<RECT> tiles = Tiles(count);
  double pixels = 0;
  // Tiles never overlap, so the sum counts each pixel once: 50 tiles of 64x64 are 204,800 pixels.
  for (const RECT& t : tiles) pixels += double(t.right - t.left) * (t.bottom - t.top);
  const double seconds = bench::FastestSeconds([&] {
    // Marking the tiles is timed together with the copy, as a frame would pay for both.
    for (const RECT& t : tiles) AddUpdateRect(window, &t);
    UpdatePlayWindow(window);
  });
  const double bytes = pixels * surface.implementation->bytesPerPixel;
  bench::Report("UpdatePlayWindow 640x480x32, " + std::to_string(count) + " dirty", pixels / seconds / 1e6, "MPix/s",
                bytes / seconds / bench::References().memcpyBytesPerSecond);
}

void Suite() {
  AttachSurfaceLibrary();
  CaptureSystemPalette();
  {
    // The inner block ends the surface handle's life before the two thread detaches below.
    MediaApp* app = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
    PlayWindow* window = app ? bench::MakePlayArea(app) : nullptr;
    cSurfaceHandle surface;
    if (window && surface.Create(kWidth, kHeight, qvx::lib::DibSectionPrototype(32)) &&
        AttachWindowSurface(window, &surface)) {
      // Shown without being activated, so the bench does not take the focus.
      ShowWindow(GetPlayWindowHandle(window), SW_SHOWNA);
      surface.FillRect(0, 0, kWidth, kHeight, 0x00336699);
      GatherRects(window);
      for (const std::int32_t count : {1, 50, 500}) MeasureUpdate(window, surface, count);
    } else {
      // Reached when any step of the chain above fails, so the suite still reports a line, with
      // the figure 0.
      bench::Report("UpdatePlayWindow (no window)", 0, "MPix/s");
    }
    DestroyMediaApp(app);
  }
  DetachPaletteThread();
  DetachSurfaceLibraryThread();
}

const bench::Register kRegister("window", Suite);

}  // namespace
