/*
 * Plays a frame's fade-in or fade-out as a change between two pictures held in the frame record.
 * StartFrameTransition makes the transition object and both pictures, shows the source and sets
 * the fading state. StepFrameTransition then draws one step per call into the window surface until
 * the transition reports its end, and EndFrameTransition moves the state on and releases the
 * object and pictures. The application state tells each step which direction is playing, while a
 * non-null frame transition pointer marks one as under way.
 */
#include "runner/cycle/frame_transitions.h"

#include "objects/display/frame_rendering.h"
#include "qvx/play_windows.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/next_frame.h"
#include "runner/data/unaligned.h"
#include "runner/frames/frame_record.h"
#include "runner/frames/transition_records.h"
#include "runner/transitions/transition_calls.h"
#include "runner/transitions/transition_instances.h"
#include "runner/transitions/transition_libraries.h"
#include "shell/current_application.h"
#include "shell/frame_wait.h"
#include "shell/menu_commands.h"
#include "shell/pending_steps.h"

namespace qvx::player {

namespace {

// Byte offsets of 32-bit fields in the raw transition record.
constexpr std::size_t kTransitionDurationAt = 8;
constexpr std::size_t kTransitionColourAt = 16;

// Two pictures of the window surface's size and depth: render targets of
// the driver, or memory copies of the window surface.
bool MakeFramePictures(ApplicationRecord& application, cSurfaceHandle& window, bool fadeOut, FrameRecord& frame) {
  const std::int32_t width = window.GetWidth();
  const std::int32_t height = window.GetHeight();
  const bool driver = DisplayDriverDraws();
  const cSurfaceHandle* prototype = driver ? RenderTargetPrototype(window.GetDepth()) : &window;
  frame.transitionSource = NewSurface(width, height, prototype);
  frame.transitionDestination = NewSurface(width, height, prototype);
  // One picture may exist when the other could not be made; the caller releases both through
  // DeleteFramePictures.
  if (!frame.transitionSource || !frame.transitionDestination) return false;
  if (driver) {
    // The picture now on screen is the fade-out's start and the fade-in's end.
    cSurfaceHandle& current = fadeOut ? *frame.transitionSource : *frame.transitionDestination;
    cSurfaceHandle* picture = frame.frameSurface ? frame.frameSurface
                              : application.frameSurface ? application.frameSurface
                                                         : &window;
    current.BeginRendering(1, 0);
    picture->Blit(current, 0, 0, 0, 0, 0, 0);
    current.EndRendering();
  } else {
    // Both start as the window's contents. StartFrameTransition then fills over the one that is
    // not the screen's picture: the destination of a fade-out, the source of a fade-in.
    window.CopyTo(*frame.transitionSource);
    window.CopyTo(*frame.transitionDestination);
  }
  return true;
}

// Puts the starting picture in the window ahead of the first step. The whole client area is marked
// for update because the copy replaces all of it.
void ShowSource(ApplicationRecord& application, FrameRecord& frame, cSurfaceHandle& window) {
  frame.transitionSource->CopyTo(window);
  PlayWindow* playWindow = application.framePlayWindow;
  RECT client{0, 0, window.GetWidth(), window.GetHeight()};
  AddUpdateRect(playWindow, &client);
  UpdatePlayWindow(playWindow);
}

// The fade-in's start: the record's colour, or the header's colour with
// the previous frame's picture over it (centred when its size differs).
void PrepareFadeInSource(ApplicationRecord& application, const std::uint8_t* record, cSurfaceHandle& source,
                         cSurfaceHandle* previous) {
  if (Load<std::uint32_t>(record + kTransitionFlagsAt) & kTransitionHasColour) {
    source.Fill(Load<COLORREF32>(record + kTransitionColourAt));
    return;
  }
  source.Fill(application.header.fadeInColour);
  if (!previous || !previous->IsValid()) return;
  const std::int32_t width = previous->GetWidth();
  const std::int32_t height = previous->GetHeight();
  if (width == source.GetWidth() && height == source.GetHeight()) {
    previous->CopyTo(source);
  } else {
    // Half the difference in size goes on each side: a 640 by 480 picture in an 800 by 600 source
    // lands at (80, 60). A larger previous picture gives negative offsets, so its middle is what
    // shows.
    previous->Blit(source, (source.GetWidth() - width) / 2, (source.GetHeight() - height) / 2, 0, 0, 0, 0);
  }
}

void DeleteFramePictures(FrameRecord& frame) {
  DeleteSurface(frame.transitionSource);
  DeleteSurface(frame.transitionDestination);
}

// Acts only on a command message that stopped the pump; other commands return false and the fade
// goes on. The transition and its pictures stay in the frame on an interruption, to be freed by
// DiscardFrameTransition.
bool Interrupted(ApplicationRecord& application) {
  MSG message;
  PumpMessages(message, kStopAfterCommand);
  if (message.message != WM_COMMAND) return false;
  const auto command = LOWORD(message.wParam);
  if (command == kCommandQuit || command == kCommandQuitToo) {
    application.state = ApplicationQuitting;
    return true;
  }
  if (command == kCommandRestartApplication) {
    application.state = ApplicationStarting;
    if (application.currentFrame) application.currentFrame->endCode = kEndRestartApplication;
    return true;
  }
  return false;
}

}  // namespace

bool StartFrameTransition(ApplicationRecord& application, bool fadeOut, cSurfaceHandle* previous) {
  FrameRecord* frame = application.currentFrame;
  const std::uint8_t* record = frame ? (fadeOut ? frame->fadeOut : frame->fadeIn) : nullptr;
  cSurfaceHandle* window = GetWindowSurface(application.framePlayWindow, 0);
  TransitionObject* transition = record && window ? CreateTransitionObject(record) : nullptr;
  // One exit for every reason not to play: no frame, no record, no window surface, no transition
  // object or no pictures. The pictures are tried last, so the frame and window dereferenced here
  // are known to be non-null.
  if (!transition || !MakeFramePictures(application, *window, fadeOut, *frame)) {
    DeleteTransitionObject(transition);
    if (frame) DeleteFramePictures(*frame);
    // No step will follow for this fade-in, so its end runs now to make the objects held back for
    // it. A fade-out that cannot start leaves the state unchanged.
    if (!fadeOut) EndFrameTransition(application, false);
    return false;
  }
  const bool hasColour = Load<std::uint32_t>(record + kTransitionFlagsAt) & kTransitionHasColour;
  if (fadeOut) {
    // Without a colour of its own a fade-out goes to 0, which is black; a fade-in falls back on
    // the header's colour instead.
    frame->transitionDestination->Fill(hasColour ? Load<COLORREF32>(record + kTransitionColourAt) : 0);
  } else {
    PrepareFadeInSource(application, record, *frame->transitionSource, previous);
  }
  frame->transition = transition;
  StartTransition(transition, Load<std::uint32_t>(record + kTransitionDurationAt));
  ShowSource(application, *frame, *window);
  application.state = fadeOut ? ApplicationFadingOut : ApplicationFadingIn;
  return true;
}

bool StepFrameTransition(ApplicationRecord& application) {
  FrameRecord* frame = application.currentFrame;
  if (!frame || !frame->transition) return true;
  if (Interrupted(application)) return false;
  if (application.state != ApplicationFadingIn && application.state != ApplicationFadingOut) return false;
  TransitionObject* transition = frame->transition;
  // The end is tested before drawing, so it is handled on the call after the last step. The
  // direction must be read from the state beforehand, since EndFrameTransition changes that state.
  if (TransitionFinished(transition)) {
    EndFrameTransition(application, application.state == ApplicationFadingOut);
    return false;
  }
  cSurfaceHandle* window = GetWindowSurface(application.framePlayWindow, 0);
  if (!window) return true;
  const std::uint32_t mode =
      application.state == ApplicationFadingIn ? transitions::kStepAppear : transitions::kStepDisappear;
  RECT* changed = nullptr;
  BeginFrameRendering(application, *frame, false);
  // The two routines take different arguments, so the slot and its function type must be chosen
  // together.
  if (TransitionDrawsDirectly(transition, DisplayDriverDraws())) {
    TransitionSlotOf<transitions::StepDirectSlot>(transition, transitions::kSlotStepDirect)(
        transition, window, 0, 0, frame->transitionSource, frame->transitionDestination, mode, &changed, 0, 0,
        nullptr, 0);
  } else {
    TransitionSlotOf<transitions::StepSlot>(transition, transitions::kSlotStep)(
        transition, window, frame->transitionSource, frame->transitionDestination, mode, &changed);
  }
  CompleteFrameSurface(application, *frame);
  PlayWindow* playWindow = application.framePlayWindow;
  // The list of changed rectangles ends with an all-zero one. Joining the four sides with "or"
  // gives zero only when all are zero: {0, 0, 10, 10} counts as a change, {0, 0, 0, 0} ends the
  // list. With no list, or an empty one, the whole client area is updated.
  if (changed && (changed->left | changed->top | changed->right | changed->bottom)) {
    for (const RECT* rect = changed; rect->left | rect->top | rect->right | rect->bottom; ++rect) {
      AddUpdateRect(playWindow, rect);
    }
  } else {
    RECT client{0, 0, window->GetWidth(), window->GetHeight()};
    AddUpdateRect(playWindow, &client);
  }
  UpdatePlayWindow(playWindow);
  return true;
}

void EndFrameTransition(ApplicationRecord& application, bool fadeOut) {
  FrameRecord* frame = application.currentFrame;
  // A fade-in that could not start arrives here with no transition of its own to end, yet still
  // needs the resume below.
  if (frame && frame->transition) {
    TransitionObject* transition = frame->transition;
    TransitionSlotOf<transitions::EndSlot>(transition, transitions::kSlotEnd)(transition, fadeOut ? 1 : 0);
    DeleteTransitionObject(transition);
    frame->transition = nullptr;
  }
  // Only the two fading states move on; a state such as ApplicationQuitting is left as it is.
  if (application.state == ApplicationFadingIn) application.state = ApplicationFrameRunning;
  if (application.state == ApplicationFadingOut) application.state = ApplicationExitingFrame;
  if (!fadeOut && frame && frame->runHeader) {
    // The application is made current just for this block, while the frame makes its sprites and
    // held-back objects.
    const ScopedCurrentApplication current(&application);
    ResumeFrameAfterFadeIn(application, *frame);
  }
  if (frame) DeleteFramePictures(*frame);
}

// Unlike EndFrameTransition, this neither calls the transition's end routine nor changes the state
// or resumes the frame. Clearing the pointer keeps later calls from using the deleted object.
void DiscardFrameTransition(FrameRecord& frame) {
  DeleteTransitionObject(frame.transition);
  frame.transition = nullptr;
  DeleteFramePictures(frame);
}

}  // namespace qvx::player
