// Blits through the surface handle: 10,000 transparent sprites of 1x1, 16x16
// and 32x32 over a 640x480 32-bit frame, some of them clipped at its edges,
// as the cost of one call beside the cost of the bare pixel routine on the
// same clipped rectangles, timed in alternation (the difference is the
// dispatch, clipping and locking of Blit; 1x1 sprites show it nearly
// alone); then depth conversion of a whole frame between 32 and 16 bits, in
// MPix/s and as the ratio of its source bytes per second to memcpy's
// bandwidth.
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "pixel/routine_table.h"
#include "qvx/surface_handle.h"
#include "surfaces/blit/blit_support.h"
#include "surfaces/memory/buffer_surface.h"

namespace {

constexpr int kSprites = 10000;
constexpr std::int32_t kFrameWidth = 640;
constexpr std::int32_t kFrameHeight = 480;

// A handle holding a new memory surface of `depth`.
void MakeSurface(cSurfaceHandle& handle, std::int32_t depth, std::int32_t width, std::int32_t height) {
  cBufferSurface prototype;
  prototype.SetDepthAndPalette(depth);
  handle.SetSurfaceImplementation(prototype.CreateSimilar(width, height));
}

// Opaque pixels with half of them transparent (black), in runs.
void Paint(cSurfaceImplementation& s, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (std::int32_t y = 0; y < s.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(s.PixelAddress(0, y));
    for (std::int32_t x = 0; x < s.width; ++x) row[x] = (x / 4 + y) % 2 ? 0 : (random() & 0x00FFFFFF) | 1;
  }
}

struct Position {
  std::int32_t x, y;
};

// Positions over the frame and a sprite's size beyond each edge, so that
// some sprites are clipped.
std::vector<Position> Positions(std::int32_t size) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> x(-size / 2, kFrameWidth - size / 2);
  std::uniform_int_distribution<std::int32_t> y(-size / 2, kFrameHeight - size / 2);
  std::vector<Position> positions(kSprites);
  for (Position& p : positions) p = {x(random), y(random)};
  return positions;
}

void Sprites(std::int32_t size) {
  cSurfaceHandle frame, sprite;
  MakeSurface(frame, 32, kFrameWidth, kFrameHeight);
  MakeSurface(sprite, 32, size, size);
  Paint(*sprite.GetSurfaceImplementation(), 3);
  const std::vector<Position> positions = Positions(size);
  const std::string shape = std::to_string(size) + "x" + std::to_string(size);

  // The same rectangles, clipped beforehand, straight to the routine.
  cSurfaceImplementation* source = sprite.GetSurfaceImplementation();
  cSurfaceImplementation* dest = frame.GetSurfaceImplementation();
  std::vector<qvx::lib::BlitArea> areas;
  for (const Position& p : positions) {
    qvx::lib::BlitArea area{p.x, p.y, 0, 0, size, size};
    if (qvx::lib::ClipBlitArea(*source, *dest, area)) areas.push_back(area);
  }
  const BlitRoutine routine = source->routines->blitTransparent;
  const bench::PairedSeconds seconds = bench::FastestPairedSeconds(
      [&] {
        for (const Position& p : positions) sprite.Blit(frame, p.x, p.y, 1, 0, 0, 0);
      },
      [&] {
        for (const auto& a : areas) routine(dest, a.destX, a.destY, source, a.sourceX, a.sourceY, a.width, a.height);
      });
  bench::Report("handle Blit, transparent " + shape, seconds.first / kSprites * 1e9, "ns/call");
  bench::Report("  the routine alone on the clipped rectangles, " + shape, seconds.second / kSprites * 1e9, "ns/call");
  bench::Report("  dispatch, clipping and locking, " + shape, seconds.difference / kSprites * 1e9, "ns/call");
}

void Conversion(std::int32_t fromDepth, std::int32_t toDepth) {
  cSurfaceHandle from, to;
  MakeSurface(from, fromDepth, kFrameWidth, kFrameHeight);
  MakeSurface(to, toDepth, kFrameWidth, kFrameHeight);
  cSurfaceImplementation* source = from.GetSurfaceImplementation();
  std::mt19937 random(5);
  for (std::int32_t y = 0; y < kFrameHeight; ++y) {
    std::uint8_t* row = source->PixelAddress(0, y);
    for (std::int32_t i = 0; i < kFrameWidth * source->bytesPerPixel; ++i) row[i] = static_cast<std::uint8_t>(random());
  }
  const std::string name = "convert " + std::to_string(fromDepth) + " to " + std::to_string(toDepth) + " 640x480";
  if (!from.Blit(to, 0, 0, 0, 0, 0, 0)) {
    std::printf("%-52s refused\n", name.c_str());
    return;
  }
  const double seconds = bench::FastestSeconds([&] { from.Blit(to, 0, 0, 0, 0, 0, 0); });
  const double pixelsPerSecond = static_cast<double>(kFrameWidth) * kFrameHeight / seconds;
  bench::Report(name, pixelsPerSecond / 1e6, "MPix/s",
                pixelsPerSecond * source->bytesPerPixel / bench::References().memcpyBytesPerSecond);
}

void Suite() {
  Sprites(1);
  Sprites(16);
  Sprites(32);
  Conversion(32, 16);
  Conversion(16, 32);
}

const bench::Register kRegister("surfaces", Suite);

}  // namespace
