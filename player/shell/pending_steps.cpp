#include "shell/pending_steps.h"

namespace qvx::player {

void FillHostServices() {}
void AttachTranslationFile(HMODULE, const std::wstring&) {}
void ReleaseModuleTranslation(HMODULE) {}

void FreeFrameEffect(ApplicationRecord&) {}

std::int32_t AskFramePassword(HWND) { return -1; }
void EditPlayerControls(HWND, PlayerControls*) {}
INT_PTR CALLBACK PauseDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK HelpDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK AboutDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void HideApplicationMenu(ApplicationRecord&) {}
bool ForwardClickToSubApplication(UINT, LPARAM) { return false; }

bool DispatchModelessDialogMessage(MSG&) { return false; }
bool TranslateMenuAccelerator(HWND, bool, WPARAM, ApplicationRecord&) { return false; }

bool StartInputRecorder(RunHeader&) { return false; }
void DiscardDeferredCalls(RunHeader&) {}
void RedrawForDisplayRequests(RunHeader&) {}

void ShowApplicationMenu(ApplicationRecord&) {}
void CreateFrameEffectSurface(ApplicationRecord&) {}
void SavePosition(RunHeader&) {}
bool LoadPosition(RunHeader&) { return false; }
std::int32_t LoadPositionAtFrameStart(ApplicationRecord&) { return -1; }

std::int32_t NextLayerZOrder(FrameRecord&, std::int32_t) { return 0; }

void FreeTransitionLibraries() {}

std::int32_t LoadMovementPlugins(ApplicationRecord&, std::int32_t, const PluginListEntry*, std::size_t) { return 0; }
void CreateApplicationMenu(ApplicationRecord&) {}
void TrimApplicationMenu(ApplicationRecord&, bool, bool) {}
void DestroyApplicationMenu(ApplicationRecord&) {}
void EnterFullScreen(ApplicationRecord&) {}
void LeaveFullScreen(ApplicationRecord&) {}
void DeleteFrameSurface(ApplicationRecord&) {}
void UnloadMovementPlugins(ApplicationRecord&) {}

}  // namespace qvx::player
