#include "shell/pending_steps.h"

#include "runner/header/run_header_state.h"

namespace qvx::player {

void FillHostServices() {}
void LoadFilterManagers() {}
void CreateMainSoundManager() {}
void SetChannelCount(MediaApp*, std::int32_t) {}

std::uint32_t CallFrameHooks(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return 0; }
void ResetInactivityCounter() {}
void RaiseFilesDroppedEvent(HDROP) {}

bool DispatchModelessDialogMessage(MSG&) { return false; }
HWND MdiClientOfMainWindow() { return nullptr; }

void CollectFrameHooks(RunHeader&) {}
bool StartInputRecorder(RunHeader&) { return false; }

void StoreGlobalObjects(ApplicationRecord&) {}
void RestoreGlobalObjects(ApplicationRecord&) {}
void StopSamplesAndMusic(ApplicationRecord&) {}
void SavePosition(RunHeader&) {}
bool LoadPosition(RunHeader&) { return false; }
std::int32_t LoadPositionAtFrameStart(ApplicationRecord&) { return -1; }

bool ReadSubApplicationObject(ObjectHeader&, SubApplicationView&) { return false; }
void RaiseMouseClickEvents(ApplicationRecord&, std::int32_t) {}

std::int32_t ReadPackedPosition(RunHeader&, const std::byte*) { return 0; }

wchar_t* MakeMenuOwnerDrawn(HMENU, wchar_t* store, const wchar_t*, bool) { return store; }

void FreeTransitionLibraries() {}
void StopProgramSounds() {}
void ReleaseSoundPlayer() {}
void FreeImageFilterManager() {}

void SetPlayWindowClientSize(PlayWindow*, std::int32_t, std::int32_t) {}
void FreeGlobalObjectStore(ApplicationRecord&) {}

}  // namespace qvx::player
