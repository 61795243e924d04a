// The free slots of a run header's object table as a two-level bit set: a
// bit per slot, and a bit per 64-slot word that has a free slot. Finding
// the first free slot reads at most a handful of summary words and one slot
// word whatever the table's capacity (at most 32767 slots: 8 summary words).
// The sets are sized for the header's capacity, which is fixed once made.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// Allocates both levels for the header's capacity, no slot free until
// MarkAllSlotsFree; false when memory runs out.
bool AllocateFreeSlots(RunHeader& header);
void FreeFreeSlots(RunHeader& header);

// Every slot of the table is free.
void MarkAllSlotsFree(RunHeader& header);

// The lowest free slot, taken; -1 when none is free.
std::int32_t TakeFirstFreeSlot(RunHeader& header);
// Slots outside the table are never free.
bool IsSlotFree(const RunHeader& header, std::int32_t slot);
// Both for slots of the table only.
void TakeSlot(RunHeader& header, std::int32_t slot);
void ReleaseSlot(RunHeader& header, std::int32_t slot);

}  // namespace qvx::player
