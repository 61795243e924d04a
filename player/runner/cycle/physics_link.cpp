#include "runner/cycle/physics_link.h"

#include <cstddef>
#include <cstdint>

#include "objects/extension_slots.h"
#include "objects/movements/plugin_movement.h"
#include "objects/movements/types/physics_bodies.h"
#include "objects/object_walk.h"
#include "qvx/object_definition.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kPhysicsEngine = kPhysicsEngineIdentifier;

// Where the physics objects keep their link routine in their run data.
struct LinkRoutine {
  std::uint32_t identifier;
  std::size_t offset;
};
constexpr LinkRoutine kLinkRoutines[] = {
    {kPhysicsEngine, 0xBC}, {0x42326AF3, 0x2A8}, {0x4232EFFA, 0x2A8},
    {0x42324641, 0x284},    {0x4232544D, 0x284}, {0x42369856, 0x284},
};
// The engine's routine that registers an active object with it.
constexpr std::size_t kRegisterObjectOffset = 0x12C;

using LinkObject = void(__cdecl*)(ObjectHeader* object);
using RegisterObject = void(__cdecl*)(ObjectHeader* engine, ObjectHeader* object);

bool IsExtensionObject(const ObjectHeader& object) { return object.kind >= kFirstExtensionKind; }

// The instance of an object that moves with a physics movement plug-in,
// which links the object itself; null for the others.
CMovementInstance* PhysicsMovementInstance(ObjectHeader& object) {
  return IsPhysicsMovement(&object) ? PluginInstanceOf(&object) : nullptr;
}

}  // namespace

ObjectHeader* FindPhysicsEngineObject(RunHeader& header) {
  ObjectHeader* engine = nullptr;
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    if (!engine && IsExtensionObject(object) && object.identifier == kPhysicsEngine) engine = &object;
  });
  return engine;
}

void LinkPhysicsAtFirstCycle(RunHeader& header) {
  RunHeaderState& state = *header.state;
  state.physicsLinked = 1;
  ObjectHeader* engine = FindPhysicsEngineObject(header);
  if (!engine) return;
  KeepPhysicsEngine(header, engine);
  ForEachLiveObject(header, [](ObjectHeader& object) {
    if (!IsExtensionObject(object)) return;
    for (const LinkRoutine& link : kLinkRoutines) {
      if (object.identifier != link.identifier) continue;
      if (const auto routine = RoutineInRecord<LinkObject>(object, link.offset)) routine(&object);
    }
  });
  // Objects moved by a physics movement link through their instance;
  // the engine registers the other active objects.
  const auto registerObject = RoutineInRecord<RegisterObject>(*engine, kRegisterObjectOffset);
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    if (CMovementInstance* instance = PhysicsMovementInstance(object)) {
      instance->LinkToPhysics(&object);
    } else if (object.kind == kKindActive && registerObject) {
      registerObject(engine, &object);
    }
  });
  ForEachLiveObject(header, [](ObjectHeader& object) {
    if (CMovementInstance* instance = PhysicsMovementInstance(object)) instance->FinishPhysicsLink(&object);
  });
}

}  // namespace qvx::player
