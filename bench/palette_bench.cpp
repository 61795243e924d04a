// Nearest-colour lookups on an 8-bit palette: the full search in both forms,
// then through the 5-5-5 cache when every lookup misses (cold) and when
// every lookup hits (warm).
#include <cstring>
#include <vector>

#include "harness.h"
#include "qvx/surface_descriptor.h"
#include "surfaces/factory/processor_features.h"
#include "palettes/shared_palette.h"

namespace {

constexpr int kLookups = 4096;

// One colour per cache cell, spread over the cube, none of them black.
std::vector<COLORREF> SpreadColors() {
  std::vector<COLORREF> colors;
  colors.reserve(kLookups);
  std::uint32_t state = 12345;
  for (int i = 0; i < kLookups; ++i) {
    // Keys run from 3 to 32763, so they fit the 15 bits of a 5-5-5 cell. The blue field is 3, 11,
    // 19 or 27, which keeps blue at 24 or more and so rules out black.
    const std::uint32_t key = static_cast<std::uint32_t>(i) * 8 + 3;  // distinct cells
    state = state * 1103515245 + 12345;
    // Jitter of 0 to 7 changes only the three bits below each 5-bit field, so a colour stays in
    // its key's cell and the largest channel is 31 * 8 + 7 = 255.
    const std::uint32_t jitter = (state >> 16) & 7;
    const BYTE r = static_cast<BYTE>(((key >> 10) & 31) * 8 + jitter);
    const BYTE g = static_cast<BYTE>(((key >> 5) & 31) * 8 + (7 - jitter));
    const BYTE b = static_cast<BYTE>((key & 31) * 8 + jitter / 2);
    colors.push_back(RGB(r, g, b));
  }
  return colors;
}

// The time covers a whole pass over the colours: 40.96 microseconds gives 100 M/s.
void ReportLookups(const char* name, double secondsPerBatch) {
  bench::Report(name, kLookups / secondsPerBatch / 1e6, "M/s");
}

void PaletteSuite() {
  SharedPalette* palette = CaptureSystemPalette();
  if (!palette || !LockSharedPaletteCache(palette)) {
    std::printf("palette: no thread palette\n");
    return;
  }
  const std::vector<COLORREF> colors = SpreadColors();
  const std::uint32_t savedFeatures = qvx::lib::ProcessorFeatureWord();

  auto search = [&](auto find) {
    return bench::FastestSeconds([&] {
      std::int32_t sum = 0;
      for (COLORREF c : colors) sum += find(palette->entries, 256, c);
      bench::Keep(sum);
    });
  };
  ReportLookups("palette: full search, plain", search(qvx::lib::FindNearestPaletteEntryScalar));
  ReportLookups("palette: full search, paired", search(qvx::lib::FindNearestPaletteEntryPaired));

  std::uint8_t seeded[32768];
  // Taken before the first cached lookup, so that cold passes can return to this state.
  std::memcpy(seeded, palette->colorCache, sizeof seeded);
  auto lookups = [&](bool cold) {
    return bench::FastestSeconds([&] {
      // This copy runs inside the timed body, so the cold figures include moving 32 KB per pass.
      if (cold) std::memcpy(palette->colorCache, seeded, sizeof seeded);
      std::int32_t sum = 0;
      for (COLORREF c : colors) sum += qvx::GetNearestPaletteIndex(palette, c);
      bench::Keep(sum);
    });
  };
  for (std::uint32_t features : {0u, qvx::kFeatureMmx}) {
    qvx::lib::SetProcessorFeatureWord(features);
    ReportLookups(features ? "palette: cold cache, paired search" : "palette: cold cache, plain search",
                  lookups(true));
  }
  // Nothing resets the cache here: the last cold pass and the untimed warm-up call have already
  // filled these cells.
  ReportLookups("palette: warm cache", lookups(false));

  qvx::lib::SetProcessorFeatureWord(savedFeatures);
  ReleaseSharedPalette(palette);
  DetachPaletteThread();
}

bench::Register registration("palette", PaletteSuite);

}  // namespace
