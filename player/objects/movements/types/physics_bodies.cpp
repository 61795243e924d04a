#include "objects/movements/types/physics_bodies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <iterator>

#include "objects/extension_slots.h"
#include "objects/movements/movement_list.h"
#include "objects/movements/plugin_movement.h"
#include "objects/object_walk.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// A word of the engine's run data at its release offset (scaled on a
// 64-bit target), when the engine's record reaches past it; the record
// is another module's.
template <typename Word>
Word EngineWord(ObjectHeader* engine, std::size_t releaseOffset) {
  const std::size_t offset = PhysicsEngineOffset(releaseOffset);
  const std::size_t reach = PhysicsEngineOffset(kPhysicsDestroyBody) + sizeof(void*);
  if (!engine || engine->kind < kFirstExtensionKind || engine->identifier != kPhysicsEngineIdentifier ||
      engine->recordSize < 0 || static_cast<std::size_t>(engine->recordSize) < std::max(reach, offset + sizeof(Word)))
    return Word{};
  Word word{};
  std::memcpy(&word, reinterpret_cast<const std::byte*>(engine) + offset, sizeof word);
  return word;
}

std::uint32_t MovementIdentifier(ObjectHeader* object) {
  MovementListEntry entry{};
  const ObjectMovement* movement = MovementOf(object);
  if (!movement || !FindMovement(reinterpret_cast<const std::uint8_t*>(object->properties), movement->index, entry))
    return 0;
  return entry.identifier;
}

// The link's operations, or null for a link left without its table.
CPhysicsMovementLink* LinkOperations(const void* link) {
  if (!link) return nullptr;
  const void* table = nullptr;
  std::memcpy(&table, link, sizeof table);
  return table ? static_cast<CPhysicsMovementLink*>(const_cast<void*>(link)) : nullptr;
}

}  // namespace

bool IsPhysicsMovement(ObjectHeader* object) {
  if (!(object->flags & kObjectHasMovement) || MotionOf(object)->movementType != kPluginMovement) return false;
  const std::uint32_t identifier = MovementIdentifier(object);
  return std::find(std::begin(kPhysicsMovementIdentifiers), std::end(kPhysicsMovementIdentifiers), identifier) !=
         std::end(kPhysicsMovementIdentifiers);
}

const void* GetPhysicsMovementLink(ObjectHeader* object) {
  if (!object || !IsAlive(*object) || !IsPhysicsMovement(object)) return nullptr;
  const CMovementInstance* instance = PluginInstanceOf(object);
  if (!instance) return nullptr;
  // The word after the instance's slot table.
  const void* link = nullptr;
  std::memcpy(&link, reinterpret_cast<const std::byte*>(instance) + sizeof(void*), sizeof link);
  return link;
}

bool TurnPhysicsBody(ObjectHeader* object, float degrees) {
  const void* link = GetPhysicsMovementLink(object);
  if (!link) return false;
  if (CPhysicsMovementLink* operations = LinkOperations(link)) operations->SetAngle(degrees);
  return true;
}

float PhysicsAngleOf(ObjectHeader* object) {
  if (!object || !(object->flags & kObjectHasMotion)) return 0.0f;
  const float own = MotionOf(object)->angle;
  CPhysicsMovementLink* operations = LinkOperations(GetPhysicsMovementLink(object));
  if (!operations) return own;
  const float answer = operations->GetAngle(own);
  // The answer is the plug-in's; one that is no number would reach the
  // conversions of the image sizes.
  return answer == kNoPhysicsAngle || !std::isfinite(answer) ? own : answer;
}

void KeepPhysicsEngine(RunHeader& header, ObjectHeader* engine) {
  header.state->physicsEngine = engine;
  header.state->physicsEngineSlot = engine ? engine->number : -1;
}

ObjectHeader* KeptPhysicsEngine(RunHeader& header) {
  ObjectHeader* engine = header.state->physicsEngine;
  if (!engine) return nullptr;
  // An engine destroyed since leaves its slot empty or to another object.
  if (ObjectInSlot(header, header.state->physicsEngineSlot) != engine || !IsAlive(*engine)) return nullptr;
  return engine;
}

PhysicsCreateBody CreateBodyRoutine(ObjectHeader* engine) { return EngineWord<PhysicsCreateBody>(engine, kPhysicsCreateBody); }

PhysicsBodyPosition BodyPositionRoutine(ObjectHeader* engine) {
  return EngineWord<PhysicsBodyPosition>(engine, kPhysicsBodyPosition);
}

PhysicsDestroyBody DestroyBodyRoutine(ObjectHeader* engine) {
  return EngineWord<PhysicsDestroyBody>(engine, kPhysicsDestroyBody);
}

std::uint32_t PhysicsEngineWord(ObjectHeader* engine) { return EngineWord<std::uint32_t>(engine, kPhysicsEngineWord); }

}  // namespace qvx::player
