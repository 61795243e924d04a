// The 8-bit colour inks and alpha blend over rectangles large enough for the
// palette rows' tables, against the pixel routines run pixel by pixel in
// order on a twin palette: the stored indices and the palette cache
// afterwards must both be the same, from a cache that knows nothing (every
// lookup searches), from the cache that the first blit left, and from a
// cache full of arbitrary indices (every lookup hits, so a wrong key shows).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pixel/channel_math.h"
#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/palette_lookup.h"
#include "pixel/palette_pair_memo.h"
#include "pixel/palette_rows.h"
#include "random_pixels.h"
#include "test_palette.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::TestPalette;
using testing::TestSurface;

// Random colours; entry 0 is black, as in every palette, and a few entries
// repeat others, so that ties and colours nearest to entry 0 occur.
void PaintPalette(TestPalette& palette, std::mt19937& random) {
  PALETTEENTRY* entries = palette.get()->entries;
  for (int i = 1; i < 256; ++i) {
    const std::uint32_t c = i % 17 == 0 ? 0x000000 : i % 13 == 0 ? 0x080000 : random();
    entries[i] = PALETTEENTRY{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
  }
  entries[0] = PALETTEENTRY{0, 0, 0, 0};
}

void CopyPalette(TestPalette& to, TestPalette& from) {
  std::memcpy(to.get()->entries, from.get()->entries, sizeof from.get()->entries);
  std::memcpy(to.get()->colorCache, from.get()->colorCache, 32768);
}

// Before pass 2, every cache byte of both palettes becomes the same arbitrary
// index, never 0.
void PrepareCaches(int pass, TestPalette& palette, TestPalette& twin, std::mt19937& random) {
  if (pass != 2) return;
  for (int i = 0; i < 32768; ++i) palette.get()->colorCache[i] = static_cast<std::uint8_t>(1 + random() % 255);
  CopyPalette(twin, palette);
}

bool SameCaches(TestPalette& a, TestPalette& b) {
  return std::memcmp(a.get()->colorCache, b.get()->colorCache, 32768) == 0;
}

// Three blits over the same destination pixels: from an empty cache (every
// lookup searches), from the cache the first left, and from a cache full of
// arbitrary indices (every lookup hits, so a wrong key shows). Each time
// expect(pixels) computes, pixel by pixel on the twin palette, what blit()
// must store; the pixels and the caches must then be the same.
template <class Expect, class Blit>
void ThreeBlits(TestSurface& destination, TestPalette& palette, TestPalette& twin, std::mt19937& random, Expect expect,
                Blit blit, const std::string& trace) {
  const std::int32_t w = destination->width, h = destination->height;
  const std::vector<std::uint32_t> original = destination.Pixels();
  for (int pass = 0; pass < 3; ++pass) {
    PrepareCaches(pass, palette, twin, random);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) destination.SetRaw(x, y, original[static_cast<std::size_t>(y) * w + x]);
    std::vector<std::uint32_t> expected = original;
    expect(expected);
    blit();
    ASSERT_EQ(destination.Pixels(), expected) << trace << " pass " << pass;
    ASSERT_TRUE(SameCaches(palette, twin)) << trace << " pass " << pass;
  }
}

struct InkRun {
  std::int32_t code;
  std::uint32_t parameter;
  bool mmx;
  bool transparent;  // op 4 without alpha plane; else op 6
};

constexpr std::uint32_t kSourceKey = 7;

// Random source pixels, the key in every ninth column, and random
// destination pixels on `palette`.
void PaintInkSurfaces(TestSurface& source, TestSurface& destination, TestPalette& palette, std::mt19937& random) {
  source->transparentValue = kSourceKey;
  destination->palette = palette.get();
  for (std::int32_t y = 0; y < source->height; ++y)
    for (std::int32_t x = 0; x < source->width; ++x) {
      source.SetRaw(x, y, x % 9 == 4 ? kSourceKey : random() & 0xFF);
      destination.SetRaw(x, y, random() & 0xFF);
    }
}

// What the run stores over `expected`, the destination's pixels: its pixel
// routine, pixel by pixel in order, with `twin` as the destination palette.
void ExpectInk(const InkRun& run, TestSurface& source, TestPalette& twin, std::vector<std::uint32_t>& expected) {
  InkContext context{};
  context.destinationPalette = twin.get();
  context.parameter = run.parameter;
  context.sourceTransparentValue = kSourceKey;
  const InkCodeRoutines r = InkRoutinesFor(kFormat8, run.mmx, run.code, 8);
  r.setup(&context);
  const std::int32_t w = source->width;
  for (std::int32_t y = 0; y < source->height; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint32_t s = source.Raw(x, y);
      std::uint32_t& d = expected[static_cast<std::size_t>(y) * w + x];
      if (!(run.transparent && s == kSourceKey)) d = r.pixel(&context, s, d);
    }
}

