// The image bank: adding 1000 and 5000 32x32 images of which half repeat
// an earlier one, with sharing (the cost per image must not grow with the
// bank), building a mask on first use, and drawing a 32x32 bank image into
// a 640x480 frame through GetImageSurface and Blit, plain and compressed,
// with the allocations one draw makes once warm.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "harness.h"
#include "qvx/banks.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/surface_handle.h"
#include "surfaces/memory/buffer_surface.h"

// Every allocation of the program through the C++ allocator is counted.
namespace {
std::atomic<long> g_news{0};
}  // namespace

void* operator new(std::size_t size) {
  ++g_news;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_news;
  return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr std::int32_t kSide = 32;
constexpr std::uint32_t kMode16 = 7;

// 32x32 5-6-5 pixels, different for every seed, a quarter transparent.
std::vector<std::uint8_t> Pattern(std::uint32_t seed) {
  std::vector<std::uint8_t> pixels(kSide * kSide * 2);
  std::uint32_t value = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < pixels.size(); i += 2) {
    value = value * 1103515245u + 12345u;
    const std::uint16_t pixel = (i / 2) % 4 == 0 ? 0 : static_cast<std::uint16_t>(value >> 8 | 1);
    pixels[i] = static_cast<std::uint8_t>(pixel);
    pixels[i + 1] = static_cast<std::uint8_t>(pixel >> 8);
  }
  return pixels;
}

void Adding(std::int32_t count) {
  MediaApp* app = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  SetMediaAppDisplayMode(app, kMode16);
  std::vector<std::vector<std::uint8_t>> patterns;
  for (std::int32_t i = 0; i < count / 2; ++i) patterns.push_back(Pattern(static_cast<std::uint32_t>(i)));
  const double seconds = bench::FastestSeconds(
      [&] {
        for (std::int32_t i = 0; i < count; ++i) {
          const auto& pixels = patterns[static_cast<std::size_t>(i % (count / 2))];
          bench::Keep(AddImage(app, kSide, kSide, 0, 0, 0, 0, 0, qvx::kAddShare, pixels.data(), nullptr));
        }
        FreeBank(app, qvx::kBankImages);
      },
      3);
  bench::Report("add " + std::to_string(count) + " 32x32 images, shared (us/image)", seconds / count * 1e6, "us");
  DestroyMediaApp(app);
}

void Masks(MediaApp* app, std::int32_t image) {
  const double seconds = bench::FastestSeconds([&] {
    DeleteImageMasks(app, image);
    bench::Keep(GetImageMask(app, image, 0));
  });
  bench::Report("32x32 image mask built on first use (ns)", seconds * 1e9, "ns");
}

void Drawing(MediaApp* app, std::int32_t image, const char* what) {
  cBufferSurface prototype;
  prototype.SetDepthAndPalette(16);
  cSurfaceHandle frame;
  frame.SetSurfaceImplementation(prototype.CreateSimilar(640, 480));
  std::int32_t x = 0;
  auto draw = [&] {
    cSurfaceHandle surface;
    GetImageSurface(app, image, &surface, qvx::kImageSurfaceAsStored);
    surface.Blit(frame, x, 100, 1, 0, 0, 0);
    ReleaseImageSurface(&surface);
    x = (x + 7) % 600;
  };
  const double seconds = bench::FastestSeconds(draw);
  const long before = g_news.load();
  for (int i = 0; i < 1000; ++i) draw();
  const double allocations = static_cast<double>(g_news.load() - before) / 1000;
  bench::Report(std::string("draw a 32x32 bank image, ") + what + " (ns)", seconds * 1e9, "ns");
  bench::Report(std::string("draw a 32x32 bank image, ") + what + " (allocations)", allocations, "/draw");
}

void Suite() {
  Adding(1000);
  Adding(5000);
  MediaApp* app = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  SetMediaAppDisplayMode(app, kMode16);
  const std::vector<std::uint8_t> pixels = Pattern(1);
  const std::int32_t plain = AddImage(app, kSide, kSide, 0, 0, 0, 0, 0, 0, pixels.data(), nullptr);
  const std::int32_t compressed =
      AddImage(app, kSide, kSide, 0, 0, 0, 0, 0, qvx::kAddStoreRunForm, pixels.data(), nullptr);
  Masks(app, plain);
  Drawing(app, plain, "plain");
  Drawing(app, compressed, "compressed");
  DestroyMediaApp(app);
}

const bench::Register kRegister("images", Suite);

}  // namespace
