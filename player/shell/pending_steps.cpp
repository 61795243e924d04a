#include "shell/pending_steps.h"

#include "objects/extension_manager.h"
#include "runner/load_errors.h"
#include "runner/frame_pause.h"
#include "runner/game_cycle.h"
#include "runner/run_header_state.h"
#include "runner/run_state.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

class NoFrameRun final : public FrameRun {
 public:
  void InitApplicationRunState(ApplicationRecord& application) override {
    player::InitApplicationRunState(application);
  }
  void NotifyExtensionsStartApp(ApplicationRecord& application) override {
    player::NotifyExtensionsStartApp(application);
  }
  void FreeGlobalObjectStore(ApplicationRecord&) override {}
  void RebuildApplicationMenu(ApplicationRecord&) override {}
  std::int32_t EnterFrame(ApplicationRecord&) override { return kErrorSilent; }
  std::int32_t RunFrameCycle(ApplicationRecord& application) override { return player::RunFrameCycle(application); }
  std::int32_t FrameEndCode(ApplicationRecord&) override { return 0; }
  void SetFrameEndCode(ApplicationRecord&, std::int32_t) override {}
  bool StartFadeOut(ApplicationRecord&) override { return false; }
  bool StepFrameTransition(ApplicationRecord&) override { return false; }
  void EndFrameTransition(ApplicationRecord&, bool) override {}
  void ExitFrame(ApplicationRecord& application) override { application.state = ApplicationQuitting; }
  void StopApplicationSounds(ApplicationRecord&) override {}
  void NotifyExtensionsEndApp(ApplicationRecord& application) override {
    player::NotifyExtensionsEndApp(application);
  }
  void PauseRunningFrame(ApplicationRecord& application) override {
    if (RunHeader* header = RunHeaderOf(application)) player::PauseRunningFrame(*header);
  }
  void ResumeRunningFrame(ApplicationRecord& application) override {
    if (RunHeader* header = RunHeaderOf(application)) player::ResumeRunningFrame(*header);
  }
  std::uint32_t FrameNumber() override { return Globals().runHeader ? Globals().runHeader->state->frameNumber : 0; }
  std::uint32_t PauseCount() override { return Globals().runHeader ? Globals().runHeader->state->pauseCount : 0; }
  std::int32_t EndRequest() override { return Globals().runHeader ? Globals().runHeader->endRequest : 0; }

 private:
  static RunHeader* RunHeaderOf(const ApplicationRecord& application) {
    return application.currentFrame ? application.currentFrame->runHeader : nullptr;
  }
};

}  // namespace

FrameRun& PendingFrameRun() {
  static NoFrameRun run;
  return run;
}

void FillHostServices() {}
void AttachTranslationFile(HMODULE, const std::wstring&) {}
void ReleaseModuleTranslation(HMODULE) {}
void LoadFilterManagers() {}
void CreateMainSoundManager() {}
void SetChannelCount(MediaApp*, std::int32_t) {}

std::uint32_t CallFrameHooks(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return 0; }
void ResetInactivityCounter() {}
void RaiseFilesDroppedEvent(HDROP) {}
void FreeFrameEffect(ApplicationRecord&) {}

bool DispatchModelessDialogMessage(MSG&) { return false; }
HWND MdiClientOfMainWindow() { return nullptr; }
bool TranslateMenuAccelerator(HWND, bool, WPARAM, ApplicationRecord&) { return false; }

void CollectFrameHooks(RunHeader&) {}
bool StartInputRecorder(RunHeader&) { return false; }
void DiscardDeferredCalls(RunHeader&) {}
void RedrawForDisplayRequests(RunHeader&) {}

std::int32_t NextLayerZOrder(FrameRecord&, std::int32_t) { return 0; }

void FreeTransitionLibraries() {}
void StopProgramSounds() {}
void ReleaseSoundPlayer() {}
void FreeImageFilterManager() {}

std::int32_t LoadMovementPlugins(ApplicationRecord&, std::int32_t, const PluginListEntry*, std::size_t) { return 0; }
void CreateApplicationMenu(ApplicationRecord&) {}
void TrimApplicationMenu(ApplicationRecord&, bool, bool) {}
void DestroyApplicationMenu(ApplicationRecord&) {}
void EnterFullScreen(ApplicationRecord&) {}
void LeaveFullScreen(ApplicationRecord&) {}
void DeleteFrameSurface(ApplicationRecord&) {}
void UnloadMovementPlugins(ApplicationRecord&) {}
void FreeGlobalObjectStore(ApplicationRecord&) {}

}  // namespace qvx::player
