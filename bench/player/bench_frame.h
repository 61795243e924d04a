// The benchmarks' running frame over a play window of the library's.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "harness.h"
#include "objects/object_instances.h"
#include "qvx/application_record.h"
#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_setup.h"
#include "shell/current_application.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/counted_heap.h"

namespace bench {

using namespace qvx;
using namespace qvx::player;

inline PlayWindow* MakePlayWindow() {
  WindowDescriptor descriptor{};
  descriptor.size = kWindowDescriptorBasicSize;
  descriptor.instance = GetModuleHandleW(nullptr);
  descriptor.title = L"";
  descriptor.className = kMainWindowClass;
  descriptor.style = WS_POPUP;
  descriptor.width = descriptor.maxClientWidth = -640;
  descriptor.height = descriptor.maxClientHeight = -480;
  descriptor.kind = kPlayWindowPlain;
  return CreatePlayWindowW(Globals().mediaApp, &descriptor);
}

// A running frame (640 x 480 unless said) over a play window of 640 x 480
// with a memory surface, room for `objects` objects of the application's
// definitions; all gone with it.
class BenchFrame {
 public:
  BenchFrame(ApplicationRecord& application, std::int32_t objects, std::int16_t width = 640,
             std::int16_t height = 480)
      : application_(application) {
    application.header.frameRate = 60;
    application.framePlayWindow = MakePlayWindow();
    ControlPlayWindow(application.framePlayWindow, kControlNewSpritePool, 0, 2 * objects + 16);
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn);
    surface_ = NewSurfaceHandle();
    surface_->Create(640, 480, prototype);
    AttachWindowSurface(application.framePlayWindow, surface_);
    frame_.width = width;
    frame_.height = height;
    frame_.virtualRect = {0, 0, width, height};
    frame_.maximumObjects = objects + 10;
    frame_.objectInfoCount = static_cast<std::int16_t>(application.definitionCount + 1);  // and the end entry
    frame_.players = 1;
    application.currentFrame = &frame_;
    SetCurrentApplication(&application);
    CreateRunHeader(application);
    SetUpObjectInfos(header());
    InitRunHeader(header());
  }
  ~BenchFrame() {
    DestroyAllObjects(header());
    FreeRunHeader(frame_);
    SetCurrentApplication(nullptr);
    DetachWindowSurface(application_.framePlayWindow);
    DeleteSurfaceHandle(surface_);
    DestroyPlayWindow(application_.framePlayWindow);
    application_.currentFrame = nullptr;
  }
  BenchFrame(const BenchFrame&) = delete;
  BenchFrame& operator=(const BenchFrame&) = delete;

  RunHeader& header() { return *frame_.runHeader; }

 private:
  ApplicationRecord& application_;
  FrameRecord frame_{};
  cSurfaceHandle* surface_ = nullptr;
};

// The times of `cycle()`, sorted: after ten to warm up, up to `most`
// within about two seconds, at least 20.
template <typename Cycle>
std::vector<double> SortedCycleTimes(Cycle& cycle, std::size_t most) {
  for (int i = 0; i < 10; ++i) cycle();
  constexpr std::size_t kFewest = 20;
  constexpr double kBudgetSeconds = 2.0;
  std::vector<double> times;
  const double begin = Seconds();
  while (times.size() < most && (times.size() < kFewest || Seconds() - begin < kBudgetSeconds)) {
    const double start = Seconds();
    cycle();
    times.push_back(Seconds() - start);
  }
  std::sort(times.begin(), times.end());
  return times;
}

// The heap blocks asked per cycle over `cycles` cycles; -1 when the heap
// services cannot be counted.
template <typename Cycle>
double HeapBlocksPerCycle(Cycle& cycle, int cycles) {
  qvx::test::CountedHeap heap;
  if (!heap.counting()) return -1;
  for (int i = 0; i < cycles; ++i) cycle();
  return static_cast<double>(heap.allocations()) / cycles;
}

// How a time grows with a count: the least-squares slope of log time over
// log count (1: linear, 2: quadratic).
class LogLogSlope {
 public:
  void Add(double count, double seconds) {
    const double x = std::log(count);
    const double y = std::log(seconds);
    sumX_ += x;
    sumY_ += y;
    sumXX_ += x * x;
    sumXY_ += x * y;
    ++n_;
  }
  double Slope() const { return (n_ * sumXY_ - sumX_ * sumY_) / (n_ * sumXX_ - sumX_ * sumX_); }

 private:
  double sumX_ = 0, sumY_ = 0, sumXX_ = 0, sumXY_ = 0, n_ = 0;
};

}  // namespace bench
