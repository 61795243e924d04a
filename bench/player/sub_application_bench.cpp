// A parent's game cycle with one running sub-application against the same
// parent without: the overhead of the child's step (its own game cycle and
// display in a child window), in microseconds per parent cycle.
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

tools::ApplicationSpec OneFrame(COLORREF background, std::int16_t width, std::int16_t height) {
  tools::ApplicationSpec spec;
  spec.width = tools::StringWidth::Wide;
  spec.header.graphicMode = kMode32Bit;
  spec.header.windowWidth = width;
  spec.header.windowHeight = height;
  spec.header.frameRate = 60;
  tools::FrameSpec frame;
  frame.width = width;
  frame.height = height;
  frame.background = background;
  frame.virtualRect = RECT{0, 0, width, height};
  frame.layers = {tools::LayerSpec{}};
  frame.events = tools::EventsHeaderSpec{};
  spec.frames = {frame};
  return spec;
}

tools::ApplicationSpec Parent(const std::wstring& child) {
  tools::ApplicationSpec spec = OneFrame(RGB(0x30, 0x70, 0xB0), 320, 240);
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

// Fastest seconds per parent cycle; negative when the run did not start.
double ParentCycle(test::FakePlatform& platform, const std::wstring& child) {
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
      seconds = bench::FastestSeconds([&] {
        platform.now += 17;
        state.catchUpTicks = 1;
        RunGameCycle(*header);
      });
    }
    if (seconds < 0) std::printf("sub-application: state %u\n", application->state);
    EndApplicationRun(*application);
  } else {
    std::printf("sub-application: not opened (%d)\n", application != nullptr);
    for (const std::wstring& box : platform.messageBoxes) std::printf("  %ls\n", box.c_str());
  }
  while (OpenApplicationCount() > 0) CloseApplication(OpenApplicationAt(0));
  DestroyMainWindow();
  return seconds;
}

}  // namespace

int wmain() {
  test::FakePlatform platform;
  RegisterWindowClasses();
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  UpdateScreenSize();
  const test::TempFile base;
  const std::wstring kdn = base.path() + L".kdn";
  {
    const std::vector<std::uint8_t> bytes = tools::WriteApplication(OneFrame(RGB(0xE0, 0x40, 0x40), 48, 40)).bytes();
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
