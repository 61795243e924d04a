// What the application state machine asks of the frame run: the
// application's run state when it starts, entering, cycling, fading and
// leaving frames, its sounds and extensions when it ends, and the counters
// of the running frame's run header. The state machine reaches it through
// one process-wide object; tests put their own in place.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

class FrameRun {
 public:
  virtual ~FrameRun() = default;

  virtual void InitApplicationRunState(ApplicationRecord& application) = 0;
  virtual void NotifyExtensionsStartApp(ApplicationRecord& application) = 0;
  virtual void FreeGlobalObjectStore(ApplicationRecord& application) = 0;
  virtual void RebuildApplicationMenu(ApplicationRecord& application) = 0;

  // 0 when the frame was entered (the state is then 2, 3 or 5); otherwise
  // an error number, shown when positive.
  virtual std::int32_t EnterFrame(ApplicationRecord& application) = 0;
  // One frame cycle, ending with the wait for the next frame time; the
  // frame's end code (0 while the frame goes on).
  virtual std::int32_t RunFrameCycle(ApplicationRecord& application) = 0;
  virtual std::int32_t FrameEndCode(ApplicationRecord& application) = 0;
  virtual void SetFrameEndCode(ApplicationRecord& application, std::int32_t code) = 0;
  // True when a fade-out transition started.
  virtual bool StartFadeOut(ApplicationRecord& application) = 0;
  // True while the transition still runs.
  virtual bool StepFrameTransition(ApplicationRecord& application) = 0;
  virtual void EndFrameTransition(ApplicationRecord& application, bool fadeOut) = 0;
  // Leaves the state at 1 (next frame), 0 (restart) or 6 (quit).
  virtual void ExitFrame(ApplicationRecord& application) = 0;

  virtual void StopApplicationSounds(ApplicationRecord& application) = 0;
  virtual void NotifyExtensionsEndApp(ApplicationRecord& application) = 0;

  virtual void PauseRunningFrame(ApplicationRecord& application) = 0;
  virtual void ResumeRunningFrame(ApplicationRecord& application) = 0;

  // The current run header: the frame number of the last game cycle, the
  // pause count and the end request (0 when there is no run header).
  virtual std::uint32_t FrameNumber() = 0;
  virtual std::uint32_t PauseCount() = 0;
  virtual std::int32_t EndRequest() = 0;
};

FrameRun& CurrentFrameRun();

// Puts another frame run in force until it goes out of scope.
class ScopedFrameRun {
 public:
  explicit ScopedFrameRun(FrameRun& run);
  ~ScopedFrameRun();
  ScopedFrameRun(const ScopedFrameRun&) = delete;
  ScopedFrameRun& operator=(const ScopedFrameRun&) = delete;

 private:
  FrameRun* previous_;
};

}  // namespace qvx::player
