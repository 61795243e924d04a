// Pixel routines of 8, 16 and 24 bits over a 640x480 frame: opaque and
// transparent blits (plain and compressed source), the 16-bit blend ink,
// and 8-bit blits whose colours go through the palette's 5-5-5 cache. Each
// figure is MPix/s and the ratio of its pixel bytes per second to memcpy's
// bandwidth measured in the same run.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "pixel/formats.h"
#include "pixel/routine_table.h"
#include "palettes/shared_palette.h"

namespace {

// Blits between surfaces that live in plain vectors, calling the routines through the row held in
// the source's descriptor. Suite first captures and locks the shared palette, then for each depth
// builds a destination and its sources, paints them with fixed seeds and passes them to Measure.
// Measure times one kind of blit and reports it. A destination is reused from one figure to the
// next, so each blit writes over what the last one left.
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;

// A top-down surface over its own memory; 8-bit surfaces share `palette`.
struct Surface {
  Surface(std::int32_t depth, bool mmx, SharedPalette* palette, bool alphaPlane = false)
      : bytes(qvx::pixel::BytesPerPixelOfDepth(depth)),
        memory(static_cast<std::size_t>(kWidth) * kHeight * bytes),
        alphaMemory(alphaPlane ? static_cast<std::size_t>(kWidth) * kHeight : 0) {
    d = SurfaceDescriptor{};
    d.width = d.clipRight = kWidth;
    d.height = d.clipBottom = kHeight;
    d.depth = depth;
    d.formatIndex = qvx::pixel::FormatIndexOfDepth(depth);
    d.flags = mmx ? qvx::kFeatureMmx : 0;
    d.palette = palette;
    d.allocation = d.pixels = memory.data();
    // Rows follow each other without padding, 640 * 3 = 1920 bytes apart at 24 bits, and the step
    // is positive because the top row comes first in memory.
    d.pitch = d.rowStep = kWidth * bytes;
    d.bytesPerPixel = bytes;
    d.routines = qvx::pixel::RoutineRowOf(d.formatIndex);
    d.transparentValue = 1;
    if (alphaPlane) {
      d.alphaAllocation = d.alpha = alphaMemory.data();
      d.alphaPitch = d.alphaRowStep = kWidth;
    }
  }

  // Random opaque pixels with runs of 1 to 32 transparent ones making up
  // `percent` of the frame, as sprite outlines give.
  void Paint(int percent, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> run(1, 32), chance(0, 99);
    const std::size_t count = memory.size() / bytes;
    for (std::size_t i = 0; i < count;) {
      // The draw decides for a whole run, so 0 never gives a transparent run and 50 gives about
      // half of them. The share is approximate, since run lengths are random and the last run is
      // cut at the end of the frame.
      const bool transparent = chance(random) < percent;
      for (int n = run(random); n > 0 && i < count; --n, ++i) {
        // Setting bit 1 keeps an opaque value from ever equalling the transparent value 1, even
        // when only the low byte is copied: a random value ending in 01 becomes one ending in 03.
        std::uint32_t v = transparent ? 1 : (random() | 2);
        std::memcpy(memory.data() + i * bytes, &v, bytes);
      }
    }
    for (auto& a : alphaMemory) a = static_cast<std::uint8_t>(random());
  }

