#include "shell/pending_steps.h"

#include "runner/load_errors.h"

namespace qvx::player {

namespace {

class NoFrameRun final : public FrameRun {
 public:
  void InitApplicationRunState(ApplicationRecord&) override {}
  void NotifyExtensionsStartApp(ApplicationRecord&) override {}
  void FreeGlobalObjectStore(ApplicationRecord&) override {}
  void RebuildApplicationMenu(ApplicationRecord&) override {}
  std::int32_t EnterFrame(ApplicationRecord&) override { return kErrorSilent; }
  std::int32_t RunFrameCycle(ApplicationRecord&) override { return 0; }
  std::int32_t FrameEndCode(ApplicationRecord&) override { return 0; }
  void SetFrameEndCode(ApplicationRecord&, std::int32_t) override {}
  bool StartFadeOut(ApplicationRecord&) override { return false; }
  bool StepFrameTransition(ApplicationRecord&) override { return false; }
  void EndFrameTransition(ApplicationRecord&, bool) override {}
  void ExitFrame(ApplicationRecord& application) override { application.state = ApplicationQuitting; }
  void StopApplicationSounds(ApplicationRecord&) override {}
  void NotifyExtensionsEndApp(ApplicationRecord&) override {}
  void PauseRunningFrame(ApplicationRecord&) override {}
  void ResumeRunningFrame(ApplicationRecord&) override {}
  std::uint32_t FrameNumber() override { return 0; }
  std::uint32_t PauseCount() override { return 0; }
  std::int32_t EndRequest() override { return 0; }
};

}  // namespace

FrameRun& PendingFrameRun() {
  static NoFrameRun run;
  return run;
}

void UpdateScreenSize() {}
void FillHostServices() {}
void AttachTranslationFile(HMODULE, const std::wstring&) {}
bool ExtractEmbeddedModules() { return true; }
std::uintptr_t CreateMediaApp(HINSTANCE) { return 0; }

ApplicationRecord* OpenApplication(const wchar_t*, std::int32_t, ApplicationRecord*, void*, DWORD, std::int32_t) {
  return nullptr;
}

void CloseApplication(ApplicationRecord*) {}
void LoadFilterManagers() {}
void CreateMainSoundManager() {}
void SetChannelCount(MediaApp*, std::int32_t) {}

LRESULT CALLBACK MainWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FrameWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

void SwitchCurrentFrame(ApplicationRecord*) {}

bool DispatchModelessDialogMessage(MSG&) { return false; }
HWND MdiClientOfMainWindow() { return nullptr; }
bool TranslateMenuAccelerator(HWND, bool, WPARAM, ApplicationRecord&) { return false; }

void FreeTransitionLibraries() {}
void DeleteExtractedFiles() {}
void StopProgramSounds() {}
void ReleaseSoundPlayer() {}
void FreeImageFilterManager() {}
void DestroyMainWindow() {}
void ClearOpenApplications() {}
void DeleteDialogFonts() {}

}  // namespace qvx::player
