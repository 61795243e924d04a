// 32-bit pixel routines: opaque copy, transparent blit (plain and compressed
// source), blend ink and alpha blend, over a whole 640x480 frame and as
// 32x32 sprites tiled over such a frame. Each figure is MPix/s and the ratio
// of its pixel bytes per second (4 per pixel) to memcpy's bandwidth.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "pixel/formats.h"
#include "pixel/routine_table.h"

namespace {

using qvx::pixel::kFormat32;

// A top-down 32-bit surface over its own memory.
struct Surface {
  Surface(std::int32_t w, std::int32_t h, bool mmx, bool alphaPlane = false)
      : memory(static_cast<std::size_t>(w) * h * 4), alphaMemory(alphaPlane ? static_cast<std::size_t>(w) * h : 0) {
    d = SurfaceDescriptor{};
    d.width = w;
    d.height = h;
    d.clipRight = w;
    d.clipBottom = h;
    d.depth = 32;
    d.formatIndex = kFormat32;
    d.flags = mmx ? qvx::kFeatureMmx : 0;
    d.allocation = d.pixels = memory.data();
    d.pitch = d.rowStep = w * 4;
    d.bytesPerPixel = 4;
    d.routines = qvx::pixel::RoutineRowOf(kFormat32);
    if (alphaPlane) {
      d.alphaAllocation = d.alpha = alphaMemory.data();
      d.alphaPitch = d.alphaRowStep = w;
    }
  }
  std::uint32_t* Words() { return reinterpret_cast<std::uint32_t*>(memory.data()); }

  std::vector<std::uint8_t> memory;
  std::vector<std::uint8_t> alphaMemory;
  SurfaceDescriptor d;
};

constexpr std::uint32_t kTransparent = 0x00FF00FF;

// Opaque pixels with runs of transparent ones making up `percent` of the
// image, in runs of 1 to 32 pixels as sprite outlines give.
void Paint(Surface& s, int percent, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> run(1, 32), chance(0, 99);
  std::uint32_t* words = s.Words();
  const std::size_t count = s.memory.size() / 4;
  for (std::size_t i = 0; i < count;) {
    const bool transparent = chance(random) < percent;
    for (int n = run(random); n > 0 && i < count; --n, ++i) {
      const std::uint32_t opaque = (random() & 0x00FFFFFF) | 0x01;
      words[i] = transparent ? kTransparent : (opaque == kTransparent ? 0x00FF00FE : opaque);
    }
  }
  for (std::size_t i = 0; i < s.alphaMemory.size(); ++i) s.alphaMemory[i] = static_cast<std::uint8_t>(random());
}

// The form of a whole surface, and a descriptor that reads it.
struct Compressed {
  explicit Compressed(const Surface& plain) : d(plain.d) {
    std::uint8_t header[12];
    const PixelRoutineRow* row = qvx::pixel::RoutineRowOf(kFormat32);
    const std::uint32_t total =
        row->compressedSize(header, plain.d.pixels, plain.d.width, plain.d.height, plain.d.rowStep, kTransparent);
    form.resize(total);
    std::memcpy(form.data(), header, sizeof header);
    row->compress(form.data(), plain.d.pixels, plain.d.width, plain.d.height, plain.d.rowStep, kTransparent);
    d.allocation = d.pixels = form.data();
    d.routines = qvx::pixel::CompressedRoutineRowOf(kFormat32);
  }
  std::vector<std::uint8_t> form;
  SurfaceDescriptor d;
};

// One blit of a whole source rectangle to (x, y).
using Draw = void (*)(SurfaceDescriptor* d, const SurfaceDescriptor* s, std::int32_t x, std::int32_t y,
                      std::int32_t w, std::int32_t h);

void Measure(const std::string& name, Surface& destination, const SurfaceDescriptor& source, Draw draw) {
  const std::int32_t w = source.width;
  const std::int32_t h = source.height;
  // Sprites are tiled over the whole frame, so both sizes move a frame per call.
  const double seconds = bench::FastestSeconds([&] {
    for (std::int32_t y = 0; y + h <= destination.d.height; y += h)
      for (std::int32_t x = 0; x + w <= destination.d.width; x += w) draw(&destination.d, &source, x, y, w, h);
    bench::Keep(destination.memory[destination.memory.size() / 2]);
  });
  const double pixels = static_cast<double>(destination.d.width / w * w) * (destination.d.height / h * h);
  const double pixelsPerSecond = pixels / seconds;
  bench::Report(name, pixelsPerSecond / 1e6, "MPix/s", pixelsPerSecond * 4 / bench::References().memcpyBytesPerSecond);
}

void Opaque(SurfaceDescriptor* d, const SurfaceDescriptor* s, std::int32_t x, std::int32_t y, std::int32_t w,
            std::int32_t h) {
  s->routines->blitOpaque(d, x, y, s, 0, 0, w, h);
}
void Transparent(SurfaceDescriptor* d, const SurfaceDescriptor* s, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h) {
  s->routines->blitTransparent(d, x, y, s, 0, 0, w, h);
}
void BlendOpaque(SurfaceDescriptor* d, const SurfaceDescriptor* s, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h) {
  s->routines->blitOpaqueInk(d, x, y, s, 0, 0, w, h, 1, 64);
}
void BlendTransparent(SurfaceDescriptor* d, const SurfaceDescriptor* s, std::int32_t x, std::int32_t y,
                      std::int32_t w, std::int32_t h) {
  s->routines->blitTransparentInk(d, x, y, s, 0, 0, w, h, 1, 64);
}

void Suite() {
  for (const std::int32_t size : {640, 32}) {
    const std::int32_t w = size;
    const std::int32_t h = size == 640 ? 480 : 32;
    const std::string shape = size == 640 ? " 640x480" : " 32x32 sprites";
    for (const bool mmx : {false, true}) {
      const std::string path = mmx ? ", MMX" : ", plain";
      Surface destination(640, 480, mmx);
      Paint(destination, 0, 1);
      Surface solid(w, h, mmx), holes(w, h, mmx), alpha(w, h, mmx, true);
      Paint(solid, 0, 2);
      Paint(holes, 50, 3);
      Paint(alpha, 0, 4);
      if (!mmx) {
        Measure("opaque copy" + shape, destination, solid.d, Opaque);
        if (size == 640) {
          // Rows that do not touch: the row-by-row path.
          Surface narrower(636, 480, false);
          Paint(narrower, 0, 5);
          Measure("opaque copy 636x480 into 640x480", destination, narrower.d, Opaque);
        }
        Measure("transparent blit 0%" + shape, destination, solid.d, Transparent);
        Measure("transparent blit 50%" + shape, destination, holes.d, Transparent);
        Compressed packedSolid(solid), packedHoles(holes);
        Measure("transparent blit 0%, compressed" + shape, destination, packedSolid.d, Transparent);
        Measure("transparent blit 50%, compressed" + shape, destination, packedHoles.d, Transparent);
      }
      Measure("blend ink, opaque" + shape + path, destination, solid.d, BlendOpaque);
      Measure("blend ink, transparent 50%" + shape + path, destination, holes.d, BlendTransparent);
      Measure("alpha blend" + shape + path, destination, alpha.d, Transparent);
    }
  }
}

const bench::Register kRegister("pixel32", Suite);

}  // namespace
