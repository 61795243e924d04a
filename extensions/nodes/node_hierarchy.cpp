/*
 * Keeps a node's parent as a Fixed Value and lets the engine decide whether it holds. Setting
 * stores the value only when the engine accepts it; the queries first ask a live engine and clear
 * the value on a no. Since nothing holds an address, a parent that has left the frame is found out
 * by lookup.
 */
#include "nodes/node_hierarchy.h"

#include "framework/object_lookup.h"
#include "framework/parameters.h"
#include "nodes/engine_requests.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"

namespace qvx::nodes {

namespace {

// Asks a live engine whether the node still has a parent; a no forgets it.
void ConfirmParent(ObjectHeader* node, ObjectHeader* engine) {
  EngineMessage input = NodeRequest(node, engine);
  EngineMessage reply{};
  SendEngineRequest(engine, kReqGetParentNode, input, &reply);
  if (reply.flag == 0) ParentOf(node) = 0;
}

}  // namespace

Word QVX_STDCALL SetNodeParent(ObjectHeader* node, Word, Word) {
  const std::int32_t parent = extension::ReadIntegerParameter(node);
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) {
    ParentOf(node) = 0;
    return 0;
  }
  // A parent of 0 skips the lookup and sends a null address.
  ObjectHeader* object = parent != 0 ? extension::FindObjectByFixedValue(parent, node) : nullptr;
  EngineMessage input = NodeRequest(node, engine);
  input.SetAddress(MessageSlot::k92, object);
  EngineMessage reply{};
  SendEngineRequest(engine, kReqSetParentNode, input, &reply);
  ParentOf(node) = reply.flag != 0 ? parent : 0;
  return 0;
}

Word QVX_STDCALL HasNodeParent(ObjectHeader* node, Word, Word) {
  // Without a live engine the stored value is tested by the lookup alone.
  if (ObjectHeader* engine = LiveEngineOf(node)) ConfirmParent(node, engine);
  std::int32_t& parent = ParentOf(node);
  if (parent != 0 && extension::FindObjectByFixedValue(parent, node) != nullptr) return 1;
  parent = 0;
  return 0;
}

Word NodeParent(ObjectHeader* node, Word) {
  if (ObjectHeader* engine = LiveEngineOf(node)) {
    ConfirmParent(node, engine);
    // Read again, because ConfirmParent may have cleared it.
    return ParentOf(node);
  }
  ParentOf(node) = 0;
  return 0;
}

Word QVX_STDCALL IsNodeInEngine(ObjectHeader* node, Word, Word) {
  return NamesStoredEngine(extension::ReadIntegerParameter(node), EngineOf(node), node) ? 1 : 0;
}

}  // namespace qvx::nodes
