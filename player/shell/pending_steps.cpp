/*
 * Leaves a play window's client size as it was made.
 */
#include "shell/pending_steps.h"

#include "runner/header/run_header_state.h"

namespace qvx::player {

void SetPlayWindowClientSize(PlayWindow*, std::int32_t, std::int32_t) {}

}  // namespace qvx::player
