// Actions write requests into the child's run header only while it has
// none, as the child's own events do; an action on an object without a
// child changes nothing (restart and running another file start one).
#include "objects/kinds/sub_application_routines.h"

#include <bit>

#include "events/expressions/value_conversions.h"
#include "objects/kinds/sub_application_object.h"
#include "objects/kinds/sub_application_settings.h"
#include "runner/cycle/next_frame.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/state/global_values.h"
#include "shell/current_application.h"
#include "shell/frame_run.h"
#include "shell/frame_window.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kHighestJumpFrame = 4095;
constexpr std::int32_t kJumpByIndex = 0x8000;
constexpr Word kIntegerParameter = 0;

ApplicationRecord* ChildOf(ObjectHeader* object) { return SubApplicationFieldsOf(*object).child; }

// Null without a child, and also while the child has no current frame or that frame has no run
// header. Requests made then are dropped.
RunHeader* RunHeaderOf(const ApplicationRecord* child) {
  return child && child->currentFrame ? child->currentFrame->runHeader : nullptr;
}

// The first request wins: a later one does not replace it while it is pending. The parameter is
// written with each accepted request, so a plain one resets it to 0.
void Request(ObjectHeader* object, std::int16_t code, std::int32_t parameter = 0) {
  RunHeader* header = RunHeaderOf(ChildOf(object));
  if (!header || header->endRequest != 0) return;
  header->endRequest = code;
  if (header->state) header->state->endParameter = parameter;
}

std::int32_t Int(Word word) { return static_cast<std::int32_t>(word); }

void ShowChildWindow(ObjectHeader* object, bool show) {
  ApplicationRecord* child = ChildOf(object);
  if (!child) return;
  // The flag is set even when there is no window to show, because the modal loop, the draw list
  // and SubApplicationVisible go by the flag and not by the window.
  child->subApplicationHidden = show ? 0 : 1;
  // A child drawn into the parent's surface, or any child in full screen under a display driver,
  // keeps its window hidden: showing it then changes only the flag. Hiding always reaches the
  // window.
  const bool ownWindow = !(child->subApplicationFlags & kSubApplicationIntoParentSurface) &&
                         !(Globals().fullScreen && DisplayDriverDraws());
  if (child->frameWindow && (!show || ownWindow)) ShowWindow(child->frameWindow, show ? SW_SHOW : SW_HIDE);
  if (child->subApplicationFlags & kSubApplicationDocked) RelayoutChildWindows();
}

