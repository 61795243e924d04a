/*
 * Answers the application's run loop with scripted steps and logs most calls as plain strings, so
 * a test can compare their order. Entering, cycling, leaving and ending a fade log first and then
 * run a hook, which may change the application's state; the constructor sets the default hooks.
 * One step counter, shared by fading in and fading out, decides how long a transition lasts.
 */
#include "support/fake_frame_run.h"

#include <algorithm>

namespace qvx::test {

// Address of a static int, useful only as a non-null mark to compare with; there is no FrameRecord
// behind it to read.
FrameRecord* LoadedFrame() {
  static int frame;
  return reinterpret_cast<FrameRecord*>(&frame);
}

FakeFrameRun::FakeFrameRun() : scope_(*this) {
  enterFrame = [](ApplicationRecord& application) {
    application.currentFrame = LoadedFrame();
    application.state = ApplicationFrameRunning;
    return 0;
  };
  runFrameCycle = [](ApplicationRecord&) { return 0; };
  exitFrame = [](ApplicationRecord& application) {
    application.currentFrame = nullptr;
    application.state = ApplicationQuitting;
  };
  endTransition = [](ApplicationRecord& application, bool fadeOut) {
    application.state = fadeOut ? ApplicationExitingFrame : ApplicationFrameRunning;
  };
}

int FakeFrameRun::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void FakeFrameRun::InitApplicationRunState(ApplicationRecord&) { calls.push_back("InitApplicationRunState"); }
void FakeFrameRun::NotifyExtensionsStartApp(ApplicationRecord&) { calls.push_back("NotifyExtensionsStartApp"); }
void FakeFrameRun::FreeGlobalObjectStore(ApplicationRecord&) { calls.push_back("FreeGlobalObjectStore"); }
void FakeFrameRun::RebuildApplicationMenu(ApplicationRecord&) { calls.push_back("RebuildApplicationMenu"); }

std::int32_t FakeFrameRun::EnterFrame(ApplicationRecord& application) {
  calls.push_back("EnterFrame");
  // Reset before the hook runs, so an end code the hook sets is kept.
  endCode = 0;
  const std::int32_t result = enterFrame(application);
  if (application.state == ApplicationFadingIn) transitionStepsLeft_ = transitionSteps;
  return result;
}

std::int32_t FakeFrameRun::RunFrameCycle(ApplicationRecord& application) {
  calls.push_back("RunFrameCycle");
  return runFrameCycle(application);
}

std::int32_t FakeFrameRun::FrameEndCode(ApplicationRecord&) { return endCode; }
void FakeFrameRun::SetFrameEndCode(ApplicationRecord&, std::int32_t code) { endCode = code; }

bool FakeFrameRun::StartFadeOut(ApplicationRecord&) {
  calls.push_back("StartFadeOut");
  transitionStepsLeft_ = transitionSteps;
  return fadeOutStarts;
}

bool FakeFrameRun::StepFrameTransition(ApplicationRecord&) {
  calls.push_back("StepFrameTransition");
  // With transitionSteps at 2 the calls give true, true, false; further ones stay false until a
  // fade sets the counter again.
  return transitionStepsLeft_-- > 0;
}

void FakeFrameRun::EndFrameTransition(ApplicationRecord& application, bool fadeOut) {
  // Logged by direction, so counting "EndFrameTransition" finds nothing.
  calls.push_back(fadeOut ? "EndFadeOut" : "EndFadeIn");
  endTransition(application, fadeOut);
}

void FakeFrameRun::ExitFrame(ApplicationRecord& application) {
  calls.push_back("ExitFrame");
  exitFrame(application);
}

void FakeFrameRun::StopApplicationSounds(ApplicationRecord&) { calls.push_back("StopApplicationSounds"); }
void FakeFrameRun::NotifyExtensionsEndApp(ApplicationRecord&) { calls.push_back("NotifyExtensionsEndApp"); }
void FakeFrameRun::PauseRunningFrame(ApplicationRecord&) {
  calls.push_back("PauseRunningFrame");
  ++pauseCount;
}
void FakeFrameRun::ResumeRunningFrame(ApplicationRecord&) {
  calls.push_back("ResumeRunningFrame");
  // An unmatched resume is logged but does not take the count below zero.
  if (pauseCount) --pauseCount;
}

}  // namespace qvx::test
