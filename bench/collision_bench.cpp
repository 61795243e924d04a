// Collision masks: two masks that overlap without a common pixel (every row
// of the overlap is walked) at angle 0 and turned and scaled, a rectangle
// over half of an almost empty transformed mask, a sprite mask against a
// 640x480 play-field plane, building a mask from pixels, and scrolling the
// planes. Figures are nanoseconds per call, and for the
// unturned tests the pixels compared per nanosecond.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "collision/playfield_masks.h"
#include "harness.h"
#include "qvx/collision.h"
#include "surfaces/memory/buffer_surface.h"
#include "surfaces/owned_surface.h"

namespace {

struct Mask {
  std::int32_t width, height;
  std::vector<std::uint8_t> bits;
  Mask(std::int32_t w, std::int32_t h) : width(w), height(h), bits(static_cast<std::size_t>(qvx::MaskRowBytes(w)) * h) {}
  // A checkerboard; `phase` 1 sets exactly the pixels that phase 0 leaves.
  void Checker(int phase) {
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        if ((x + y + phase) % 2 == 0) bits[y * qvx::MaskRowBytes(width) + x / 8] |= 1 << (x % 8);
  }
};

void Report(const std::string& name, double seconds, double pixels = 0) {
  bench::Report(name + " (ns/call)", seconds * 1e9, "ns");
  if (pixels > 0) bench::Report(name + " (pixels/ns)", pixels / (seconds * 1e9), "pix/ns");
}

void Unturned(std::int32_t size) {
  Mask a(size, size), b(size, size);
  a.Checker(0);
  b.Checker(1);
  const std::string name = "masks " + std::to_string(size) + "x" + std::to_string(size) + " apart by one pixel";
  const double seconds = bench::FastestSeconds([&] {
    bench::Keep(TestMasksOverlap(a.bits.data(), b.bits.data(), 0, 0, size, size, 0, 0, size, size));
  });
  Report(name + ", angle 0", seconds, static_cast<double>(size) * size);
  // B two columns right: its rows meet A's shifted within their bytes.
  const double shifted = bench::FastestSeconds([&] {
    bench::Keep(TestMasksOverlap(a.bits.data(), b.bits.data(), 0, 0, size, size, 2, 0, size, size));
  });
  Report(name + ", sub-byte offset", shifted, static_cast<double>(size) * (size - 2));
}

void Turned(std::int32_t size) {
  // Every pixel of A set and none of B: every mapped pixel is looked at.
  Mask a(size, size), b(size, size);
  for (auto& byte : a.bits) byte = 0xFF;
  const std::string name = "masks " + std::to_string(size) + "x" + std::to_string(size) + ", no common pixel";
  const std::int32_t h = size / 2;
  Report(name + ", turned 30",
         bench::FastestSeconds([&] {
           bench::Keep(TestMasksOverlapRotated(a.bits.data(), b.bits.data(), 0, 0, size, size, h, h, h, h, size, size,
                                               30.0f, 0));
         }));
  Report(name + ", scaled 1.5 and turned 30",
         bench::FastestSeconds([&] {
           bench::Keep(TestMasksOverlapTransformed(a.bits.data(), b.bits.data(), 0, 0, size, size, h, h, h, h, size,
                                                   size, 1.5f, 1.5f, 30.0f, 0));
         }));
  Report(name + ", scaled 1.5",
         bench::FastestSeconds([&] {
           bench::Keep(TestMasksOverlapScaled(a.bits.data(), b.bits.data(), 0, 0, size, size, 0, 0, size, size, 1.5f,
                                              1.5f));
         }));
}

// A rectangle over the right half of a transformed mask whose only set
// pixel, its top-left one, lies in the left half: every place the
// rectangle covers is looked at and none is set.
void RectAgainstMask(std::int32_t size) {
  std::vector<std::uint8_t> block(qvx::kCollisionMaskHeaderSize +
                                  static_cast<std::size_t>(qvx::MaskRowBytes(size)) * size);
  auto* mask = reinterpret_cast<CollisionMask*>(block.data());
  *mask = CollisionMask{qvx::kCollisionMaskHeaderSize, size, size, qvx::MaskRowBytes(size), size / 2, size / 2, {}};
  mask->Bits()[0] = 1;
  const RECT rightHalf{201, -1000, 1400, 1400};
  const std::string name = "rectangle over half a " + std::to_string(size) + "x" + std::to_string(size) + " mask, ";
  struct Form {
    const char* name;
    float scaleX, scaleY, angle;
  };
  for (const Form form : {Form{"scaled 1.5", 1.5f, 1.5f, 0}, Form{"turned 30", 1, 1, 30},
                          Form{"turned 30, scaled 1.5", 1.5f, 1.5f, 30},
                          Form{"turned 30, scaled 2 x 0.5", 2, 0.5f, 30}}) {
    Report(name + form.name, bench::FastestSeconds([&] {
             bench::Keep(
                 TestRectAgainstTransformedMask(&rightHalf, mask, 200, 200, form.scaleX, form.scaleY, form.angle));
           }));
  }
}

void Playfield() {
  qvx::lib::PlayfieldArea area{};
  qvx::lib::PlayfieldClip clip{};
  qvx::lib::PlayfieldMasks planes{area, clip};
  if (!planes.Create(640, 480, 0, 0, 3)) return;
  planes.Clear(0);
  Mask sprite(64, 64);
  sprite.Checker(0);
  const qvx::lib::MaskView view{sprite.bits.data(), 64, 64, qvx::MaskRowBytes(64)};
  Report("64x64 sprite against a 640x480 plane, angle 0", bench::FastestSeconds([&] {
           bench::Keep(planes.TestMask(0, view, 32, 32, 301, 203, 0, 1, 1, 0));
         }));
  Report("64x64 sprite against a 640x480 plane, turned 30", bench::FastestSeconds([&] {
           bench::Keep(planes.TestMask(0, view, 32, 32, 301, 203, 30, 1, 1, 0));
         }));
  RECT columns, rows;
  // Alternate directions so that the planes stay where they were.
  int step = 0;
  Report("scroll both 640x480 planes by 8 and 1", bench::FastestSeconds([&] {
           const int sign = (step++ & 1) ? 1 : -1;
           bench::Keep(planes.Scroll(8 * sign, sign, &columns, &rows));
         }));
  planes.Free();
}

void MaskFromPixels() {
  cBufferSurface prototype;
  prototype.SetDepthAndPalette(32);
  const qvx::lib::OwnedSurface image(prototype.CreateSimilar(128, 128));
  if (!image) return;
  for (std::int32_t y = 0; y < 128; ++y)
    for (std::int32_t x = 0; x < 128; ++x) *reinterpret_cast<std::uint32_t*>(image->PixelAddress(x, y)) = (x ^ y) & 1;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(image->CreateCollisionMask(nullptr, 0)));
  for (const std::uint32_t flags : {0u, 1u}) {
    const double seconds = bench::FastestSeconds([&] {
      bench::Keep(image->CreateCollisionMask(reinterpret_cast<CollisionMask*>(mask.data()), flags));
    });
    Report(std::string("mask of a 128x128 32-bit image") + (flags ? ", platform" : ", full"), seconds, 128.0 * 128);
  }
}

void Suite() {
  for (const std::int32_t size : {32, 128}) Unturned(size);
  for (const std::int32_t size : {32, 128}) Turned(size);
  for (const std::int32_t size : {32, 128}) RectAgainstMask(size);
  Playfield();
  MaskFromPixels();
}

const bench::Register kRegister("collision", Suite);

}  // namespace
