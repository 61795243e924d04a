// The frame loader: a frame of 5000 initial instances of 50 definitions on
// two layers, read, its definitions marked and its banks brought in line,
// then freed. Printed: the load's time (the fastest of many), and, for
// scale, the load of the same frame without instances.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "appdata/application_builder.h"
#include "harness.h"
#include "library/services/temp_file.h"
#include "qvx/media_app.h"
#include "runner/application/application_loader.h"
#include "runner/frames/frame_loader.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

// Handles run from 0 to 49 and instance i takes definition i % 50, so each instance names a
// definition that exists. With 5000 instances each definition is used 100 times.
constexpr int kDefinitions = 50;

// Writes and opens the application once, then times LoadFrame alone over 51 rounds and returns the
// shortest, in seconds. The result is 0 when the application does not open, and stays at 1e300
// when the very first load fails.
double MeasureLoad(int instances) {
  tools::ApplicationSpec spec;
  spec.width = tools::StringWidth::Wide;
  for (int d = 0; d < kDefinitions; ++d) {
    tools::DefinitionSpec definition;
    definition.handle = static_cast<std::uint16_t>(d);
    definition.properties = tools::EncodePropertyBlock(tools::PropertyBlockSpec{});
    spec.definitions.push_back(definition);
  }
  tools::FrameSpec frame;
  std::vector<tools::StoredFrameInstance> stored;
  for (int i = 0; i < instances; ++i) {
    // Splits the instances evenly in order: of 5000, numbers 0 to 2499 give 0 and 2500 to 4999
    // give 1.
    const auto layer = static_cast<std::uint16_t>(i * 2 / std::max(instances, 1));
    stored.push_back(tools::StoredFrameInstance{static_cast<std::uint16_t>(i + 1),
                                                static_cast<std::uint16_t>(i % kDefinitions), i, 2 * i, 0, 0, layer,
                                                0});
  }
  frame.instances = stored;
  frame.layers = {{L"Back", 0x10, 1, 1, 0, 0}, {L"Front", 0x10, 1, 1, 0, 0}};
  frame.events = tools::EventsHeaderSpec{};
  spec.frames = {frame};
  const tools::ApplicationDataWriter data = tools::WriteApplication(spec);
  qvx::test::TempFile file(data.bytes());
  ApplicationRecord* application = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, 0x42000000, 4);
  if (!application) {
    std::printf("frame load: the application did not open\n");
    return 0;
  }
  double fastest = 1e300;
  for (int r = 0; r < 51; ++r) {
    const double start = bench::Seconds();
    FrameRecord* loaded = LoadFrame(*application, 0);
    const double seconds = bench::Seconds() - start;
    // The count is compared as well, so that a load which stopped early cannot pass for a fast
    // one.
    if (!loaded || loaded->instanceCount != instances) {
      std::printf("frame load: the frame did not load whole\n");
      break;
    }
    // The minimum drops rounds slowed by cold caches or by other work on the machine.
    fastest = std::min(fastest, seconds);
    // The clock has been read by now, so freeing is not in the figure. It also makes the next
    // round load the frame anew.
    FreeFrame(*application, loaded);
  }
  CloseApplication(application);
  return fastest;
}

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  RegisterWindowClasses();
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  const double full = MeasureLoad(5000);
  const double empty = MeasureLoad(0);
  std::printf("frame load: 5000 instances, 50 definitions   %8.3f ms\n", full * 1e3);
  std::printf("frame load: the same frame, no instances     %8.3f ms\n", empty * 1e3);
  DestroyMediaApp(Globals().mediaApp);
  return 0;
}
