// The actions every object kind from 2 on answers that change how an
// object is seen: destroyed (24), hidden, shown or flashing (26 to 28),
// its place in its layer's display order (57 to 60, and the active kind's
// 81 and 82) and its layer (61).
#pragma once

#include <cstddef>

#include "qvx/run_header.h"

namespace qvx::player {

void ActionDestroy(RunHeader& header, std::byte* record);      // 24
void ActionMakeInvisible(RunHeader& header, std::byte* record);  // 26
void ActionReappear(RunHeader& header, std::byte* record);     // 27
void ActionFlash(RunHeader& header, std::byte* record);        // 28
void ActionBringToFront(RunHeader& header, std::byte* record);  // 57, 81
void ActionSendToBack(RunHeader& header, std::byte* record);   // 58, 82
void ActionMoveBehind(RunHeader& header, std::byte* record);   // 59
void ActionMoveInFront(RunHeader& header, std::byte* record);  // 60
void ActionSetLayer(RunHeader& header, std::byte* record);     // 61

}  // namespace qvx::player
