#include "runner/cycle/physics_link.h"

#include <cstddef>
#include <cstdint>

#include "events/expressions/pointer_vector.h"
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
// A physics object's routine that links it with an object moved by a
// physics movement (its movement's link record).
using LinkMovedObject = void(__cdecl*)(ObjectHeader* object, const void* linked);

// The physics objects created while the frame runs: where each keeps the
// word it shares with its engine, and where the engine lists its kind.
struct CreatedPhysicsObject {
  std::uint32_t identifier;
  std::size_t wordOffset;
  std::size_t engineList;
};
constexpr std::uint32_t kJointChain = 0x4232EFFA;  // links no moved object
constexpr CreatedPhysicsObject kCreatedPhysicsObjects[] = {
    {0x42324641, 0x288, 0x230},
    {0x4232544D, 0x288, 0x224},
    {0x42369856, 0x288, 0x23C},
    {kJointChain, 0x2B0, 0x260},
};
constexpr std::size_t kLinkMovedObjectOffset = 0x27C;
static_assert(kPhysicsEngine == 0x42324547 && kCreatedPhysicsObjects[0].identifier == 0x42324641 &&
              kCreatedPhysicsObjects[1].identifier == 0x4232544D && kCreatedPhysicsObjects[2].identifier == 0x42369856);
// The record size the guards read lies at 0x04 of every object.
QVX_ASSERT_OFFSET_I686(ObjectHeader, recordSize, 0x04);

// A word of another module's record, when the record reaches that far.
template <typename T>
bool WordInRecord(const ObjectHeader& object, std::size_t offset, T& word) {
  if (object.recordSize < 0 || static_cast<std::size_t>(object.recordSize) < offset + sizeof(T)) return false;
  std::memcpy(&word, reinterpret_cast<const std::byte*>(&object) + offset, sizeof word);
  return true;
}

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

void LinkPhysicsObject(RunHeader& header, ObjectHeader& object) {
  if (!IsExtensionObject(object)) return;
  const CreatedPhysicsObject* kind = nullptr;
  for (const CreatedPhysicsObject& candidate : kCreatedPhysicsObjects) {
    if (object.identifier == candidate.identifier) kind = &candidate;
  }
  if (!kind) return;
  std::uint32_t word = 0;
  if (WordInRecord(object, kind->wordOffset, word)) {
    ForEachLiveObject(header, [&](ObjectHeader& engine) {
      if (!IsExtensionObject(engine) || engine.identifier != kPhysicsEngine) return;
      std::uint32_t engineWord = 0;
      PointerVector list{};
      if (!WordInRecord(engine, PhysicsEngineOffset(kPhysicsEngineWord), engineWord) || engineWord != word ||
          !WordInRecord(engine, kind->engineList, list)) {
        return;
      }
      if (PointerVectorPush(list, &object)) {
        std::memcpy(reinterpret_cast<std::byte*>(&engine) + kind->engineList, &list, sizeof list);
      }
    });
  }
  if (kind->identifier == kJointChain) return;
  const auto link = RoutineInRecord<LinkMovedObject>(object, kLinkMovedObjectOffset);
  if (!link) return;
  ForEachLiveObject(header, [&](ObjectHeader& moved) {
    if (moved.kind != kKindActive) return;
    if (const void* linked = GetPhysicsMovementLink(&moved)) link(&object, linked);
  });
}

void StartCreatedPhysics(RunHeader& header, ObjectHeader& object) {
  if (IsPhysicsMovement(&object)) {
    if (CMovementInstance* instance = PluginInstanceOf(&object)) instance->StartPhysics(&object);
    return;
  }
  ObjectHeader* engine = KeptPhysicsEngine(header);
  if (!engine || engine->identifier != kPhysicsEngine) return;
  if (const auto registerObject = RoutineInRecord<RegisterObject>(*engine, kRegisterObjectOffset)) {
    registerObject(engine, &object);
  }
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
