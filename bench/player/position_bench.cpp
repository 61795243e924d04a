// Position files of a frame of 5000 active objects, each with an animation,
// a sprite and its values (integers, doubles and two strings): the time of
// a save and of a load (the fastest and the median of repeated runs), the
// file's size, and the allocations a load makes per object, counted both
// at the library's memory services and at the program's operator new. A
// load rebuilds the frame's run and creates every object afresh, so its
// allocations include the objects' own.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "harness.h"
#include "library/services/temp_file.h"
#include "player/objects/written_definitions.h"
#include "qvx/media_app.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/application/application_loader.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/position_file.h"
#include "objects/object_sprites.h"
#include "shell/application_run.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/counted_heap.h"
#include "support/fake_platform.h"

namespace {

// Both atomics are constant-initialised, so allocations made by other static initialisers before
// main find them ready. Relaxed order is enough, as the count guards no other data.
std::atomic<long> g_news{0};
std::atomic<bool> g_countNews{false};

}  // namespace

// The process heap serves the counted operators: they pair with nothing
// the C library allocates.
void* operator new(std::size_t size) {
  if (g_countNews.load(std::memory_order_relaxed)) g_news.fetch_add(1, std::memory_order_relaxed);
  // A request for 0 bytes becomes 1, because operator new must return a usable, non-null pointer
  // for it as well. The default array forms forward to this operator and are counted with it.
  if (void* block = HeapAlloc(GetProcessHeap(), 0, size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_countNews.load(std::memory_order_relaxed)) g_news.fetch_add(1, std::memory_order_relaxed);
  // Returns null on failure where the throwing form raises bad_alloc; callers of the nothrow form
  // test for it.
  return HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
}
// Deleting a null pointer is legal in C++, so null is passed over before the heap is called.
void operator delete(void* block) noexcept {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
// The language calls this form when a constructor throws inside a nothrow new expression.
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int32_t kObjects = 5000;
constexpr std::int16_t kActive = 1;
// Gives 15 timed saves but 14 timed loads, since the last load is used for counting. It must be at
// least 2, or Summarise would get an empty list of loads.
constexpr int kRuns = 15;

struct Figures {
  double fastest;
  double median;
};

// Takes a copy, which it may sort. The median is the element at size / 2: index 7 is the middle of
// 15 saves, and the upper of the two middle values of 14 loads. The list must not be empty.
Figures Summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

// The frame's objects given values to save: integers and doubles by turn,
// and two alterable strings.
void GiveValues(RunHeader& header) {
  // Walks the whole capacity rather than the live count, because free slots hold null and may lie
  // between objects.
  for (std::int32_t slot = 0; slot < header.objectCapacity; ++slot) {
    ObjectHeader* object = header.objects[slot].object;
    if (!object) continue;
    ObjectValues& values = *ValuesOf(object);
    for (std::int32_t i = 0; i < values.valueCount; ++i) {
      // Slot 10 gets 312 in value 2 (10 * 31 + 2) and 11.5 in value 3 (10 + 1.5), so values differ
      // between objects and between indices.
      if (i % 2) {
        values.values[i].type = kRunValueDouble;
        values.values[i].real = slot + i * 0.5;
      } else {
        // The type is not written here: this relies on the value still being an integer, as in an
        // object whose values have not been changed.
        values.values[i].integer = slot * 31 + i;
      }
    }
    SetAlterableString(object, 0, L"a name of some length");
    // The slot number makes this string differ from object to object, while string 0 is the same
    // in all of them.
    SetAlterableString(object, 7, std::to_wstring(slot).c_str());
  }
}

void Run(test::FakePlatform& platform) {
  tools::ApplicationSpec spec = test::SmallApplication();
  spec.header.windowWidth = 640;
  spec.header.windowHeight = 480;
  tools::DefinitionSpec active = test::ShownActive(kActive);
  active.name = L"Active";
  spec.definitions = {active};
  tools::FrameSpec frame = test::SmallFrame();
  frame.width = 640;
  frame.height = 480;
  frame.virtualRect = RECT{0, 0, 640, 480};
  // Leaves 16 slots beyond the 5000 instances the frame starts with.
  frame.events->maximumObjects = kObjects + 16;
  std::vector<tools::StoredFrameInstance> instances;
  for (std::int32_t i = 0; i < kObjects; ++i) {
    // Spreads the objects over the 640 by 480 frame without a random source, so each run of the
    // program has the same layout: instance 100 lands at 60, 340.
    instances.push_back({static_cast<std::uint16_t>(i), kActive, (i * 7) % 640, (i * 13) % 480, 0, 0, 0, 0});
  }
  frame.instances = instances;
  spec.frames = {frame};
  const test::TempFile data(tools::WriteApplication(spec).bytes());

  platform.stepPerRead = 5;
  constexpr DWORD kFrameWindowStyle = WS_CHILD | WS_CLIPSIBLINGS;
  ApplicationRecord* application = OpenApplication(data.path().c_str(), 0, nullptr, nullptr, kFrameWindowStyle, 4);
  // The order matters: the run can only begin on an opened application, and it is stepped once
  // before the objects are given values and saved. Both calls must return 1 to go on.
  if (!application || BeginApplicationRun(*application) != 1 || StepApplication(*application, false) != 1) {
    std::printf("positions: the application did not run\n");
    return;
  }
  platform.stepPerRead = 0;
  RunHeader& header = *application->currentFrame->runHeader;
  std::printf("positions: %d live objects\n", header.liveObjects);
  GiveValues(header);

  const test::TempFile saved;
  std::vector<double> saves;
  for (int run = 0; run < kRuns; ++run) {
    const HANDLE file = saved.Open(GENERIC_WRITE);
    // The clock covers the save alone; opening and closing the file stay outside.
    const double start = bench::Seconds();
    const std::int32_t result = SavePosition(*application->currentFrame->runHeader, file);
    saves.push_back(bench::Seconds() - start);
    // Closed before the result is looked at, so that the early return leaves no open handle.
    CloseHandle(file);
    if (result != 1) {
      std::printf("positions: the save failed\n");
      return;
    }
  }
  const std::size_t size = saved.Read().size();

  std::vector<double> loads;
  long heapBlocks = -1;
  long news = 0;
  for (int run = 0; run < kRuns; ++run) {
    const HANDLE file = saved.Open();
    // Only the last load is counted, and its time is not added to the list, because counting would
    // slow it down.
    const bool counted = run == kRuns - 1;
    std::optional<test::CountedHeap> heap;
    if (counted) {
      heap.emplace();
      // The count is cleared before the flag goes up, and the flag goes down before the count is
      // read, so only allocations between the two are included.
      g_news = 0;
      g_countNews = true;
    }
    const double start = bench::Seconds();
    const std::int32_t result = LoadPosition(*application, file, nullptr);
    const double seconds = bench::Seconds() - start;
    if (counted) {
      g_countNews = false;
      news = g_news;
      heapBlocks = heap->counting() ? test::CountedHeap::allocations() : -1;
    }
    CloseHandle(file);
    // Message boxes are not cleared between runs, so one shown at any earlier point fails the
    // check too, even if the load returned 1.
    if (result != 1 || !platform.messageBoxes.empty() ||
        application->currentFrame->runHeader->liveObjects != header.liveObjects) {
      std::printf("positions: the load failed\n");
      return;
    }
    if (!counted) loads.push_back(seconds);
  }

  const Figures save = Summarise(saves);
  const Figures load = Summarise(loads);
  // A double, so that the divisions below keep their fractions: 12500 blocks over 5000 objects
  // print as 2.50.
  const double objects = application->currentFrame->runHeader->liveObjects;
  std::printf("positions: file of %d objects             %9zu bytes\n", kObjects, size);
  std::printf("positions: save  fastest %8.2f ms   median %8.2f ms\n", save.fastest * 1e3, save.median * 1e3);
  std::printf("positions: load  fastest %8.2f ms   median %8.2f ms\n", load.fastest * 1e3, load.median * 1e3);
  if (heapBlocks >= 0) {
    std::printf("positions: load  heap blocks per object      %8.2f\n", static_cast<double>(heapBlocks) / objects);
  } else {
    std::printf("positions: load  heap blocks not counted\n");
  }
  std::printf("positions: load  operator new per object     %8.2f\n", static_cast<double>(news) / objects);
  // The run is ended while the application is still open, and only then is the application closed.
  EndApplicationRun(*application);
  CloseApplication(application);
}

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  RegisterWindowClasses();
  // The media app is created before Run opens an application and destroyed only after Run has
  // returned.
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  UpdateScreenSize();
  Run(platform);
  DestroyMediaApp(Globals().mediaApp);
  return 0;
}
