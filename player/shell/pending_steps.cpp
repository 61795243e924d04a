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
void FreeFrameEffect(ApplicationRecord&) {}

bool DispatchModelessDialogMessage(MSG&) { return false; }
HWND MdiClientOfMainWindow() { return nullptr; }

void CollectFrameHooks(RunHeader&) {}
void DiscardDeferredCalls(RunHeader&) {}
void RedrawForDisplayRequests(RunHeader&) {}

void CreateFrameEffectSurface(ApplicationRecord&) {}
void StoreGlobalObjects(ApplicationRecord&) {}
void RestoreGlobalObjects(ApplicationRecord&) {}
void StopSamplesAndMusic(ApplicationRecord&) {}
void SavePosition(RunHeader&) {}
bool LoadPosition(RunHeader&) { return false; }
std::int32_t LoadPositionAtFrameStart(ApplicationRecord&) { return -1; }

std::int32_t NextLayerZOrder(FrameRecord&, std::int32_t) { return 0; }

bool EnsureScratchRoom(RunHeader& header, std::size_t bytes) {
  const RunHeaderState& state = *header.state;
  return state.scratchPosition && static_cast<std::size_t>(state.scratchEnd - state.scratchPosition) >= bytes;
}

wchar_t* MakeMenuOwnerDrawn(HMENU, wchar_t* store, const wchar_t*, bool) { return store; }

void RaiseMouseClickEvents(RunHeader&, UINT) {}

void BeginFrameRendering(ApplicationRecord&, bool) {}
void CompleteFrameSurface(ApplicationRecord&) {}

void StopProgramSounds() {}
void ReleaseSoundPlayer() {}
void FreeImageFilterManager() {}

void SetPlayWindowClientSize(PlayWindow*, std::int32_t, std::int32_t) {}
void DeleteFrameSurface(ApplicationRecord&) {}
void FreeGlobalObjectStore(ApplicationRecord&) {}

}  // namespace qvx::player
