#include "shell/pending_steps.h"

#include "runner/header/run_header_state.h"

namespace qvx::player {

void FillHostServices() {}


bool DispatchModelessDialogMessage(MSG&) { return false; }


const wchar_t* PositionFileOfAction(RunHeader&) { return nullptr; }

void ReplaceDefinitionColor(ObjectHeader&, COLORREF, COLORREF) {}
void ReplaceAnimationImage(ObjectHeader&, const AnimationImageReplacement&) {}

std::uint8_t TextObjectCreationFlags(const ObjectHeader&) { return 0; }


void UpdatePlayerCounters(RunHeader&, std::int32_t, std::int16_t, std::int32_t) {}



void SetPlayWindowClientSize(PlayWindow*, std::int32_t, std::int32_t) {}

}  // namespace qvx::player
