// 200 counters whose value changes every cycle, half shown as digit
// images and half as text, over a 640 x 480 window surface with a device
// context. Timed per cycle: every counter measured, then every counter
// drawn, as the redraw list's pass does it. Counted: the font cache's hits
// (the text counters ask it for their font at every measure and draw) and
// the heap blocks asked per cycle (none expected).
#include <windows.h>

#include <cstdio>
#include <vector>

#include "appdata/bank_chunks.h"
#include "appdata/definition_chunks.h"
#include "events/expressions/value_conversions.h"
#include "harness.h"
#include "objects/display/font_cache.h"
#include "objects/display_flags.h"
#include "objects/kinds/counter_object.h"
#include "objects/object_display_support.h"
#include "objects/object_instances.h"
#include "player/bench_frame.h"
#include "qvx/fonts.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/data/unaligned.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

// Builds two counter definitions, one with digit images and one with a bank font, and runs 200
// instances of them in a BenchFrame whose surface is replaced by one with a device context.
// Measuring and drawing are timed separately, then the font cache's use counts are compared around
// a single cycle and heap blocks are averaged over 50. The images and the font must be in their
// banks before the definitions are encoded, and the definitions must outlive the frame.
constexpr std::int32_t kCounters = 200;
constexpr std::uint16_t kDigitsHandle = 0;
constexpr std::uint16_t kTextHandle = 1;

