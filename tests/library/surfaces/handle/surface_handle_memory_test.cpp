// Access straight to pixel memory (formats by depth, signed row steps, the
// block's bounds), the device-context clip bracket, and the system colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qvx/surface_handle.h"
#include "support/recording_surface.h"
#include "palettes/shared_palette.h"

namespace qvx::test {
namespace {

// Checks reads and writes that go straight to a pixel block the test owns, then the clip bracket
// around a device context and the table of system colours. UsePixels lays a recording surface over
// the block with a chosen pitch and row direction, the handle takes the surface, and the bytes are
// compared directly. Without such a block the handle falls back to the surface's GetPixel. The
// clip test works on a real GDI memory context. The colour test changes global state, so its steps
// depend on their order.
struct PixelFormatRow {
  std::int32_t depth;
  COLORREF32 written;              // given to SetPixelFast
  std::vector<std::uint8_t> bytes;  // what lands in memory
  COLORREF32 read;                 // what GetPixelFast gives back
};

TEST(FastPixels, WriteAndReadEachDepthsFormat) {
  // The colour is 0x00BBGGRR: blue FF, green 80, red 40. At 15 bits these shrink to 31, 16 and 8,
  // packed as 8 << 10 | 16 << 5 | 31 = 0x221F and stored low byte first. At 16 bits green keeps
  // six bits, giving 0x441F. Reading shifts the bits back and leaves the low ones zero, so blue
  // returns as F8.
  const PixelFormatRow rows[] = {
      {15, 0x00FF8040, {0x1F, 0x22}, 0x00F88040},
      {16, 0x00FF8040, {0x1F, 0x44}, 0x00F88040},
      {24, 0x00FF8040, {0xFF, 0x80, 0x40}, 0x00FF8040},
      {32, 0x00FF8040, {0xFF, 0x80, 0x40, 0xEE}, 0x00FF8040},  // the fourth byte stays
  };
  CallLog log;
  for (const PixelFormatRow& row : rows) {
    for (bool bottomUp : {false, true}) {
      SCOPED_TRACE(row.depth * 10 + bottomUp);
      auto* surface = new RecordingSurface(log, 3, 2, row.depth);
      // Wider than any row here (3 pixels of 4 bytes make 12), so stepping by the width instead of
      // the pitch would miss the expected bytes.
      const std::int32_t pitch = 16;
      std::vector<std::uint8_t> block(pitch * 2, 0xEE);
      surface->UsePixels(block, pitch, bottomUp);
      cSurfaceHandle handle;
      handle.SetSurfaceImplementation(surface);
      handle.SetOrigin(100, 100);  // not applied: surface coordinates

      handle.SetPixelFast(2, 1, row.written);
      // Row 1 is the second row in memory top-down, the first bottom-up.
      const std::size_t at = (bottomUp ? 0 : pitch) + 2 * surface->bytesPerPixel;
      // At 24 bits the pixel (2, 1) starts at byte 16 + 6 = 22 top-down and at byte 6 bottom-up.
      EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + at, block.begin() + at + row.bytes.size()), row.bytes);
      EXPECT_EQ(handle.GetPixelFast(2, 1), row.read);
    }
  }
}

TEST(FastPixels, EightBitPixelsAreIndexesIntoThePalette) {
  CallLog log;
  auto* surface = new RecordingSurface(log, 4, 2, 8);
  std::vector<std::uint8_t> block(8, 0);
  surface->UsePixels(block, 4);
  SharedPalette palette{};
  palette.entries[5] = {1, 2, 3, 0};
  surface->palette = &palette;
  cSurfaceHandle handle;
  handle.SetSurfaceImplementation(surface);

  handle.SetPixelIndexFast(3, 1, 5);
  // Row 1 starts at byte 4, and column 3 at one byte per pixel gives byte 7.
  EXPECT_EQ(block[7], 5);
  EXPECT_EQ(handle.GetPixelIndexFast(3, 1), 5);
  EXPECT_EQ(handle.GetPixelFast(3, 1), 0x00030201u);

  // Colours are written as the nearest index of the surface's palette.
  palette.entries[9] = {200, 100, 50, 0};
  // Red C8, green 64 and blue 32 are 200, 100 and 50, an exact match for entry 9. The next colour
  // is one step of red away from entry 5 and much further from the black entries, so it becomes 5.
  handle.SetPixelFast(0, 0, 0x003264C8);
  EXPECT_EQ(block[0], 9);
  handle.SetPixelFast(1, 0, 0x00030202);
  EXPECT_EQ(block[1], 5);
  // The palette is a local of this test, so it is detached before the handle releases the surface.
  surface->palette = nullptr;
}

