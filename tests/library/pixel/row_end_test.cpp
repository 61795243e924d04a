// No routine of any depth, in any variant of the vector kernels, reads or
// writes past the end of a row: surfaces, alpha planes, transparent-run
// forms and stretch rows end exactly at a no-access page, so a single byte
// too many faults.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "pixel/pixel8.h"
#include "support/guarded_memory.h"
#include "support/vector_levels.h"
#include "test_palette.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using qvx::test::GuardedBlock;
using testing::TestPalette;

using testing::RedBluePalette;

// A top-down surface whose rows follow each other without padding, so that
// the last row's last byte is the last byte before the guard page.
class GuardedSurface {
 public:
  // Without an alpha plane alpha_ is still a block of one byte, but the descriptor's alpha fields
  // stay as SurfaceDescriptor{} leaves them, so the routines see a plain surface.
  GuardedSurface(std::int32_t depth, std::int32_t w, std::int32_t h, bool alphaPlane = false, bool mmx = false)
      : bytes_(BytesPerPixelOfDepth(depth)),
        pixels_(static_cast<std::size_t>(w) * h * bytes_, 0x5A),
        alpha_(alphaPlane ? static_cast<std::size_t>(w) * h : 1, 0) {
    d = SurfaceDescriptor{};
    d.width = w;
    d.height = h;
    d.clipRight = w;
    d.clipBottom = h;
    d.depth = depth;
    d.formatIndex = FormatIndexOfDepth(depth);
    d.flags = mmx ? kFeatureMmx : 0;
    d.palette = RedBluePalette().get();
    d.allocation = d.pixels = pixels_.data();
    // The step equals the row's exact byte count: any padding would put spare bytes between the
    // last pixel and the guard page and hide an overrun.
    d.pitch = d.rowStep = w * bytes_;
    d.bytesPerPixel = bytes_;
    d.routines = RoutineRowOf(d.formatIndex);
    if (alphaPlane) {
      // 97 is odd, so the alphas run through all 256 values before they repeat: 0, 97, 194, 35 and
      // so on.
      for (std::size_t i = 0; i < alpha_.size(); ++i) alpha_.data()[i] = static_cast<std::uint8_t>(i * 97);
      d.alphaAllocation = d.alpha = alpha_.data();
      d.alphaPitch = d.alphaRowStep = w;
    }
    // Runs of transparent and opaque pixels; 1 is the transparent value.
    d.transparentValue = 1;
    // i runs on across the rows, so the pattern shifts from row to row: at width 37 the first
    // transparent pixel is in column 1 of row 0 but in column 0 of row 1.
    for (std::int32_t i = 0; i < w * h; ++i) {
      const std::uint32_t v = i % 3 == 1 ? 1 : 0xA5C3E7F1u >> (i % 5);
      std::memcpy(pixels_.data() + static_cast<std::size_t>(i) * bytes_, &v, bytes_);
    }
  }
  bool ok() const { return pixels_.data() != nullptr && alpha_.data() != nullptr; }

  // Points into the two blocks below, so a copy of it, such as `packed` in the test, is usable
  // only while this object lives.
  SurfaceDescriptor d;

 private:
  // Must stay declared before pixels_, whose size is computed from it: members are initialised in
  // the order of their declaration.
  std::int32_t bytes_;
  GuardedBlock pixels_;
  GuardedBlock alpha_;
};

// Returns the XOR of the two colours. The test only asks which bytes are touched, so the value
// itself does not matter.
COLORREF32 WINAPI Swap(COLORREF32 destination, COLORREF32 source, qvx::Word) { return destination ^ source; }

constexpr std::int32_t kRowEndDepths[] = {8, 15, 16, 24, 32};

