// The built-in movement types' entries of the per-type table: set-up, the
// seven action rows and the release of each.
#pragma once

#include "objects/movements/movement_types.h"

namespace qvx::player {

extern const MovementTypeRoutines kMouseMovementRoutines;
extern const MovementTypeRoutines kRaceCarMovementRoutines;
extern const MovementTypeRoutines kEightDirectionMovementRoutines;
extern const MovementTypeRoutines kBallMovementRoutines;
extern const MovementTypeRoutines kPathMovementRoutines;
extern const MovementTypeRoutines kPlatformMovementRoutines;
extern const MovementTypeRoutines kLaunchedMovementRoutines;

}  // namespace qvx::player
