// The game cycle of a frame of 1000 active objects with nothing to do but
// their per-frame step and no events, without and with the screen update
// (a 640 x 480 window surface, the objects' owner-draw sprites standing
// still): microseconds per cycle, and the blocks the cycle asks of the
// library's heap (player/counted_heap.h).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "harness.h"
#include "player/active_definition.h"
#include "player/counted_heap.h"
#include "objects/display_flags.h"
#include "objects/object_instances.h"
#include "qvx/extension_run_data.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/frames/frame_record.h"
#include "runner/cycle/game_cycle.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int16_t kObjects = 1000;

PlayWindow* MakePlayWindow() {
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

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  RegisterWindowClasses();
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);

  // Active objects whose only part is their sprite, shown at start.
  bench::ActiveDefinitionApplication active(kObjectHasSprite, kPropertiesVisibleAtStart);
  ApplicationRecord& application = active.application;
  application.header.frameRate = 60;
  application.framePlayWindow = MakePlayWindow();
  ControlPlayWindow(application.framePlayWindow, kControlNewSpritePool, 0, 2 * kObjects + 16);
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn);
  cSurfaceHandle* surface = NewSurfaceHandle();
  surface->Create(640, 480, prototype);
  AttachWindowSurface(application.framePlayWindow, surface);
  FrameRecord frame{};
  frame.width = 640;
  frame.height = 480;
  frame.virtualRect = {0, 0, 640, 480};
  frame.maximumObjects = kObjects + 10;
  frame.objectInfoCount = 2;
  frame.players = 1;
  application.currentFrame = &frame;
  SetCurrentApplication(&application);
  CreateRunHeader(application);
  RunHeader& header = *frame.runHeader;
  SetUpObjectInfos(header);
  InitRunHeader(header);
  for (std::int32_t i = 0; i < kObjects; ++i) CreateObjectInstance(header, -1, 0, i % 640, i / 2 % 480, 0, 0, 0, -1);

  std::int32_t withSprites = 0;
  for (std::int32_t i = 0; i < header.objectCapacity; ++i) {
    const ObjectHeader* object = header.objects[i].object;
    if (object && (object->state & (kStateSpriteExists | kStateOwnerDraw))) ++withSprites;
  }
  std::printf("game cycle: objects with a library sprite: %d\n", withSprites);

  // A period passes before every cycle. The display pass is left out by
  // ending the decision with catch-up ticks still to come, and run by
  // making each cycle the last of its decision.
  RunHeaderState& state = *header.state;
  state.flags |= kRunFixedSpeed;
  for (const bool display : {false, true}) {
    auto cycle = [&] {
      platform.now += 17;
      state.catchUpTicks = display ? 1 : 2;
      RunGameCycle(header);
    };
    const std::uint32_t cyclesBefore = state.cycleCount;
    const double seconds = bench::FastestSeconds(cycle);
    const bool ran = state.cycleCount > cyclesBefore;

    long allocations = -1;
    constexpr int kCountedCycles = 1000;
    {
      bench::CountedHeap heap;
      if (heap.counting()) {
        bench::HeapCounter::allocations = 0;
        for (int i = 0; i < kCountedCycles; ++i) cycle();
        allocations = bench::HeapCounter::allocations;
      }
    }
    const char* pass = display ? "with display" : "no display  ";
    std::printf("game cycle: %d objects (sprite step), no events, %s: %8.2f us per cycle%s\n",
                header.liveObjects, pass, seconds * 1e6, ran ? "" : " (no cycle ran)");
    if (allocations >= 0) {
      std::printf("game cycle: heap blocks asked per cycle, %s:               %8.3f\n", pass,
                  static_cast<double>(allocations) / kCountedCycles);
    } else {
      std::printf("game cycle: the heap services could not be counted\n");
    }
  }

  DestroyAllObjects(header);
  FreeRunHeader(frame);
  SetCurrentApplication(nullptr);
  DetachWindowSurface(application.framePlayWindow);
  DeleteSurfaceHandle(surface);
  DestroyPlayWindow(application.framePlayWindow);
  DestroyMediaApp(Globals().mediaApp);
  return 0;
}
