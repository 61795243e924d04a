/*
 * Takes a menu command through a fixed sequence: a running fade may hold it back, then it is
 * posted to the sub-applications, then offered to the event engine, and only if no event consumes
 * it does the switch act on it. Quitting, restarting and jumping to a frame are requests lodged
 * against the run header. Commands that open a dialog, and the sound switches, hold the frame
 * paused through a scoped object. Program-wide state such as the full-screen mode and the sound
 * flags is read from the shared globals.
 */
#include "shell/menu_commands.h"

#include "events/event_engine.h"
#include "qvx/media_app.h"
#include "qvx/sound_bank.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "shell/dialogs/dialogs.h"
#include "shell/frame_run.h"
#include "shell/frame_window.h"
#include "shell/main_window.h"
#include "shell/full_screen/full_screen.h"
#include "shell/menu/application_menu.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"
#include "shell/sound/sound_calls.h"
#include "shell/window_messages.h"

namespace qvx::player {

namespace {

// Passed as the last argument of the quit and restart requests, where a frame jump passes its
// frame number.
constexpr std::int32_t kFromMenu = 1;
// Marker bit joined to the frame number of a jump: frame 3 is requested as 0x8003, so the number
// itself must stay below 0x8000.
constexpr std::int32_t kChosenFrameIndex = 0x8000;
// Storyboard condition -8: the pause ended.
constexpr std::uint32_t kPauseEnded = kPauseEndedByJoystick;

// While a fade runs, the commands that end or leave the frame wait for it.
bool WaitsForTransition(std::uint16_t command) {
  // A plain numeric range, 1008 to 1011: both quit commands, restart and frame password. Pause,
  // 1012, lies just outside, so renumbering the commands would change which of them wait.
  return command >= kCommandQuit && command <= kCommandFramePassword;
}

bool TransitionRuns(const ApplicationRecord& application) {
  return application.state == ApplicationFadingIn || application.state == ApplicationFadingOut;
}

// Without an active MDI child the first test lets every child through. The play window's flags are
// queried only when neither the activation nor the sub-application's own flag has settled the
// answer.
bool TakesCommand(const ApplicationRecord& child, HWND activeChild) {
  if (!activeChild || child.frameWindow == activeChild) return true;
  if (child.subApplicationFlags & kSubApplicationIgnoresActivation) return true;
  return !(PlayWindows().Flags(child.framePlayWindow) & kWindowMdiChild);
}

// A dialog cannot show over a display driver's full screen, nor while a
// fade runs.
bool DialogMayOpen(const ApplicationRecord& application) {
  const RuntimeGlobals& globals = Globals();
  // Both conditions must hold to refuse: full screen without a display driver still allows
  // dialogs.
  if (globals.fullScreen && (globals.displayMode & kModeDisplayDriver)) return false;
  return !TransitionRuns(application);
}

// The application is paused while the dialog shows.
class PausedFrame {
 public:
  explicit PausedFrame(ApplicationRecord& application) : application_(application) {
    CurrentFrameRun().PauseRunningFrame(application_);
  }
  // The resume is tied to the end of the scope, so an early return cannot leave the frame paused.
  ~PausedFrame() { CurrentFrameRun().ResumeRunningFrame(application_); }
  // A copy would resume a second time for a single pause.
  PausedFrame(const PausedFrame&) = delete;
  PausedFrame& operator=(const PausedFrame&) = delete;