TEST(FastPixels, StayInsideThePixelBlock) {
  CallLog log;
  auto* surface = new RecordingSurface(log, 3, 2, 24);
  // Two rows of 12 bytes leave 8 spare bytes. A write at column 3 would land in the padding at
  // byte 9 and one at row 2 in the spare part at byte 24, where the comparison with `before` would
  // show it.
  std::vector<std::uint8_t> block(32, 0xEE);
  surface->UsePixels(block, 12);
  cSurfaceHandle handle;
  handle.SetSurfaceImplementation(surface);
  const std::vector<std::uint8_t> before = block;
  for (const POINT p : {POINT{-1, 0}, POINT{3, 0}, POINT{0, -1}, POINT{0, 2}, POINT{100000, 100000}}) {
    handle.SetPixelFast(p.x, p.y, 0x123456);
    EXPECT_EQ(handle.GetPixelFast(p.x, p.y), 0u);
  }
  EXPECT_EQ(block, before);
  // Index access only on 8-bit surfaces.
  handle.SetPixelIndexFast(0, 0, 1);
  EXPECT_EQ(block, before);
  EXPECT_EQ(handle.GetPixelIndexFast(0, 0), 0);
}

TEST(FastPixels, WithoutPixelMemoryReadThroughGetPixelWithTheOrigin) {
  CallLog log;
  auto* surface = new RecordingSurface(log, 3, 2, 24);
  cSurfaceHandle handle;
  handle.SetSurfaceImplementation(surface);
  handle.SetOrigin(10, 20);
  // This path does apply the origin, unlike access to the block: 12 - 10 and 21 - 20 give the
  // surface position (2, 1).
  EXPECT_EQ(handle.GetPixelFast(12, 21), 0x00332211u);
  EXPECT_EQ(LastCallOf(log, surface).operation, "GetPixel");
  EXPECT_EQ(LastCallOf(log, surface).arguments, (std::vector<double>{2, 1}));
}

TEST(DeviceContextClip, NarrowsToTheClipRectangleInHandleCoordinatesAndGivesItBack) {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // A new memory context holds a 1 by 1 bitmap, which would limit the clip box. The larger one
  // leaves room for the rectangles below.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 200);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ previous = ::SelectObject(dc, bitmap);

  CallLog log;
  cSurfaceHandle handle;
  handle.SetSurfaceImplementation(new RecordingSurface(log, 40, 30));
  handle.SetOrigin(10, 20);

  // The round without a region must come first, because the context has no clip region only until
  // one is selected.
  for (bool priorRegion : {false, true}) {
    SCOPED_TRACE(priorRegion);
    if (priorRegion) {
      HRGN region = ::CreateRectRgn(0, 0, 100, 100);
      ::SelectClipRgn(dc, region);
      ::DeleteObject(region);
    }
    // A null result means there was no region before, and RestoreDCClip must then remove clipping
    // altogether instead of selecting an old region.
    HRGN saved = handle.ApplyClipToDC(dc);
    EXPECT_EQ(saved != nullptr, priorRegion);
    RECT box{};
    ::GetClipBox(dc, &box);
    // The surface is 40 by 30 at origin (10, 20), so the box ends at (50, 50). The prior region of
    // 100 by 100 contains it, and both rounds expect the same box.
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 50);
    EXPECT_EQ(box.bottom, 50);

    handle.RestoreDCClip(dc, saved);
    // GetClipRgn fills an existing region, so an empty one is made first. It answers 1 when the
    // context has a clip region and 0 when it has none.
    HRGN now = ::CreateRectRgn(0, 0, 0, 0);
    const int hasRegion = ::GetClipRgn(dc, now);
    EXPECT_EQ(hasRegion, priorRegion ? 1 : 0);
    if (priorRegion) {
      ::GetRgnBox(now, &box);
      EXPECT_EQ(box.right, 100);
    }
    ::DeleteObject(now);
  }
  ::SelectObject(dc, previous);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

TEST(SystemColors, TableIsReadOnceAndOtherIndexesAskTheSystem) {
  // Marks the table as not yet read, whatever ran earlier in the process, so the next
  // GetSystemColor has to fill it.
  SystemColorsRead = 0;
  SystemColorTable[25] = 0xABCDEF;
  EXPECT_EQ(GetSystemColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
  EXPECT_NE(SystemColorsRead, 0);
  EXPECT_EQ(SystemColorTable[25], 0xABCDEFu);  // not a system colour: kept

  // Read once: later reads come from the table.
  SystemColorTable[COLOR_WINDOW] = 0x010203;
  EXPECT_EQ(GetSystemColor(COLOR_WINDOW), 0x010203u);
  // Outside 0..28, negative included, the system answers.
  // (Indexing the table with the lowest index would reach far outside the library.)
  for (std::int32_t index : {-1, INT32_MIN, 29, 40}) EXPECT_EQ(GetSystemColor(index), ::GetSysColor(index)) << index;

  RefreshSystemColors();
  EXPECT_EQ(SystemColorTable[COLOR_WINDOW], ::GetSysColor(COLOR_WINDOW));
  SystemColorsRead = 0;
  SystemColorTable[COLOR_WINDOW] = 0x010203;
  RefreshSystemColors();  // never read: nothing
  EXPECT_EQ(SystemColorTable[COLOR_WINDOW], 0x010203u);
  // Unlike RefreshSystemColors, this fills the table even while the flag is 0.
  ReadSystemColors();
  EXPECT_EQ(SystemColorTable[COLOR_WINDOW], ::GetSysColor(COLOR_WINDOW));
}

}  // namespace
}  // namespace qvx::test
