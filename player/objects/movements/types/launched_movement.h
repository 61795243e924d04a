// Shots: objects launched with the launched-object movement (type 13),
// which wait while their shooter plays its shooting animation.
#pragma once

#include "qvx/object_header.h"

namespace qvx::player {

// Launches a waiting shot: it shows, collides, and goes to the physics
// engine when its shooter moves with a physics movement.
void LaunchShot(ObjectHeader* shot);
// Launches at once every shot still waiting for this shooter (as it is
// destroyed).
void LaunchPendingShots(ObjectHeader* shooter);

}  // namespace qvx::player