void SetSize(ObjectHeader* object, std::int32_t size, bool width) {
  SubApplicationFields& fields = SubApplicationFieldsOf(*object);
  (width ? object->width : object->height) = size;
  ApplicationRecord* child = fields.child;
  // The object's own size has changed by now in any case; the child and its window follow only
  // when it keeps a fixed size.
  if (!child || !(child->subApplicationFlags & kSubApplicationKeepSize)) return;
  (width ? fields.displayWidth : fields.displayHeight) = size;
  (width ? child->grantedWidth : child->grantedHeight) = size;
  if (child->frameWindow) {
    // Both stored sizes are passed, since the caller changes one of them and the other must stay
    // as it is.
    SetWindowPos(child->frameWindow, nullptr, 0, 0, fields.displayWidth, fields.displayHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Both expressions call this before they look at the child, so the parameter is read even when the
// result turns out empty.
std::int32_t FirstArgument(ObjectHeader* object) {
  return Int(object->runHeader->services.getFirstExpressionParameter(object, kIntegerParameter, 0));
}

}  // namespace

Word QVX_STDCALL SubApplicationRestart(ObjectHeader* object, Word, Word) {
  ApplicationRecord* child = ChildOf(object);
  const RunHeader* header = RunHeaderOf(child);
  // A running child with no request pending restarts inside its own run. Otherwise, as when it has
  // ended, is fading or already has a request, it is closed and a new one is opened from the
  // definition, with the object's size and position kept.
  if (child && child->state == ApplicationFrameRunning && header && header->endRequest == 0) {
    Request(object, kEndRestartApplication);
    return 0;
  }
  StopSubApplication(*object);
  StartSubApplication(*object, false, -1);
  return 0;
}

Word QVX_STDCALL SubApplicationRestartFrame(ObjectHeader* object, Word, Word) {
  Request(object, kEndRestartFrame);
  return 0;
}

Word QVX_STDCALL SubApplicationNextFrame(ObjectHeader* object, Word, Word) {
  Request(object, kEndNextFrame);
  return 0;
}

Word QVX_STDCALL SubApplicationPreviousFrame(ObjectHeader* object, Word, Word) {
  Request(object, kEndPreviousFrame);
  return 0;
}

Word QVX_STDCALL SubApplicationEnd(ObjectHeader* object, Word, Word) {
  Request(object, kEndQuit);
  return 0;
}

Word QVX_STDCALL SubApplicationRunFile(ObjectHeader* object, Word name, Word) {
  std::int32_t width = 0, height = 0, visibility = -1;
  // Size and visibility are taken from the old child before it is stopped, since nothing is left
  // to measure afterwards. Without a child, the values 0, 0 and -1 make the new one use the
  // definition's settings.
  if (ApplicationRecord* child = ChildOf(object)) {
    if (child->frameWindow) {
      RECT rect{};
      GetWindowRect(child->frameWindow, &rect);
      width = rect.right - rect.left;
      height = rect.bottom - rect.top;
    }
    visibility = child->subApplicationHidden ? 0 : 1;
  }
  // The old child goes first, so a file that cannot be opened leaves the object with no child at
  // all.
  StopSubApplication(*object);
  StartSubApplicationFile(*object, reinterpret_cast<const wchar_t*>(name), width, height, visibility);
  return 0;
}

Word QVX_STDCALL SubApplicationJumpToFrame(ObjectHeader* object, Word n, Word) {
  const std::int32_t frame = Int(n);
  if (frame < 0 || frame > kHighestJumpFrame) return 0;
  // The limit of 4095 keeps the frame clear of the marker bit: frame 3 is sent as 0x8003.
  Request(object, kEndJump, frame | kJumpByIndex);
  return 0;
}

Word QVX_STDCALL SubApplicationSetGlobalValue(ObjectHeader* object, Word n, Word value) {
  ApplicationRecord* child = ChildOf(object);
  if (!child || child->sharesGlobalValues) return 0;
  // The runner keeps the parameter's whole value: a double is not cut to
  // the integer it hands over.
  const RunValue& kept = object->runHeader->state->events.comparedValues[1];
  // The kept double is used only if its whole part equals the integer handed over, which shows
  // that it belongs to this parameter. With 2 handed over, a kept 2.75 is stored as 2.75, but a
  // kept 7.5 is passed over and the integer 2 is stored.
  const RunValue stored = kept.type == kRunValueDouble && static_cast<std::int32_t>(kept.real) == Int(value)
                              ? kept
                              : IntegerValue(Int(value));
  // Values are numbered from 1 in events and from 0 in storage, so number 1 is index 0; lower
  // numbers are ignored.
  if (Int(n) >= 1) SetGlobalValue(child, Int(n) - 1, stored);
  return 0;
}

Word QVX_STDCALL SubApplicationShow(ObjectHeader* object, Word, Word) {
  ShowChildWindow(object, true);
  return 0;
}

Word QVX_STDCALL SubApplicationHide(ObjectHeader* object, Word, Word) {
  ShowChildWindow(object, false);
  return 0;
}

Word QVX_STDCALL SubApplicationSetGlobalString(ObjectHeader* object, Word n, Word text) {
  ApplicationRecord* child = ChildOf(object);
  // A child that shares its global strings is left alone, as are numbers below 1.
  if (!child || child->sharesGlobalStrings || Int(n) < 1) return 0;
  SetGlobalString(child, Int(n) - 1, reinterpret_cast<const wchar_t*>(text));
  return 0;
}

Word QVX_STDCALL SubApplicationPause(ObjectHeader* object, Word, Word) {
  if (ApplicationRecord* child = ChildOf(object)) {
    // The child is the current application for this call only; the previous one is current again
    // on return.
    const ScopedCurrentApplication current(child);
    CurrentFrameRun().PauseRunningFrame(*child);
  }
  return 0;
}

Word QVX_STDCALL SubApplicationResume(ObjectHeader* object, Word, Word) {
  if (ApplicationRecord* child = ChildOf(object)) {
    const ScopedCurrentApplication current(child);
    CurrentFrameRun().ResumeRunningFrame(*child);
  }
  return 0;
}

Word QVX_STDCALL SubApplicationSetWidth(ObjectHeader* object, Word width, Word) {
  SetSize(object, Int(width), true);
  return 0;
}

Word QVX_STDCALL SubApplicationSetHeight(ObjectHeader* object, Word height, Word) {
  SetSize(object, Int(height), false);
  return 0;
}

Word QVX_STDCALL SubApplicationFrameChanged(ObjectHeader* object, Word, Word) {
  const SubApplicationFields& fields = SubApplicationFieldsOf(*object);
  // Also true just after the first start, when the recorded index goes from -1 to the start frame.
  return fields.previousFrame != fields.currentFrame ? 1 : 0;
}

// An object whose child never started counts as ended too.
Word QVX_STDCALL SubApplicationEnded(ObjectHeader* object, Word, Word) { return ChildOf(object) ? 0 : 1; }

Word QVX_STDCALL SubApplicationVisible(ObjectHeader* object, Word, Word) {
  const ApplicationRecord* child = ChildOf(object);
  return child && !child->subApplicationHidden ? 1 : 0;
}

Word QVX_STDCALL SubApplicationPaused(ObjectHeader* object, Word, Word) {
  const RunHeader* header = RunHeaderOf(ChildOf(object));
  // Tests the pause count, so a child paused more than once stays paused until the count is back
  // at 0. A child without a running frame is not paused.
  return header && header->state && header->state->pauseCount != 0 ? 1 : 0;
}

Word QVX_STDCALL SubApplicationFrameNumber(ObjectHeader* object, Word) {
  // Frame index 0 is reported as 1. Closing the child does not reset the recorded index, so the
  // last frame's number remains readable afterwards; before the first successful start the result
  // is 0.
  return static_cast<Word>(SubApplicationFieldsOf(*object).currentFrame + 1);
}

Word QVX_STDCALL SubApplicationGlobalValue(ObjectHeader* object, Word) {
  const std::int32_t n = FirstArgument(object);
  ApplicationRecord* child = ChildOf(object);
  if (!child || child->sharesGlobalValues || n < 1) return 0;
  const RunValue& value = GetGlobalValue(child, n - 1);
  if (value.type != kRunValueDouble) return static_cast<Word>(value.integer);
  // Tells the caller that the result holds the bits of a float and not an integer: 1.5 is returned
  // as 0x3FC00000. The stored double is narrowed to float precision on the way.
  object->state |= kStateFloatResult;
  return static_cast<Word>(std::bit_cast<std::uint32_t>(static_cast<float>(value.real)));
}

Word QVX_STDCALL SubApplicationGlobalString(ObjectHeader* object, Word) {
  const std::int32_t n = FirstArgument(object);
  ApplicationRecord* child = ChildOf(object);
  // Set before the early return, because the empty result is a text pointer as well.
  object->state |= kStateTextResult;
  if (!child || child->sharesGlobalStrings || n < 1) return reinterpret_cast<Word>(kEmptyText);
  return reinterpret_cast<Word>(GetGlobalString(child, n - 1));
}

}  // namespace qvx::player
