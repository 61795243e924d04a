// The first game cycle of a run links the objects of outside physics
// extensions to their engine object, found by identifiers.
#pragma once

#include <cstddef>
#include <cstring>

#include "qvx/run_header.h"

namespace qvx::player {

inline constexpr std::uint32_t kPhysicsEngineIdentifier = 0x42324547;

// A routine pointer an outside extension's object keeps at `offset` of its
// run data: null unless the record reaches that far, since the record is
// another module's.
template <typename Routine>
Routine RoutineInRecord(const ObjectHeader& object, std::size_t offset) {
  if (object.recordSize < 0 || static_cast<std::size_t>(object.recordSize) < offset + sizeof(Routine)) return nullptr;
  Routine routine = nullptr;
  std::memcpy(&routine, reinterpret_cast<const std::byte*>(&object) + offset, sizeof routine);
  return routine;
}

// The engine object: the first live extension object with the engine's
// identifier, or null.
ObjectHeader* FindPhysicsEngineObject(RunHeader& header);

// An object created while the frame runs: an outside physics object
// (by its identifier) joins the list its engine keeps of its kind when
// the two share the engine's word, and links every active object that
// moves with a physics movement through its own routine. Objects of other
// kinds, and records too small for a word or a routine, are left alone.
void LinkPhysicsObject(RunHeader& header, ObjectHeader& object);
// The created object's start in the physics world: its physics movement
// starts it, else the engine kept in the run header registers it.
void StartCreatedPhysics(RunHeader& header, ObjectHeader& object);

// Keeps the engine object in the run header and calls the link routines
// the physics objects keep in their run data; objects that move with a
// physics movement link through their instance's two link operations, and
// every other active object is registered with the engine.
void LinkPhysicsAtFirstCycle(RunHeader& header);

}  // namespace qvx::player
