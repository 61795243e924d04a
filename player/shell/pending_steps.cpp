#include "shell/pending_steps.h"

#include "runner/header/run_header_state.h"

namespace qvx::player {

void FillHostServices() {}

void FreeFrameEffect(ApplicationRecord&) {}
bool ForwardClickToSubApplication(UINT, LPARAM) { return false; }

bool DispatchModelessDialogMessage(MSG&) { return false; }

bool StartInputRecorder(RunHeader&) { return false; }
void DiscardDeferredCalls(RunHeader&) {}
void RedrawForDisplayRequests(RunHeader&) {}

void CreateFrameEffectSurface(ApplicationRecord&) {}
void SavePosition(RunHeader&) {}
bool LoadPosition(RunHeader&) { return false; }
std::int32_t LoadPositionAtFrameStart(ApplicationRecord&) { return -1; }

std::int32_t NextLayerZOrder(FrameRecord&, std::int32_t) { return 0; }

bool EnsureScratchRoom(RunHeader& header, std::size_t bytes) {
  const RunHeaderState& state = *header.state;
  return state.scratchPosition && static_cast<std::size_t>(state.scratchEnd - state.scratchPosition) >= bytes;
}

void FreeTransitionLibraries() {}

void SetPlayWindowClientSize(PlayWindow*, std::int32_t, std::int32_t) {}
void DeleteFrameSurface(ApplicationRecord&) {}

}  // namespace qvx::player