void BlitInk(const InkRun& run, TestSurface& source, TestSurface& destination) {
  const PixelRoutineRow& row = *source->routines;
  destination->flags = run.mmx ? kFeatureMmx : 0;
  (run.transparent ? row.blitTransparentInk : row.blitOpaqueInk)(destination.get(), 0, 0, source.get(), 0, 0,
                                                                  source->width, source->height, run.code,
                                                                  run.parameter);
}

std::string Trace(const InkRun& run, std::int32_t w) {
  return "w " + std::to_string(w) + " code " + std::to_string(run.code) + " k " + std::to_string(run.parameter) +
         " mmx " + std::to_string(run.mmx) + " transparent " + std::to_string(run.transparent);
}

TEST(PaletteRows, ColourInksMatchThePixelRoutines) {
  std::mt19937 random(41);
  const InkRun runs[] = {
      {1, 64, false, false}, {1, 1, false, false},  {1, 127, false, true}, {1, 200, false, false},
      {1, 64, true, false},  {1, 100, true, true},  {1, 200, true, false}, {1, 200, true, true},
      {9, 0, false, false},  {10, 0, false, false}, {11, 0, false, false}, {11, 0, true, false},
  };
  // A row's remainder of five pixels; more than kPaletteTablePixels in all,
  // then more than kPalettePairPixels.
  static_assert(61 * 9 >= kPaletteTablePixels && 133 * 125 >= kPalettePairPixels);
  for (const auto& size : {std::pair{61, 9}, std::pair{133, 125}}) {
    const std::int32_t w = size.first, h = size.second;
    for (const InkRun& run : runs) {
      TestPalette palette({}), twin({});
      PaintPalette(palette, random);
      CopyPalette(twin, palette);
      TestSurface source(8, w, h), destination(8, w, h, {.mmx = run.mmx});
      PaintInkSurfaces(source, destination, palette, random);
      const auto expect = [&](std::vector<std::uint32_t>& expected) { ExpectInk(run, source, twin, expected); };
      const auto blit = [&] { BlitInk(run, source, destination); };
      ThreeBlits(destination, palette, twin, random, expect, blit, Trace(run, w));
    }
  }
}

// A palette and its twin of random colours, and surfaces of random pixels
// large enough for the pair tables.
struct LargeInkBlits {
  explicit LargeInkBlits(std::mt19937& random) {
    PaintPalette(palette, random);
    CopyPalette(twin, palette);
    PaintInkSurfaces(source, destination, palette, random);
  }
  std::int32_t w = 133;
  TestPalette palette{{}}, twin{{}};
  TestSurface source{8, 133, 125}, destination{8, 133, 125};
};

// Large rectangles keep each index pair's index from blit to blit; those
// answers hold only while the palette's colours and the cache bytes they
// were read from stay. Whatever changes between blits (nothing, colours, a
// cleared cache, cache bytes written over, another cache block, blits of
// other inks, more of them than the memos kept), each blit must store what
// the pixel routines store and leave the cache as they do.
TEST(PaletteRows, KeptPairsFollowThePaletteAndItsCache) {
  std::mt19937 random(47);
  LargeInkBlits blits(random);
  auto& [w, palette, twin, source, destination] = blits;
  std::string step;
  const auto check = [&](const InkRun& run) {
    std::vector<std::uint32_t> expected = destination.Pixels();
    ExpectInk(run, source, twin, expected);
    BlitInk(run, source, destination);
    ASSERT_EQ(destination.Pixels(), expected) << Trace(run, w) << " after " << step;
    ASSERT_TRUE(SameCaches(palette, twin)) << Trace(run, w) << " after " << step;
  };
  std::vector<std::uint8_t> otherCache(32768), otherTwinCache(32768);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"new colours",
       [&] {
         for (int i = 1; i < 256; i += 3) {
           const auto c = static_cast<std::uint32_t>(random());
           palette.get()->entries[i] =
               PALETTEENTRY{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
         }
         CopyPalette(twin, palette);
       }},
      {"a cleared cache",
       [&] {
         palette.ClearCache();
         twin.ClearCache();
       }},
      {"cache bytes written over",
       [&] {
         for (int i = 0; i < 32768; i += 2) palette.get()->colorCache[i] = static_cast<std::uint8_t>(1 + random() % 255);
         CopyPalette(twin, palette);
       }},
      {"another cache",
       [&] {
         for (auto& index : otherCache) index = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random());
         otherTwinCache = otherCache;
         palette.get()->colorCache = otherCache.data();
         twin.get()->colorCache = otherTwinCache.data();
       }},
      {"other inks",
       [&] {
         for (const InkRun& run : {InkRun{10, 0, false, false}, InkRun{1, 32, true, false}, InkRun{1, 96, false, true}})
           for (int blit = 0; blit < 2; ++blit) check(run);
       }},
  };
  const InkRun inks[] = {{1, 64, false, false}, {1, 64, false, true}, {9, 0, false, false}, {11, 0, false, true}};
  for (const auto& [name, change] : changes) {
    step = name;
    change();
    for (const InkRun& run : inks)
      for (int blit = 0; blit < 2; ++blit) check(run);
  }
}

