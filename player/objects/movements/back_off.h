// Putting an object back where it may stand after a collision event of
// its own movement step, as the stop and bounce actions of the built-in
// movements do: by the event being handled (the current event code).
#pragma once

#include "qvx/object_header.h"

namespace qvx::player {

// `precise`: the movement record's option bit 0.
void BackOffAfterCollision(ObjectHeader* object, bool precise);
void BackOffPrecisely(ObjectHeader* object, bool ignoreOwnDefinition);

}  // namespace qvx::player
