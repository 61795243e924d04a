// Objects moved by a movement plug-in (type 14): the per-cycle step, the
// action rows and the release, all through the object's instance.
#pragma once

#include <cstdint>

#include "objects/movements/movement_types.h"
#include "qvx/movement_plugins.h"

namespace qvx::player {

// The object's instance, null when it has none.
CMovementInstance* PluginInstanceOf(ObjectHeader* object);

// Asks the instance to move the object; a nonzero answer redisplays it.
std::int32_t QVX_STDCALL PluginMovementStep(ObjectHeader* object);

extern const MovementTypeRoutines kPluginMovementRoutines;

}  // namespace qvx::player

namespace qvx::player {

// Service slot 22 (object, code, argument): the instance's command
// operation; 0 without an instance.
Word QVX_STDCALL MovementPluginCall(ObjectHeader* object, Word code, Word argument);

}  // namespace qvx::player