// No pixel is compared here: the test passes when nothing faults. What counts is therefore that
// the rectangles reach the last column of the last row, where the next byte is the guard page.
TEST(RowEnds, NoRoutineTouchesABytePastARow) {
  for (const VectorLevel level : test::SupportedVectorLevels()) {
    const test::VectorLevelScope scope(level);
    for (const std::int32_t depth : kRowEndDepths) {
      // At width 37 a row has 37, 74, 111 or 148 bytes, which leaves 5, 10, 15 or 4 after steps of
      // 16; widths 1 and 2 are shorter than one such step.
      for (const std::int32_t w : {1, 2, 7, 37}) {
        SCOPED_TRACE(::testing::Message() << test::VectorLevelName(level) << " depth " << depth << " width " << w);
        const std::int32_t h = 3;
        GuardedSurface source(depth, w, h), withAlpha(depth, w, h, true);
        ASSERT_TRUE(source.ok() && withAlpha.ok());
        const PixelRoutineRow& row = *source.d.routines;
        for (const bool mmx : {false, true}) {
          GuardedSurface d(depth, w, h, false, mmx);
          SurfaceDescriptor* dd = &d.d;
          row.setPixel(dd, w - 1, h - 1, RGB(1, 2, 3));
          row.getPixel(dd, w - 1, h - 1);
          row.fill(dd, 0, 0, dd->rowStep, w, h, depth == 8 ? 2 : RGB(4, 5, 6));
          row.blitTransparent(dd, 0, 0, &source.d, 0, 0, w, h);
          row.blitTransparent(dd, 0, 0, &withAlpha.d, 0, 0, w, h);
          row.blitOpaque(dd, 0, 0, &source.d, 0, 0, w, h);
          for (std::int32_t code = 1; code <= 12; ++code) {
            row.blitTransparentInk(dd, 0, 0, &source.d, 0, 0, w, h, code, 0x40000000 | 40);
            row.blitTransparentInk(dd, 0, 0, &withAlpha.d, 0, 0, w, h, code, 0x40000000 | 40);
            row.blitOpaqueInk(dd, 0, 0, &source.d, 0, 0, w, h, code, 0x40000000 | 40);
          }
          row.blitTransparentCallback(dd, 0, 0, &source.d, 0, 0, w, h, Swap, 0);
          row.blitOpaqueCallback(dd, 0, 0, &source.d, 0, 0, w, h, Swap, 0);
          // A single column has nothing to swap, so width 1 is left out.
          if (w >= 2) row.mirrorRows(dd, 0, 0, dd->rowStep, w, h);
          if (depth == 8) {
            ReplaceColorRoutine8(dd, 0, 0, w, h, 3, 2);
          } else {
            row.replaceColor(dd, 0, 0, w, h, w * dd->bytesPerPixel, RGB(9, 9, 9), RGB(4, 5, 6));
          }
        }
        // Every pair of depths is converted, equal ones included, and both the source and the new
        // destination end at a guard page.
        for (const std::int32_t to : kRowEndDepths) {
          GuardedSurface d(to, w, h);
          row.convertRows(&d.d, 0, 0, w * d.d.bytesPerPixel, &source.d, 0, 0, w, h);
        }

        // The form in a block of exactly its size, without the spare bytes.
        std::uint8_t header[12];
        const std::uint32_t total = row.compressedSize(header, source.d.pixels, w, h, source.d.rowStep, 1);
        GuardedBlock form(total);
        ASSERT_NE(form.data(), nullptr);
        // The header from compressedSize goes in before compress runs. The block has exactly
        // `total` bytes, so a measured size that is one byte too small makes compress fault.
        std::memcpy(form.data(), header, sizeof header);
        row.compress(form.data(), source.d.pixels, w, h, source.d.rowStep, 1);
        SurfaceDescriptor packed = source.d;
        packed.pixels = packed.allocation = form.data();
        // The pixels and the routine row have to change together: the plain row would read the
        // counts and offsets of the form as pixels.
        packed.routines = CompressedRoutineRowOf(packed.formatIndex);
        for (const bool mmx : {false, true}) {
          GuardedSurface d(depth, w, h, false, mmx);
          // Column 0 decodes whole rows; column w - 1 has to pass over everything before the last
          // pixel and then draws just that one. The destination column is the same, so both end at
          // the guard.
          for (const std::int32_t sx : {0, w - 1}) {
            const PixelRoutineRow& compressed = *packed.routines;
            compressed.blitTransparent(&d.d, sx, 0, &packed, sx, 0, w - sx, h);
            compressed.blitOpaque(&d.d, sx, 0, &packed, sx, 0, w - sx, h);
            for (std::int32_t code = 1; code <= 12; ++code) {
              compressed.blitTransparentInk(&d.d, sx, 0, &packed, sx, 0, w - sx, h, code, 0x40000000 | 40);
              compressed.blitOpaqueInk(&d.d, sx, 0, &packed, sx, 0, w - sx, h, code, 0x40000000 | 40);
            }
          }
        }

        // Fetch the last pixel; stretch from and into rows that end at a guard.
        const std::uint8_t* last = source.d.PixelAddress(w - 1, h - 1);
        // The routine takes the address of the pointer, hence the named variable. At 24 bits the
        // pixel starts three bytes before the guard page, so a four-byte load would fault.
        PixelFetchRoutineOf(source.d.formatIndex)(&last);
        for (const std::int32_t to : {1, 3, 2 * w + 1}) {
          GuardedBlock into(static_cast<std::size_t>(to) * source.d.bytesPerPixel);
          // Target pixels per source pixel in 16.16 fixed point, rounded down. For w = 37 and to =
          // 75 it is 132843, and 37 steps add up to 4915191, just short of 75 * 65536 = 4915200;
          // the last target pixel must still come from inside the row.
          const std::uint32_t step = (static_cast<std::uint32_t>(to) << 16) / w;
          const std::uint8_t* lastRow = source.d.PixelAddress(0, h - 1);
          StretchRowRoutineOf(source.d.formatIndex)(lastRow, into.data(), w, to, step);
          StretchRowClippedRoutineOf(source.d.formatIndex)(lastRow, into.data(), w, to, step, 0, 0, to);
        }
      }
    }
  }
}

}  // namespace
}  // namespace qvx::pixel
