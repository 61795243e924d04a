/*
 * Paces frames by the clock and keeps messages flowing meanwhile. WaitForNextFrame gets a target
 * from NextFrameTime, then alternates between PumpMessages and sleeping until that time comes; the
 * queue is emptied before the clock is looked at. A dispatched message can raise the end request,
 * which is therefore read after each pump. Both functions stand back while a modal-loop step runs.
 */
#include "shell/frame_wait.h"

#include <algorithm>

#include "host/modeless_dialogs.h"
#include "runner/cycle/platform.h"
#include "shell/current_application.h"
#include "shell/frame_run.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"
#include "shell/window_messages.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kNominalTimeMargin = 2;  // milliseconds before the nominal time

// The low 32 bits of a non-negative value truncated toward zero.
std::uint32_t Truncated(double value) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(value)); }

// Signed distance, so that the comparison holds across the clock's wrap.
bool Reached(std::uint32_t now, std::uint32_t time) { return static_cast<std::int32_t>(now - time) >= 0; }

bool StopsAfter(const MSG& message, std::uint32_t stopFlags) {
  return ((stopFlags & kStopAfterCommand) && message.message == WM_COMMAND) ||
         ((stopFlags & kStopAfterLeftButtonDown) && message.message == WM_LBUTTONDOWN) ||
         ((stopFlags & kStopAfterLeftButtonUp) && message.message == WM_LBUTTONUP);
}

bool IsKeyDown(const MSG& message) { return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN; }

// A multiple-document application offers each message to the MDI client's
// system accelerators and to its menu's accelerators first.
bool TakenByAccelerators(ApplicationRecord& application, MSG& message) {
  bool taken = false;
  if (HWND client = PlayWindows().MdiClient(Globals().mainPlayWindow)) taken = TranslateMDISysAccel(client, &message);
  // A key is offered to the application's accelerators even when the MDI client has already taken
  // it; either one is enough to stop the normal dispatch.
  if (IsKeyDown(message) &&
      TranslateApplicationAccelerator(application, message.message, message.wParam, message.lParam)) {
    return true;
  }
  return taken;
}

}  // namespace

std::uint32_t TimerPeriodForRate(std::uint32_t rate) {
  if (rate <= 10) return 50;
  if (rate >= 50) return 1;
  // Half a frame period: a rate of 25 gives 1000 / 50 = 20 ms.
  return std::max<std::uint32_t>(1, 1000 / (2 * rate));
}

std::uint32_t FramesElapsed() {
  ApplicationRecord* application = CurrentApplication();
  if (!application) return 0;
  // Unsigned subtraction stays right when the clock wraps between the two times. With 500 ms
  // elapsed at a rate of 60, the result is 500 * 60 / 1000 = 30.
  const std::uint32_t elapsed = SystemCalls().timeGetTime() - application->frameStartTime;
  // A rate of 0 counts as 1, or no frame period would ever end.
  const std::uint32_t rate = std::max<std::uint32_t>(TopLevelApplication(application)->header.frameRate, 1);
  return Truncated(static_cast<double>(elapsed) * rate / 1000.0);
}

std::uint32_t NextFrameTime(const ApplicationRecord& application, std::uint32_t frameNumber) {
  const std::uint32_t rate = std::max<std::uint32_t>(application.header.frameRate, 1);
  const std::uint32_t next = frameNumber + 1;
  // WaitForNextFrame takes off one more. With start 10000, rate 50 and frame 0 the target is 9999
  // + 20 = 10019 and the wait ends at 10018; the margin moves that to 10020, the nominal time.
  std::uint32_t target = application.frameStartTime - 1 + Truncated(next * 1000.0 / rate);
  if (ExtendedHeaderFlags(application) & kExtendedWaitForNominalTime) target += kNominalTimeMargin;
  return target;
}

void WaitForNextFrame() {
  ApplicationRecord* application = CurrentApplication();
  // PumpMessages takes nothing off the queue during a modal step, so a waiting message would keep
  // the loop below turning.
  if (!application || application->modalStep) return;
  if (application->parent && !(application->subApplicationFlags & kSubApplicationOwnFrameWait)) return;
  FrameRun& run = CurrentFrameRun();
  const Platform& system = SystemCalls();
  const std::uint32_t frameNumber = run.FrameNumber();
  // While paused, the target is reckoned from the time elapsed instead of the frame number, so
  // that it moves on with the clock.
  const std::uint32_t target = NextFrameTime(*application, run.PauseCount() ? FramesElapsed() : frameNumber);
  MSG message;
  for (;;) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      PumpMessages(message, 0);
      if (run.EndRequest() != 0) return;
      continue;
    }
    if (frameNumber != 0) {
      const auto remaining = static_cast<std::int32_t>(target - system.timeGetTime());
      if (remaining > 0) system.waitForInput(static_cast<DWORD>(remaining));
    }
    if (Reached(system.timeGetTime(), target - 1)) return;
  }
}

void PumpMessages(MSG& message, std::uint32_t stopFlags) {
  message = MSG{};
  if (const ApplicationRecord* application = CurrentApplication(); application && application->modalStep) return;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    // GetMessageW returns 0 for WM_QUIT, which is thus taken off the queue but not dispatched.
    if (GetMessageW(&message, nullptr, 0, 0) && !DispatchModelessDialogMessage(message)) {
      ApplicationRecord* application = CurrentApplication();
      const bool multipleDocument = application && (application->header.flags2 & kHeaderMultipleDocument);
      if (!multipleDocument || !TakenByAccelerators(*application, message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    // Tested after the dispatch, so the stopping message has already been delivered when the
    // caller finds it in `message`.
    if (StopsAfter(message, stopFlags)) return;
  }
}

}  // namespace qvx::player
