// Walks over the selected objects of every ObjectInfo of one object kind,
// or of all kinds, for the conditions that apply to a kind as a whole.
// They share the condition walk's links, so that a condition removes the
// objects that fail with RemoveConditionObject.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

inline constexpr std::int16_t kAllKinds = -1;

// Starts a walk over the kind (kAllKinds: every kind): every ObjectInfo of
// it not yet touched in this event is touched, the kind is marked reset
// for the group, and the walk starts at the first selected object of the
// first ObjectInfo, in array order, that has one. Null when none has; a
// kind outside 0 to 127 walks nothing.
ObjectHeader* SelectObjectsOfKind(RunHeader& header, std::int16_t kind);
// The next object: the current one's successor in its selection, else the
// first selected object of the next ObjectInfo of the kind that has one.
ObjectHeader* NextObjectOfKind(RunHeader& header);

// The kind-reset set of the group being evaluated.
bool KindWasReset(const RunHeader& header, std::int16_t kind);
void MarkKindReset(RunHeader& header, std::int16_t kind);
void MarkEveryKindReset(RunHeader& header);

}  // namespace qvx::player
