// The cursor's display count while a frame runs. Each call brings the
// system's count where it says and keeps the result in the run header.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

void ForceCursorVisible(RunHeader& header);
void ForceCursorHidden(RunHeader& header);
// Shows or hides the cursor until the display count is n; the new count.
std::int32_t SetCursorDisplayCount(RunHeader& header, std::int32_t n);

}  // namespace qvx::player
