#include "shell/menu_commands.h"

#include "events/event_engine.h"
#include "qvx/media_app.h"
#include "shell/dialogs/dialogs.h"
#include "shell/frame_run.h"
#include "shell/current_application.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"
#include "shell/window_messages.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kFromMenu = 1;

// While a fade runs, the commands that end or leave the frame wait for it.
bool WaitsForTransition(std::uint16_t command) {
  return command >= kCommandQuit && command <= kCommandFramePassword;
}

bool TransitionRuns(const ApplicationRecord& application) {
  return application.state == ApplicationFadingIn || application.state == ApplicationFadingOut;
}

// The runtime's dialogs open over a window, not over a driver's full screen.
bool DialogsMayOpen(const ApplicationRecord& application) {
  const bool driverFullScreen = Globals().fullScreen && (Globals().displayMode & kModeDisplayDriver);
  return !driverFullScreen && !TransitionRuns(application);
}

// The application is paused while the About box shows.
void ShowAbout(ApplicationRecord& application) {
  if (!DialogsMayOpen(application)) return;
  FrameRun& run = CurrentFrameRun();
  run.PauseRunningFrame(application);
  ShowAboutDialog(Globals().mainWindow);
  run.ResumeRunningFrame(application);
}

bool TakesCommand(const ApplicationRecord& child, HWND activeChild) {
  if (!activeChild || child.frameWindow == activeChild) return true;
  if (child.subApplicationFlags & kSubApplicationIgnoresActivation) return true;
  return !(PlayWindows().Flags(child.framePlayWindow) & kWindowMdiChild);
}

}  // namespace

void RouteCommandToSubApplications(std::uint16_t command) {
  HWND activeChild = nullptr;
  if (HWND mdiClient = PlayWindows().MdiClient(Globals().mainPlayWindow)) {
    activeChild = reinterpret_cast<HWND>(SendMessageW(mdiClient, WM_MDIGETACTIVE, 0, 0));
  }
  for (std::int32_t i = 0; i < OpenApplicationCount(); ++i) {
    const ApplicationRecord* child = OpenApplicationAt(i);
    if (!child->parent || !child->frameWindow || !TakesCommand(*child, activeChild)) continue;
    PostMessageW(child->frameWindow, WM_COMMAND, command, 0);
  }
}

std::optional<LRESULT> HandleMenuCommand(ApplicationRecord& application, RunHeader& header, std::uint16_t command) {
  const bool transition = TransitionRuns(application);
  if (transition && WaitsForTransition(command)) return std::nullopt;
  RouteCommandToSubApplications(command);
  if (!transition && Events().RaiseMenuCommandEvent(command, 0)) return 0;
  switch (command) {
    case kCommandQuit:
    case kCommandQuitToo:
      if (!Events().RaiseCloseRequestEvent()) RequestFrameEnd(header, kEndQuit, kFromMenu);
      break;
    case kCommandRestartApplication:
      RequestFrameEnd(header, kEndRestartApplication, kFromMenu);
      break;
    case kCommandAbout:
      ShowAbout(application);
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace qvx::player
