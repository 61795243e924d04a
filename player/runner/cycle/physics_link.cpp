#include "runner/cycle/physics_link.h"

#include <cstddef>
#include <cstdint>

#include "objects/extension_slots.h"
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
  state.physicsEngine = engine;
  ForEachLiveObject(header, [](ObjectHeader& object) {
    if (!IsExtensionObject(object)) return;
    for (const LinkRoutine& link : kLinkRoutines) {
      if (object.identifier != link.identifier) continue;
      if (const auto routine = RoutineInRecord<LinkObject>(object, link.offset)) routine(&object);
    }
  });
  // Objects moved by a physics movement link through their movement
  // instead; no movement plug-in is loaded yet, so every active object is
  // the engine's to register.
  const auto registerObject = RoutineInRecord<RegisterObject>(*engine, kRegisterObjectOffset);
  if (!registerObject) return;
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    if (object.kind == kKindActive) registerObject(engine, &object);
  });
}

}  // namespace qvx::player
