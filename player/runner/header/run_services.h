// The service table through which extension objects call back into the
// runtime (RunServiceTable), and the services built on the run header
// alone. Every slot is filled: a service whose work is not built yet
// answers 0 from pending_services.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

void FillServiceTable(RunServiceTable& table);

// Slot 9 (object or null): the next display pass redraws the whole frame.
Word QVX_STDCALL RedrawFrame(ObjectHeader* object, Word unused1, Word unused2);
// Slot 13: the object is destroyed at the end of the game cycle.
Word QVX_STDCALL DestroyObjectLater(ObjectHeader* object, Word unused1, Word unused2);
// Slots 20 and 21.
Word QVX_STDCALL ReturnZero(ObjectHeader* unused0, Word unused1, Word unused2);
// Slot 38: the control bits of player 1 to 4 in the low byte; 0 for
// another number.
Word QVX_CDECL GetPlayerControlBits(ObjectHeader* object, std::int32_t player);

}  // namespace qvx::player
