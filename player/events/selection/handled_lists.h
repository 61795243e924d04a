// The guard that tells a collision condition whether a pair is new: each
// object keeps the values it handled in the current game cycle and in the
// previous one (ObjectHeader's handled lists), and a value met in the
// previous cycle goes on rather than starts. So a collision that lasts
// several cycles is new only in its first.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// The slots of a handled list, its zero end included.
inline constexpr std::int32_t kHandledListSlots = 128;

// Adds the value to the object's list of this cycle: 1 when it was in
// neither list, 0 when it was already handled in this cycle or goes on from
// the previous one, or when it cannot be added (the list is full or no
// memory is left), which counts as handled before.
std::int32_t AddToHandledList(RunHeader& header, std::uint32_t value, ObjectHeader& object);

}  // namespace qvx::player
