// A frame's events made ready to run: object references resolved, the
// qualifiers' object lists, the trigger tables of the system kinds and of
// every ObjectInfo, the event lists those tables name, the every-cycle
// list, the group flags recomputed and each ObjectInfo's event flags. The
// blocks belong to the FrameRecord; the run header's EventState points at
// them. Preparing a prepared frame rebuilds everything.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// Trigger-table entries of an ObjectInfo past its kind's condition count:
// extension condition k (number -(k + 81)) sits at entry k + 81.
inline constexpr std::int32_t kObjectConditionBase = 81;

// 0, or -1 when a block could not be had: then nothing stays allocated
// and the frame counts as not prepared.
std::int16_t PrepareFrameEvents(RunHeader& header);
// Gives the blocks back and clears the frame's prepared flag.
void FreeEventLists(RunHeader& header);
// When the frame's events are prepared, as FreeEventLists.
void ResetPreparedEvents(RunHeader& header);

// The prepared trigger table of an ObjectInfo, or null while the frame has
// none.
std::int32_t* TriggerTableOf(RunHeader& header, const ObjectInfo& info);

}  // namespace qvx::player
