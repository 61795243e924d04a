// Shots handed to the physics engine object: which objects move with a
// physics movement plug-in and the link their instance keeps, the engine
// object kept in the run header, and the three routines the engine keeps
// in its run data.
#pragma once

#include <cstdint>

#include "qvx/physics_engine.h"
#include "qvx/run_header.h"

namespace qvx::player {

// The object's current movement is a movement plug-in with one of the
// physics movements' identifiers.
bool IsPhysicsMovement(ObjectHeader* object);
// The link record of an object that moves with a physics movement's
// instance; null otherwise, and for an object being destroyed.
const void* GetPhysicsMovementLink(ObjectHeader* object);

// Hands the angle (degrees) to the link of an object that moves with a
// physics movement: true when the object has a link (it then turns through
// it alone), false when it turns itself.
bool TurnPhysicsBody(ObjectHeader* object, float degrees);
// The angle the link reports for an object that moves with a physics
// movement; the object's own angle (0xE8) when it has no link, the link no
// answer, or an answer that is no number.
float PhysicsAngleOf(ObjectHeader* object);

// Keeps the engine object in the run header (null: none).
void KeepPhysicsEngine(RunHeader& header, ObjectHeader* engine);
// The engine kept in the run header while it is alive, or null.
ObjectHeader* KeptPhysicsEngine(RunHeader& header);

// The engine's routines, null unless its record reaches them and it
// carries the engine's identifier.
PhysicsCreateBody CreateBodyRoutine(ObjectHeader* engine);
PhysicsBodyPosition BodyPositionRoutine(ObjectHeader* engine);
PhysicsDestroyBody DestroyBodyRoutine(ObjectHeader* engine);
// The engine's word copied into each body record.
std::uint32_t PhysicsEngineWord(ObjectHeader* engine);

}  // namespace qvx::player
