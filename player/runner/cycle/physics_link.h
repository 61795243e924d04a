// The first game cycle of a run links the objects of outside physics
// extensions to their engine object, found by identifiers.
#pragma once

#include "qvx/run_header.h"

namespace qvx::player {

// The engine object: the first live extension object with the engine's
// identifier, or null.
ObjectHeader* FindPhysicsEngineObject(RunHeader& header);

// Keeps the engine object in the run header and calls the link routines
// the physics objects keep in their run data; objects that move with a
// physics movement link through their instance's two link operations, and
// every other active object is registered with the engine.
void LinkPhysicsAtFirstCycle(RunHeader& header);

}  // namespace qvx::player
