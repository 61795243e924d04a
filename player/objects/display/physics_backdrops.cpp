/*
 * Hands colliding backdrops to the physics engine object by calling two routines whose pointers
 * lie at fixed offsets in that object's data. The engine is looked up again at each call, and
 * without one both functions do nothing. The handle returned by registration is what removal takes
 * later.
 */
#include "objects/display/physics_backdrops.h"

#include "objects/display/backdrop_record.h"
#include "objects/object_walk.h"
#include "runner/cycle/physics_link.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// The engine's routines in its run data; plain C calls.
constexpr std::size_t kRegisterBackdropAt = 0x174;
constexpr std::size_t kRemoveBackdropAt = 0x178;
using RegisterBackdrop = std::int32_t(QVX_CDECL*)(ObjectHeader* engine, std::int32_t x, std::int32_t y,
                                               std::int32_t image, std::int32_t obstacleType);
using RemoveBackdrop = void(QVX_CDECL*)(ObjectHeader* engine, std::int32_t body);

// The run header's engine, only while it is the engine: alive, and still
// of the engine's identifier.
ObjectHeader* Engine(RunHeader& header) {
  // The identifier is compared as well as the life of the object, because the routine offsets only
  // make sense in the engine's own data.
  ObjectHeader* engine = header.state->physicsEngine;
  if (!engine || !IsAlive(*engine) || engine->identifier != kPhysicsEngineIdentifier) return nullptr;
  return engine;
}

}  // namespace

std::int32_t RegisterPhysicsBackdrop(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t image,
                                     std::uint16_t obstacleType) {
  if (!Collides(obstacleType)) return 0;
  ObjectHeader* engine = Engine(header);
  if (!engine) return 0;
  const auto routine = RoutineInRecord<RegisterBackdrop>(*engine, kRegisterBackdropAt);
  // An engine that has not filled in the routine gives 0, the same answer as no engine at all.
  return routine ? routine(engine, x, y, image, obstacleType) : 0;
}

void RemovePhysicsBackdrop(RunHeader& header, std::int32_t body) {
  // 0 stands for a backdrop that was never registered, so there is nothing to remove.
  if (body == 0) return;
  ObjectHeader* engine = Engine(header);
  if (!engine) return;
  if (const auto routine = RoutineInRecord<RemoveBackdrop>(*engine, kRemoveBackdropAt)) routine(engine, body);
}

}  // namespace qvx::player
