#include "shell/pending_steps.h"

#include "runner/header/run_header_state.h"

namespace qvx::player {

void FillHostServices() {}


bool DispatchModelessDialogMessage(MSG&) { return false; }


const wchar_t* PositionFileOfAction(RunHeader&) { return nullptr; }

bool ReadSubApplicationObject(ObjectHeader&, SubApplicationView&) { return false; }

std::int32_t ReadPackedPosition(RunHeader&, const std::byte*) { return 0; }


void SetPlayWindowClientSize(PlayWindow*, std::int32_t, std::int32_t) {}

}  // namespace qvx::player