// While another thread holds the kept pairs, a blit keeps its own for the
// rectangle instead of waiting.
TEST(PaletteRows, ABlitWhileTheKeptPairsAreHeldKeepsItsOwn) {
  std::mt19937 random(53);
  LargeInkBlits blits(random);
  auto& [w, palette, twin, source, destination] = blits;
  std::promise<bool> held;
  std::promise<void> done;
  std::thread holder([&] {
    const PaletteRectJob job{{}, palette.get()->entries, palette.get()->entries, palette.get()->colorCache, 0, 0, 0x100};
    const HeldPairMemo memo(PaletteOp::kAdd, job);
    held.set_value(memo.held());
    done.get_future().wait();
  });
  ASSERT_TRUE(held.get_future().get());
  const InkRun run{9, 0, false, true};
  for (int blit = 0; blit < 2; ++blit) {
    std::vector<std::uint32_t> expected = destination.Pixels();
    ExpectInk(run, source, twin, expected);
    BlitInk(run, source, destination);
    EXPECT_EQ(destination.Pixels(), expected) << "blit " << blit;
    EXPECT_TRUE(SameCaches(palette, twin)) << "blit " << blit;
  }
  done.set_value();
  holder.join();
}

// Through an alpha plane the source index is coloured by the source's
// palette and the destination's by its own; alphas in runs of 0, 255 and
// mixed values, rows of every remainder, rectangles on both sides of
// kPaletteTablePixels.
TEST(PaletteRows, AlphaBlendMatchesTheWordFormula) {
  std::mt19937 random(43);
  for (const std::int32_t w : {1, 7, 8, 9, 17, 63, 259}) {
    TestPalette sourcePalette({}), palette({}), twin({});
    PaintPalette(sourcePalette, random);
    PaintPalette(palette, random);
    CopyPalette(twin, palette);
    const std::int32_t h = w == 63 ? 2 : 600 / w + 1;
    TestSurface source(8, w, h, {.alphaPlane = true}), destination(8, w, h);
    source->palette = sourcePalette.get();
    destination->palette = palette.get();
    const std::vector<std::uint8_t> alphas = testing::RandomAlphaRuns(random, static_cast<std::size_t>(w) * h);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) {
        source.SetRaw(x, y, random() & 0xFF);
        source.Alpha(x, y) = alphas[static_cast<std::size_t>(y) * w + x];
        destination.SetRaw(x, y, random() & 0xFF);
      }
    const auto expect = [&](std::vector<std::uint32_t>& expected) {
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
          const std::uint32_t a = source.Alpha(x, y), s = source.Raw(x, y);
          std::uint32_t& d = expected[static_cast<std::size_t>(y) * w + x];
          if (a == 255) d = s;
          if (a == 0 || a == 255) continue;
          const COLORREF32 mix =
              AlphaMix(PaletteColor(sourcePalette.get()->entries, s), PaletteColor(twin.get()->entries, d), a);
          d = CachedNearestIndex(twin.get()->entries, twin.get()->colorCache, mix);
        }
    };
    const auto blit = [&] { source->routines->blitTransparent(destination.get(), 0, 0, source.get(), 0, 0, w, h); };
    ThreeBlits(destination, palette, twin, random, expect, blit, "w " + std::to_string(w));
  }
}

}  // namespace
}  // namespace qvx::pixel
