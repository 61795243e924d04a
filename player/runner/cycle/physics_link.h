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

// Keeps the engine object in the run header and calls the link routines
// the physics objects keep in their run data; objects that move with a
// physics movement link through their instance's two link operations, and
// every other active object is registered with the engine.
void LinkPhysicsAtFirstCycle(RunHeader& header);

}  // namespace qvx::player
