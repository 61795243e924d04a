/*
 * Forwards the state machine's requests to the free functions that run frames, and reads counters
 * from the run header. Callers get the object through CurrentFrameRun(), which follows one
 * process-wide pointer; it starts at the program's own run, and ScopedFrameRun swaps it for the
 * length of a scope. Where a method here reads a frame or run header itself, a missing one gives 0
 * or makes the call do nothing.
 */
#include "shell/frame_run.h"

#include "objects/extension_manager.h"
#include "runner/banks/bank_items.h"
#include "runner/cycle/frame_entry.h"
#include "runner/cycle/frame_pause.h"
#include "runner/frames/frame_record.h"
#include "runner/cycle/frame_transitions.h"
#include "runner/cycle/game_cycle.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/global_objects.h"
#include "runner/state/run_state.h"
#include "shell/menu/application_menu.h"
#include "shell/pending_steps.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Null when no frame is loaded, so the pause and resume methods test the result before they use
// it.
RunHeader* RunHeaderOf(const ApplicationRecord& application) {
  return application.currentFrame ? application.currentFrame->runHeader : nullptr;
}

// The program's frame run: frames are loaded, entered, cycled and left.
class ProgramFrameRun final : public FrameRun {
 public:
  void InitApplicationRunState(ApplicationRecord& application) override {
    // The qualification is needed: inside the class the bare name would find this member first and
    // call itself without end. The other methods that share their name with a free function rely
    // on it too.
    player::InitApplicationRunState(application);
  }
  void NotifyExtensionsStartApp(ApplicationRecord& application) override {
    player::NotifyExtensionsStartApp(application);
  }
  void FreeGlobalObjectStore(ApplicationRecord& application) override { player::FreeGlobalObjectStore(application); }
  void RebuildApplicationMenu(ApplicationRecord& application) override { player::RebuildApplicationMenu(application); }
  std::int32_t EnterFrame(ApplicationRecord& application) override { return player::EnterFrame(application); }
  std::int32_t RunFrameCycle(ApplicationRecord& application) override { return player::RunFrameCycle(application); }
  std::int32_t FrameEndCode(ApplicationRecord& application) override {
    return application.currentFrame ? application.currentFrame->endCode : 0;
  }
  void SetFrameEndCode(ApplicationRecord& application, std::int32_t code) override {
    // Without a frame the code is dropped, and FrameEndCode goes on answering 0.
    if (application.currentFrame) application.currentFrame->endCode = code;
  }
  bool StartFadeOut(ApplicationRecord& application) override {
    return StartFrameTransition(application, true, nullptr);
  }
  bool StepFrameTransition(ApplicationRecord& application) override {
    return player::StepFrameTransition(application);
  }
  void EndFrameTransition(ApplicationRecord& application, bool fadeOut) override {
    player::EndFrameTransition(application, fadeOut);
  }
  void ExitFrame(ApplicationRecord& application) override { player::ExitFrame(application); }
  void StopApplicationSounds(ApplicationRecord& application) override {
    player::StopApplicationSounds(application);
  }
  void NotifyExtensionsEndApp(ApplicationRecord& application) override {
    player::NotifyExtensionsEndApp(application);
  }
  void PauseRunningFrame(ApplicationRecord& application) override {
    if (RunHeader* header = RunHeaderOf(application)) player::PauseRunningFrame(*header);
  }
  void ResumeRunningFrame(ApplicationRecord& application) override {
    if (RunHeader* header = RunHeaderOf(application)) player::ResumeRunningFrame(*header);
  }
  // This and the next two read the global run header, not one reached through an application, so
  // they need no argument.
  std::uint32_t FrameNumber() override { return Globals().runHeader ? Globals().runHeader->state->frameNumber : 0; }
  std::uint32_t PauseCount() override { return Globals().runHeader ? Globals().runHeader->state->pauseCount : 0; }
  std::int32_t EndRequest() override { return Globals().runHeader ? Globals().runHeader->endRequest : 0; }
};

ProgramFrameRun g_programRun;
FrameRun* g_frameRun = &g_programRun;

}  // namespace

FrameRun& CurrentFrameRun() { return *g_frameRun; }

// Keeps only the address, so `run` must outlive the scope. Each object restores the pointer it
// found, so nested scopes have to end in reverse order, as local variables do by themselves.
ScopedFrameRun::ScopedFrameRun(FrameRun& run) : previous_(g_frameRun) { g_frameRun = &run; }

ScopedFrameRun::~ScopedFrameRun() { g_frameRun = previous_; }

}  // namespace qvx::player