  // Declared before the vectors because members are initialised in declaration order and the size
  // of `memory` is computed from it.
  std::int32_t bytes;
  std::vector<std::uint8_t> memory;
  std::vector<std::uint8_t> alphaMemory;
  // Holds raw pointers into the two vectors, so it is valid only while this Surface lives and
  // neither vector is resized.
  SurfaceDescriptor d;
};

// The form of a whole surface, and a descriptor that reads it.
struct Compressed {
  explicit Compressed(const Surface& plain) : d(plain.d) {
    std::uint8_t header[12];
    const PixelRoutineRow* row = plain.d.routines;
    // The size must be known before the buffer can be made, so this pass yields the total and the
    // 12-byte header, which is put at the front of the form before compress is given the same
    // buffer.
    const std::uint32_t total = row->compressedSize(header, plain.d.pixels, kWidth, kHeight, plain.d.rowStep, 1);
    form.resize(total + 16);
    std::memcpy(form.data(), header, sizeof header);
    row->compress(form.data(), plain.d.pixels, kWidth, kHeight, plain.d.rowStep, 1);
    d.allocation = d.pixels = form.data();
    // Size, clip and depth stay those of the plain surface. Measure takes its routines from the
    // source, so changing the row here is what sends a blit down the compressed path.
    d.routines = qvx::pixel::CompressedRoutineRowOf(d.formatIndex);
  }
  std::vector<std::uint8_t> form;
  SurfaceDescriptor d;
};

enum class Blit { kOpaque, kTransparent, kOpaqueInk, kTransparentInk };

void Measure(const std::string& name, Surface& destination, const SurfaceDescriptor& source, Blit blit,
             std::int32_t ink = 0, qvx::Word parameter = 0) {
  // The source's row is used, not the destination's, because a compressed source needs routines
  // that can read its form.
  const PixelRoutineRow& row = *source.routines;
  SurfaceDescriptor* d = &destination.d;
  const double seconds = bench::FastestSeconds([&] {
    switch (blit) {
      case Blit::kOpaque:
        row.blitOpaque(d, 0, 0, &source, 0, 0, kWidth, kHeight);
        break;
      case Blit::kTransparent:
        row.blitTransparent(d, 0, 0, &source, 0, 0, kWidth, kHeight);
        break;
      case Blit::kOpaqueInk:
        row.blitOpaqueInk(d, 0, 0, &source, 0, 0, kWidth, kHeight, ink, parameter);
        break;
      case Blit::kTransparentInk:
        row.blitTransparentInk(d, 0, 0, &source, 0, 0, kWidth, kHeight, ink, parameter);
        break;
    }
    bench::Keep(destination.memory[destination.memory.size() / 2]);
  });
  // A worked case: 307200 pixels in 0.1 ms are 3072 MPix/s, and at 2 bytes a pixel 6.144e9
  // bytes/s, which is then divided by memcpy's rate.
  const double pixelsPerSecond = static_cast<double>(kWidth) * kHeight / seconds;
  bench::Report(name, pixelsPerSecond / 1e6, "MPix/s",
                pixelsPerSecond * destination.bytes / bench::References().memcpyBytesPerSecond);
}

void Suite() {
  SharedPalette* palette = CaptureSystemPalette();
  if (palette == nullptr || !LockSharedPaletteCache(palette)) {
    std::printf("depths: no thread palette\n");
    return;
  }
  for (const std::int32_t depth : {16, 24}) {
    const std::string prefix = std::to_string(depth) + "-bit ";
    Surface destination(depth, false, nullptr), solid(depth, false, nullptr), holes(depth, false, nullptr);
    destination.Paint(0, 1);
    solid.Paint(0, 2);
    holes.Paint(50, 3);
    Measure(prefix + "opaque copy", destination, solid.d, Blit::kOpaque);
    // Uses the same source as the opaque copy, so the gap between the two figures is what the
    // transparent routine costs when there is nothing to skip.
    Measure(prefix + "transparent blit 0%", destination, solid.d, Blit::kTransparent);
    Measure(prefix + "transparent blit 50%", destination, holes.d, Blit::kTransparent);
    Compressed packedHoles(holes);
    Measure(prefix + "transparent blit 50%, compressed", destination, packedHoles.d, Blit::kTransparent);
    Surface alpha(depth, false, nullptr, true);
    alpha.Paint(0, 4);
    // The same blitTransparent entry as before; the difference lies in the source descriptor,
    // which now carries an alpha plane.
    Measure(prefix + "alpha blend", destination, alpha.d, Blit::kTransparent);
  }
  for (const bool mmx : {false, true}) {
    const std::string path = mmx ? ", MMX" : ", plain";
    Surface destination(16, mmx, nullptr), solid(16, mmx, nullptr), holes(16, mmx, nullptr);
    destination.Paint(0, 1);
    solid.Paint(0, 2);
    holes.Paint(50, 3);
    Measure("16-bit blend ink, opaque" + path, destination, solid.d, Blit::kOpaqueInk, 1, 64);
    Measure("16-bit blend ink, transparent 50%" + path, destination, holes.d, Blit::kTransparentInk, 1, 64);
  }
  // 8 bits: the first call fills the cache, the timed ones find their colours there.
  Surface destination(8, false, palette), solid(8, false, palette), holes(8, false, palette);
  destination.Paint(0, 1);
  solid.Paint(0, 2);
  holes.Paint(50, 3);
  Measure("8-bit opaque copy", destination, solid.d, Blit::kOpaque);
  Measure("8-bit transparent blit 50%", destination, holes.d, Blit::kTransparent);
  for (const bool mmx : {false, true}) {
    // Only the destination's flags change here, while in the 16-bit loop the sources carry the
    // flag too.
    destination.d.flags = mmx ? qvx::kFeatureMmx : 0;
    const std::string path = mmx ? ", MMX" : ", plain";
    Measure("8-bit blend ink through the cache" + path, destination, solid.d, Blit::kOpaqueInk, 1, 64);
  }
  // Takes the destination off the MMX setting the loop ended with, so that the remaining figures
  // run without the flag.
  destination.d.flags = 0;
  Measure("8-bit add ink through the cache", destination, solid.d, Blit::kOpaqueInk, 9);
  Measure("8-bit blend ink, transparent 50%", destination, holes.d, Blit::kTransparentInk, 1, 64);
  Surface alpha(8, false, palette, true);
  alpha.Paint(0, 4);
  Measure("8-bit alpha blend through the cache", destination, alpha.d, Blit::kTransparent);
  // Has to follow the last Measure, as the 8-bit descriptors still hold this pointer until Suite
  // returns.
  ReleaseSharedPalette(palette);
  DetachPaletteThread();
}

const bench::Register kRegister("depths", Suite);

}  // namespace
