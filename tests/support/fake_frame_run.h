// A frame run for tests of the state machine: it records the calls it gets
// and follows a script for entering, running, fading and leaving frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/frame_run.h"

namespace qvx::test {

class FakeFrameRun : public player::FrameRun {
 public:
  FakeFrameRun();

  // Every call by name, in order.
  std::vector<std::string> calls;

  // EnterFrame: by default the frame runs at once (state 3, a frame loaded).
  std::function<std::int32_t(ApplicationRecord&)> enterFrame;
  // RunFrameCycle: by default the frame goes on.
  std::function<std::int32_t(ApplicationRecord&)> runFrameCycle;
  // ExitFrame: by default the application quits.
  std::function<void(ApplicationRecord&)> exitFrame;
  bool fadeOutStarts = false;
  // Steps a transition takes before it ends.
  int transitionSteps = 0;
  // EndFrameTransition sets this state (3 after a fade-in, 5 after a fade-out by default).
  std::function<void(ApplicationRecord&, bool)> endTransition;

  std::int32_t endCode = 0;
  std::uint32_t frameNumber = 0;
  std::uint32_t pauseCount = 0;
  std::int32_t endRequest = 0;

  int Count(const std::string& call) const;

  void InitApplicationRunState(ApplicationRecord&) override;
  void NotifyExtensionsStartApp(ApplicationRecord&) override;
  void FreeGlobalObjectStore(ApplicationRecord&) override;
  void RebuildApplicationMenu(ApplicationRecord&) override;
  std::int32_t EnterFrame(ApplicationRecord& application) override;
  std::int32_t RunFrameCycle(ApplicationRecord& application) override;
  std::int32_t FrameEndCode(ApplicationRecord&) override;
  void SetFrameEndCode(ApplicationRecord&, std::int32_t code) override;
  bool StartFadeOut(ApplicationRecord&) override;
  bool StepFrameTransition(ApplicationRecord&) override;
  void EndFrameTransition(ApplicationRecord& application, bool fadeOut) override;
  void ExitFrame(ApplicationRecord& application) override;
  void StopApplicationSounds(ApplicationRecord&) override;
  void NotifyExtensionsEndApp(ApplicationRecord&) override;
  void PauseRunningFrame(ApplicationRecord&) override;
  void ResumeRunningFrame(ApplicationRecord&) override;
  std::uint32_t FrameNumber() override { return frameNumber; }
  std::uint32_t PauseCount() override { return pauseCount; }
  std::int32_t EndRequest() override { return endRequest; }

 private:
  int transitionStepsLeft_ = 0;
  player::ScopedFrameRun scope_;
};

// A stand-in for a loaded frame: the state machine only tests it for null.
FrameRecord* LoadedFrame();

}  // namespace qvx::test
