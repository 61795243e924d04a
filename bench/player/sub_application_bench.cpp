// A parent's game cycle with one running sub-application against the same
// parent without: the overhead of the child's step (its own game cycle and
// display in a child window), in microseconds per parent cycle. The child
// must have run one cycle for each of its parent's for the figure to count.
#include <windows.h>

#include <cstdio>
#include <string>

#include "appdata/application_builder.h"
#include "harness.h"
#include "library/services/temp_file.h"
#include "objects/display_flags.h"
#include "objects/kinds/sub_application_object.h"
#include "qvx/media_app.h"
#include "qvx/object_definition.h"
#include "runner/application/application_loader.h"
#include "runner/cycle/game_cycle.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"
#include "shell/current_application.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

tools::ApplicationSpec Parent(const std::wstring& child) {
  tools::ApplicationSpec spec = tools::OneFrameApplication(RGB(0x30, 0x70, 0xB0), 320, 240);
  if (child.empty()) return spec;
  tools::SubApplicationSpec settings;
  settings.fileName = child;
  settings.width = 48;
  settings.height = 40;
  tools::PropertyBlockSpec block;
  block.secondFlags = kPropertiesVisibleAtStart;
  block.kindData = tools::EncodeSubApplicationKindData(tools::StringWidth::Wide, settings);
  tools::DefinitionSpec definition;
  definition.handle = 0;
  definition.kind = kKindSubApplication;
  definition.properties = tools::EncodePropertyBlock(block);
  spec.definitions = {definition};
  spec.frames[0].instances = std::vector<StoredFrameInstance>{{0, 0, 236, 114, 0, 0, 0, 0}};
  return spec;
}

// The program's process-wide state for one run, made and put back as the
// program does at its start and end: each run opens its parent as a new
// top-level application with a main window of its own. (A main window
// once destroyed leaves the program state saying so, and no second one
// would be made.)
class ProgramSession {
 public:
  ProgramSession() {
    RegisterWindowClasses();
    Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
    UpdateScreenSize();
  }
  ~ProgramSession() {
    while (OpenApplicationCount() > 0) CloseApplication(OpenApplicationAt(0));
    SetCurrentApplication(nullptr);
    DestroyMainWindow();
    RuntimeGlobals& globals = Globals();
    DestroyMediaApp(globals.mediaApp);
    globals.mediaApp = nullptr;
    globals.displayMode = 0;
    globals.displayModePrivate = 0;
    globals.framePlayWindow = nullptr;
    globals.frameWindow = nullptr;
    Program() = ProgramState{};
    UnregisterClassW(kMainWindowClass, GetModuleHandleW(nullptr));
    UnregisterClassW(kFrameWindowClass, GetModuleHandleW(nullptr));
  }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;
};

// The child of the parent's sub-application object, while it runs a frame.
const ApplicationRecord* RunningChild(RunHeader& header) {
  for (std::int32_t n = 0; n < header.objectCapacity; ++n) {
    ObjectHeader* object = header.objects[n].object;
    if (!object || object->kind != kKindSubApplication) continue;
    const ApplicationRecord* child = SubApplicationFieldsOf(*object).child;
    return child && child->state == ApplicationFrameRunning ? child : nullptr;
  }
  return nullptr;
}

std::uint32_t ChildCycles(const ApplicationRecord& child) {
  const RunHeader* header = child.currentFrame ? child.currentFrame->runHeader : nullptr;
  return header ? header->state->cycleCount : 0;
}

// Fastest seconds per parent cycle; negative when the run did not start.
double ParentCycle(test::FakePlatform& platform, const std::wstring& child) {
  const ProgramSession session;
  const test::TempFile data(tools::WriteApplication(Parent(child)).bytes());
  constexpr DWORD kFrameWindowStyle = WS_CHILD | WS_CLIPSIBLINGS;
  platform.stepPerRead = 5;
  ApplicationRecord* application = OpenApplication(data.path().c_str(), 0, nullptr, nullptr, kFrameWindowStyle, 4);
  double seconds = -1;
  if (application && BeginApplicationRun(*application) == 1) {
    for (int i = 0; i < 4; ++i) StepApplication(*application, false);
    platform.stepPerRead = 0;
    RunHeader* header = application->currentFrame ? application->currentFrame->runHeader : nullptr;
    if (header && application->state == ApplicationFrameRunning) {
      RunHeaderState& state = *header->state;
      state.flags |= kRunFixedSpeed;
      const ScopedCurrentApplication current(application);
      const ApplicationRecord* running = RunningChild(*header);
      if (!child.empty() && !running) std::printf("sub-application: the child is not running\n");
      const std::uint32_t before = running ? ChildCycles(*running) : 0;
      std::uint32_t parentCycles = 0;
      if (child.empty() || running) {
        seconds = bench::FastestSeconds([&] {
          platform.now += 17;
          state.catchUpTicks = 1;
          RunGameCycle(*header);
          ++parentCycles;
        });
      }
      // The figure counts only while the child kept cycling with its parent.
      if (running) {
        if (RunningChild(*header) != running || ChildCycles(*running) - before < parentCycles) {
          std::printf("sub-application: the child stopped cycling\n");
          seconds = -1;
        } else {
          std::printf("sub-application: %u parent cycles, %u child cycles\n", parentCycles,
                      ChildCycles(*running) - before);
        }
      }
    }
    if (seconds < 0) std::printf("sub-application: state %u\n", application->state);
    EndApplicationRun(*application);
  } else {
    std::printf("sub-application: not opened\n");
    for (const std::wstring& box : platform.messageBoxes) std::printf("  %ls\n", box.c_str());
  }
  return seconds;
}

}  // namespace

int wmain() {
  test::FakePlatform platform;
  const test::TempFile base;
  const std::wstring kdn = base.path() + L".kdn";
  {
    const std::vector<std::uint8_t> bytes = tools::WriteApplication(tools::OneFrameApplication(RGB(0xE0, 0x40, 0x40), 48, 40)).bytes();
    HANDLE file = CreateFileW(kdn.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  const double alone = ParentCycle(platform, L"");
  const double withChild = ParentCycle(platform, kdn);
  DeleteFileW(kdn.c_str());
  if (alone < 0 || withChild < 0) {
    std::printf("sub-application: a run did not start\n");
    return 1;
  }
  std::printf("sub-application: parent cycle alone           %8.2f us\n", alone * 1e6);
  std::printf("sub-application: parent cycle with one child   %8.2f us\n", withChild * 1e6);
  std::printf("sub-application: overhead of the running child %8.2f us\n", (withChild - alone) * 1e6);
  return 0;
}
