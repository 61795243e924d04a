#include "runner/cycle/frame_transitions.h"

#include "runner/frames/frame_record.h"
#include "runner/cycle/frame_run_steps.h"
#include "shell/current_application.h"

namespace qvx::player {

bool StartFrameTransition(ApplicationRecord& application, bool fadeOut, cSurfaceHandle*) {
  if (!fadeOut) EndFrameTransition(application, false);
  return false;
}

void EndFrameTransition(ApplicationRecord& application, bool fadeOut) {
  if (application.state == ApplicationFadingIn) application.state = ApplicationFrameRunning;
  if (application.state == ApplicationFadingOut) application.state = ApplicationExitingFrame;
  if (fadeOut || !application.currentFrame || !application.currentFrame->runHeader) return;
  const ScopedCurrentApplication current(&application);
  ResumeFrameAfterFadeIn(application, *application.currentFrame);
}

}  // namespace qvx::player
