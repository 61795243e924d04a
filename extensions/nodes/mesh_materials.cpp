/*
 * Keeps a list of material numbers for each node beside the slots the engine holds. Loading a
 * material writes the node's list first and then tells the engine. The two slot tests and the slot
 * lookup answer from the list alone, while the slot count is asked of the engine. An entry of 0
 * stands for an empty slot.
 */
#include <new>

#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "nodes/engine_requests.h"
#include "nodes/mesh_layer.h"
#include "nodes/node_engine.h"

namespace qvx::nodes {

namespace {

MaterialSlotList*& SlotsOf(ObjectHeader* node) { return kNode.mesh.materialSlots.In(node); }

// The entry of slot `slot`, when the node's list has it.
const std::int32_t* SlotEntry(ObjectHeader* node, std::int32_t slot) {
  const MaterialSlotList* slots = SlotsOf(node);
  if (slots == nullptr || slot < 0 || static_cast<std::size_t>(slot) >= slots->size()) return nullptr;
  // The pointer leads into the list's own storage, so it must be read before anything resizes the
  // list.
  return &(*slots)[static_cast<std::size_t>(slot)];
}

}  // namespace

// A failed allocation leaves null here, which lookups and loading take as a node without slots.
void CreateMaterialSlots(ObjectHeader* node) { SlotsOf(node) = new (std::nothrow) MaterialSlotList(); }

void DestroyMaterialSlots(ObjectHeader* node) {
  delete SlotsOf(node);
  SlotsOf(node) = nullptr;
}

Word QVX_STDCALL LoadNodeMaterialIntoSlot(ObjectHeader* node, Word, Word) {
  const std::int32_t material = extension::ReadIntegerParameter(node);
  const std::int32_t slot = extension::ReadIntegerParameter(node);
  if (material < 0) return 0;
  ObjectHeader* engine = LiveEngineOf(node);
  MaterialSlotList* slots = SlotsOf(node);
  if (engine == nullptr || slots == nullptr || slot < 0 || slot >= kMaxMaterialSlots) return 0;
  const auto index = static_cast<std::size_t>(slot);
  // Growth stops at the slot asked for: slot 5 in a list of 2 makes it 6 long, with slots 2 to 4
  // left at 0.
  if (slots->size() <= index) {
    try {
      slots->resize(index + 1, 0);
    } catch (const std::bad_alloc&) {
      // A failed resize leaves the list as it was, and the engine is not told either, so neither
      // side changes.
      return 0;
    }
  }
  (*slots)[index] = material;
  EngineMessage input = NodeRequest(node, engine);
  input.first = slot;
  input.SetValue(MessageSlot::k92, static_cast<std::uint32_t>(material));
  SendEngineRequest(engine, kReqLoadMaterialIntoSlot, input, nullptr);
  return 0;
}

Word QVX_STDCALL HasNodeMaterialInSlot(ObjectHeader* node, Word, Word) {
  const std::int32_t* entry = SlotEntry(node, extension::ReadIntegerParameter(node));
  return entry != nullptr && *entry != 0 ? 1 : 0;
}

Word QVX_STDCALL IsNodeMaterialInSlot(ObjectHeader* node, Word, Word) {
  const std::int32_t material = extension::ReadIntegerParameter(node);
  const std::int32_t* entry = SlotEntry(node, extension::ReadIntegerParameter(node));
  // Material 0 matches an empty slot inside the list, but not one past its end.
  return entry != nullptr && *entry == material ? 1 : 0;
}

Word NodeMaterialSlotCount(ObjectHeader* node, Word) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  EngineMessage reply{};
  SendEngineRequest(engine, kReqGetMaterialSlotCount, input, &reply);
  return reply.first;
}

Word NodeMaterialInSlot(ObjectHeader* node, Word p) {
  const std::int32_t* entry = SlotEntry(node, extension::ReadIntegerArgument(node, p));
  return entry != nullptr ? *entry : 0;
}

}  // namespace qvx::nodes