 private:
  ApplicationRecord& application_;
};

// The paused object lives to the end of the function, so the jump is requested before the frame
// resumes. An answer of -1 means that no frame was chosen and nothing is requested.
void AskForFrame(ApplicationRecord& application, RunHeader& header) {
  if (!DialogMayOpen(application) || !application.framePasswords) return;
  const PausedFrame paused(application);
  const std::int32_t frame = AskFramePassword(Globals().mainWindow);
  if (frame != -1) RequestFrameEnd(header, kEndJump, frame | kChosenFrameIndex);
}

void PauseUntilDialogCloses(ApplicationRecord& application, RunHeader& header) {
  if (!DialogMayOpen(application)) return;
  {
    // The inner block ends this pause before the cycle is noted and the event raised, so both
    // happen with the frame resumed.
    const PausedFrame paused(application);
    UpdateScreenSize();
    ShowPauseDialog(Globals().mainWindow);
  }
  // Stored ahead of the event, so that whatever the event sets off already finds the cycle at
  // which the pause ended.
  header.state->pauseEndedCycle = static_cast<std::int32_t>(header.state->cycleCount);
  Events().RaiseStoryboardEvent(header, kPauseEnded);
}

// Samples (1020) or music (1021) switched; switching off stops them.
void ToggleSound(ApplicationRecord& application, std::uint16_t command) {
  const PausedFrame paused(application);
  RuntimeGlobals& globals = Globals();
  const bool samples = command == kCommandSamples;
  const std::uint32_t bit = samples ? kSoundSamplesOn : kSoundMusicOn;
  globals.soundFlags ^= bit;
  // Tested after the flip: a bit that is now clear was just switched off, and only then is that
  // kind of sound stopped. Switching on starts nothing here.
  if (!(globals.soundFlags & bit)) {
    SoundCalls().StopSound(globals.mediaApp, samples ? kSoundKindSample : kSoundKindMidi, 0);
  }
  if (HMENU menu = application.menu) CheckSoundItems(menu);
}

void ToggleMenuBar(ApplicationRecord& application) {
  if (!(application.header.flags1 & kHeaderHasMenuBar)) return;
  // The window itself is asked whether a menu is attached, so no separate flag has to be kept in
  // step.
  if (GetMenu(Globals().mainWindow)) {
    HideApplicationMenu(application);
  } else {
    ShowApplicationMenu(application);
  }
  // A menu bar takes its height from the client area, so the layout is redone after either change.
  LayoutFrameWindow();
}

void ToggleFullScreen(ApplicationRecord& application) {
  if (!(application.header.flags1 & kHeaderKeepFullScreenCommand)) return;
  if (Globals().fullScreen) {
    LeaveFullScreen(application);
  } else {
    EnterFullScreen(application, false);
  }
}

// The window commands of a multiple-document main window, to its MDI client.
void SendToMdiClient(std::uint16_t command) {
  HWND client = PlayWindows().MdiClient(Globals().mainPlayWindow);
  if (!client) return;
  switch (command) {
    case kCommandCascade:
      SendMessageW(client, WM_MDICASCADE, 0, 0);
      break;
    case kCommandTileHorizontally:
      SendMessageW(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
      break;
    case kCommandTileVertically:
      // A wParam of 0 is MDITILE_VERTICAL.
      SendMessageW(client, WM_MDITILE, 0, 0);
      break;
    case kCommandArrangeIcons:
      SendMessageW(client, WM_MDIICONARRANGE, 0, 0);
      break;
    case kCommandNextChild:
    case kCommandPreviousChild:
      // A null wParam means the active child is the starting point; a nonzero lParam asks for the
      // previous child, zero for the next.
      SendMessageW(client, WM_MDINEXT, 0, command == kCommandPreviousChild);
      break;
    case kCommandCloseChild:
      if (auto active = reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0))) {
        // Posted, so the child closes from the message queue after this handler has returned.
        PostMessageW(active, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void RouteCommandToSubApplications(std::uint16_t command) {
  HWND activeChild = nullptr;
  if (HWND mdiClient = PlayWindows().MdiClient(Globals().mainPlayWindow)) {
    activeChild = reinterpret_cast<HWND>(SendMessageW(mdiClient, WM_MDIGETACTIVE, 0, 0));
  }
  // The commands are posted, so no child's handler runs during the loop and the list of open
  // applications stays as it is while it is walked.
  for (std::int32_t i = 0; i < OpenApplicationCount(); ++i) {
    const ApplicationRecord* child = OpenApplicationAt(i);
    // Entries without a parent are not sub-applications, and those without a frame window have
    // nowhere to receive the command.
    if (!child->parent || !child->frameWindow || !TakesCommand(*child, activeChild)) continue;
    PostMessageW(child->frameWindow, WM_COMMAND, command, 0);
  }
}

std::optional<LRESULT> HandleMenuCommand(ApplicationRecord& application, RunHeader& header, std::uint16_t command) {
  // Read once, so the same answer governs both the waiting and the event below, whatever the
  // routing does in between.
  const bool transition = TransitionRuns(application);
  // Returns ahead of the routing, so the sub-applications do not receive a held-back command
  // either.
  if (transition && WaitsForTransition(command)) return std::nullopt;
  RouteCommandToSubApplications(command);
  // No menu event is raised during a fade, yet commands outside the waiting range are still
  // carried out. An event that consumes the command stops it here only; the sub-applications
  // already have it in their queues.
  if (!transition && Events().RaiseMenuCommandEvent(command, 0)) return 0;
  switch (command) {
    case kCommandQuit:
    case kCommandQuitToo:
      // Quitting can be refused a second time, by the close request event.
      if (!Events().RaiseCloseRequestEvent()) RequestFrameEnd(header, kEndQuit, kFromMenu);
      break;
    case kCommandRestartApplication:
      RequestFrameEnd(header, kEndRestartApplication, kFromMenu);
      break;
    case kCommandFramePassword:
      AskForFrame(application, header);
      break;
    case kCommandPause:
      PauseUntilDialogCloses(application, header);
      break;
    case kCommandPlayerControls:
      if (DialogMayOpen(application) && application.controls) {
        const PausedFrame paused(application);
        EditPlayerControls(Globals().mainWindow, *application.controls);
      }
      break;
    case kCommandSamples:
    case kCommandMusic:
      ToggleSound(application, command);
      break;
    case kCommandMenuBar:
      ToggleMenuBar(application);
      break;
    case kCommandHelp:
      if (application.helpFile) {
        const PausedFrame paused(application);
        UpdateScreenSize();
        ShowHelpDialog(Globals().mainWindow);
      }
      break;
    case kCommandAbout:
      if (DialogMayOpen(application)) {
        const PausedFrame paused(application);
        ShowAboutDialog(Globals().mainWindow);
      }
      break;
    case kCommandFullScreen:
      ToggleFullScreen(application);
      break;
    default:
      // Covers 1026 to 1032; 1033 falls outside and does nothing.
      if (command >= kCommandCascade && command <= kCommandCloseChild) SendToMdiClient(command);
      break;
  }
  return std::nullopt;
}

}  // namespace qvx::player
