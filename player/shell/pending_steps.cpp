#include "shell/pending_steps.h"

#include "runner/header/run_header_state.h"

namespace qvx::player {

void FillHostServices() {}


bool DispatchModelessDialogMessage(MSG&) { return false; }


const wchar_t* PositionFileOfAction(RunHeader&) { return nullptr; }

void ReplaceDefinitionColor(ObjectHeader&, COLORREF, COLORREF) {}
void ReplaceAnimationImage(ObjectHeader&, const AnimationImageReplacement&) {}


bool ReadSubApplicationObject(ObjectHeader&, SubApplicationView&) { return false; }

RunValue ParseNumberText(const wchar_t*) { return RunValue{}; }



void SetPlayWindowClientSize(PlayWindow*, std::int32_t, std::int32_t) {}

}  // namespace qvx::player