// A loaded definition's block as the loader leaves it: the kind data's
// offset at 12, the counter block's at 10.
std::uint8_t* CounterProperties(const std::vector<std::uint8_t>& kindData) {
  constexpr std::size_t kHead = 64;
  const std::int32_t range[3] = {0, -1000000, 1000000};
  std::vector<std::uint8_t> block(kHead, 0);
  Store<std::uint32_t>(block.data() + kPropertyObjectFlags, kObjectHasSprite | kObjectInRedrawList);
  Store<std::uint16_t>(block.data() + kPropertySecondFlags, kPropertiesVisibleAtStart);
  Store<std::uint16_t>(block.data() + kPropertyKindData, static_cast<std::uint16_t>(block.size()));
  block.insert(block.end(), kindData.begin(), kindData.end());
  // Pads to a multiple of four so that the counter block starts aligned: 94 bytes become 96.
  block.resize((block.size() + 3) & ~std::size_t{3});
  // Stored before the block grows, so that the offset is that of the 14 bytes added next.
  Store<std::uint16_t>(block.data() + kPropertyCleared10, static_cast<std::uint16_t>(block.size()));
  block.resize(block.size() + 14, 0);
  // The three values fill the last 12 of those 14 bytes, and the first two stay zero.
  std::memcpy(block.data() + block.size() - 12, range, sizeof range);
  // The total goes in last, as it is known only once every part has been appended.
  Store<std::uint32_t>(block.data(), static_cast<std::uint32_t>(block.size()));
  std::uint8_t* heap = nullptr;
  // The vector was only for assembly; the result moves to a library block because wmain releases
  // it with FreeBlock.
  AllocateBlock(block.size(), heap);
  std::memcpy(heap, block.data(), block.size());
  return heap;
}

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  // The classes and the media app must exist before BenchFrame, which makes its window from both.
  RegisterWindowClasses();
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  SetMediaAppDisplayMode(Globals().mediaApp, kMode32Bit);

  tools::CounterKindSpec digits;
  digits.displayType = kCounterDigits;
  for (int digit = 0; digit < 14; ++digit) {
    // Each image gets its own red level. For the last one 20 * 13 = 260 does not fit a byte and
    // RGB keeps 4, which no other image uses.
    const std::vector<std::uint8_t> pixels = tools::SolidPixels(8, 12, RGB(20 * digit, 100, 200));
    digits.images.push_back(static_cast<std::uint16_t>(
        AddImage(Globals().mediaApp, 8, 12, 0, 0, 0, 0, RGB(255, 0, 255), kMode24Bit, pixels.data(), nullptr)));
  }
  // A font of the bank, which the cache keeps (the system font it does not).
  FontInfoW font{};
  // A negative height asks GDI for a character height of 12 units rather than a cell height.
  font.font.lfHeight = -12;
  wcscpy_s(font.font.lfFaceName, L"Arial");
  tools::CounterKindSpec text;
  text.font = static_cast<std::uint16_t>(AddFontW(Globals().mediaApp, 0, &font, 0, 0));
  text.displayType = kCounterText;
  text.width = 60;
  text.height = 16;
  text.colour1 = RGB(255, 255, 0);

  ObjectDefinition definitions[2]{};
  ObjectDefinition* pointers[2] = {&definitions[0], &definitions[1]};
  std::uint16_t handles[2] = {0, 1};
  const std::vector<std::uint8_t> kindData[2] = {tools::EncodeCounterKindData(digits),
                                                 tools::EncodeCounterKindData(text)};
  for (int i = 0; i < 2; ++i) {
    definitions[i].stored.handle = static_cast<std::uint16_t>(i);
    definitions[i].stored.kind = kKindCounter;
    definitions[i].properties = CounterProperties(kindData[i]);
    definitions[i].runFlags = kDefinitionLoaded | kDefinitionConverted | kDefinitionUsed;
  }
  ApplicationRecord application{};
  application.mediaApp = Globals().mediaApp;
  application.definitions = pointers;
  application.definitionCount = 2;
  application.definitionHandleMap = handles;
  application.definitionHandleMapSize = 2;
  {
    // The inner scope destroys the frame, and its objects with it, before the property blocks they
    // were made from are freed.
    bench::BenchFrame frame(application, kCounters);
    RunHeader& header = frame.header();
    // Text is drawn only where the surface has a device context.
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, 32, kTypeDibSectionWithDC, kDriverBuiltIn);
    cSurfaceHandle* surface = NewSurfaceHandle();
    surface->Create(640, 480, prototype);
    // The frame's own surface is kept aside, since it has to be attached again before BenchFrame's
    // destructor detaches and deletes it.
    cSurfaceHandle* memory = GetWindowSurface(application.framePlayWindow, 0);
    DetachWindowSurface(application.framePlayWindow);
    AttachWindowSurface(application.framePlayWindow, surface);

    std::vector<ObjectHeader*> counters;
    for (std::int32_t i = 0; i < kCounters; ++i) {
      const auto handle = static_cast<std::int16_t>(i % 2 ? kTextHandle : kDigitsHandle);
      // Ten columns 60 apart and twenty rows 22 apart: the last counter, i = 199, lands at 620,
      // 438, still within the frame. Odd columns get text, even ones digits.
      const std::int32_t number =
          CreateObjectInstance(header, -1, handle, 80 + (i % 10) * 60, 20 + (i / 10) * 22, 0, 0, 0, -1);
      // A negative number means no object was made; such a counter is left out, and the printed
      // count shows it.
      if (number >= 0) counters.push_back(header.objects[number].object);
    }
    std::int32_t value = 0;
    auto change = [&] {
      ++value;
      // Consecutive values differ, so no cycle repeats the last one's: 3000 gives 111000 % 100000
      // = 11000. The results stay within the limits of CounterProperties.
      for (ObjectHeader* counter : counters) SetCounterValue(*counter, IntegerValue(value * 37 % 100000));
    };
    auto measure = [&] {
      // The change belongs to the measured time; `draw` makes none, so its timing redraws the
      // values set last.
      change();
      for (ObjectHeader* counter : counters) MeasureObject(*counter);
    };
    auto draw = [&] {
      for (ObjectHeader* counter : counters) DrawObject(*counter);
    };
    auto hits = [] {
      std::int64_t total = 0;
      for (const bool smoothing : {false, true}) {
        const FontCacheEntry* table = CachedFonts(smoothing);
        // A table may be null, in which case it adds nothing to the total.
        for (int i = 0; table && i < kFontCacheSize; ++i) total += table[i].useCount;
      }
      return total;
    };
    const double measureSeconds = bench::FastestSeconds(measure);
    const double drawSeconds = bench::FastestSeconds(draw);
    // Read around one cycle of its own, because the timed runs above repeat an unstated number of
    // times.
    const std::int64_t before = hits();
    measure();
    draw();
    const std::int64_t perCycle = hits() - before;
    auto cycle = [&] {
      measure();
      draw();
    };
    // Counted after the timed runs, so blocks asked for only on first use are not included.
    const double blocks = bench::HeapBlocksPerCycle(cycle, 50);
    std::printf("counters: %zu (half digits, half text) changing every cycle: measure %.1f us, draw %.1f us per "
                "cycle; font-cache hits %lld per cycle; heap blocks %.2f per cycle\n",
                counters.size(), measureSeconds * 1e6, drawSeconds * 1e6, static_cast<long long>(perCycle), blocks);
    // Undoes the setup in reverse: objects first, then the frame's surface goes back on the
    // window, and only then is the detached one deleted.
    DestroyAllObjects(header);
    DetachWindowSurface(application.framePlayWindow);
    AttachWindowSurface(application.framePlayWindow, memory);
    DeleteSurfaceHandle(surface);
  }
  for (ObjectDefinition& definition : definitions) FreeBlock(definition.properties);
  ReleaseAllCachedFonts();
  return 0;
}
