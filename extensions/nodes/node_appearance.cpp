/*
 * Setters change one field of the node's run data and then pass the node to its engine through
 * UpdateNode. The update carries the address of the run data rather than the new value, so the
 * store has to come first. Without a live engine the value simply stays in the run data. The
 * queries answer from these same fields, except the true visibility, which is put to the engine
 * when the node has a parent.
 */
#include "nodes/node_appearance.h"

#include <algorithm>

#include "framework/parameters.h"
#include "nodes/engine_requests.h"
#include "nodes/node_definition.h"
#include "nodes/node_engine.h"

namespace qvx::nodes {

namespace {

// `flag` only tells where the byte lies; In finds it in this node, so one routine serves both the
// visible and the debug switch.
Word StoreAndUpdate(ObjectHeader* node, const Field<std::uint8_t>& flag, bool on) {
  flag.In(node) = on ? 1 : 0;
  UpdateNode(node);
  return 0;
}

// Stores the mode unchecked: the callers keep it within 0 to 3.
Word StoreCulling(ObjectHeader* node, std::int16_t mode) {
  kNode.layout.culling.In(node) = mode;
  UpdateNode(node);
  return 0;
}

}  // namespace

Word QVX_STDCALL ShowNode(ObjectHeader* node, Word, Word) { return StoreAndUpdate(node, kNode.layout.visible, true); }
Word QVX_STDCALL HideNode(ObjectHeader* node, Word, Word) { return StoreAndUpdate(node, kNode.layout.visible, false); }

Word QVX_STDCALL SetNodeVisibility(ObjectHeader* node, Word, Word) {
  const std::int32_t value = extension::ReadIntegerParameter(node);
  kNode.layout.visible.In(node) = value != 0 ? 1 : 0;
  // By now -1 has been stored as 1, like any other value but 0, so the engine gets this request
  // with the node already marked visible. The reply is not used.
  if (value == -1) {
    if (ObjectHeader* engine = LiveEngineOf(node)) {
      EngineMessage input = NodeRequest(node, engine);
      EngineMessage reply{};
      SendEngineRequest(engine, kReqSetVisibilityMinusOne, input, &reply);
    }
  }
  UpdateNode(node);
  return 0;
}

Word QVX_STDCALL SetNodeVisibilityShowingOnly(ObjectHeader* node, Word, Word) {
  return StoreAndUpdate(node, kNode.layout.visible, extension::ReadIntegerParameter(node) != 0);
}

Word QVX_STDCALL SetNodeVisibilityWhenChanged(ObjectHeader* node, Word, Word) {
  // Reduced to 0 or 1 before the comparison, so a parameter of 7 on a node stored as 1 counts as
  // unchanged.
  const std::uint8_t visible = extension::ReadIntegerParameter(node) != 0 ? 1 : 0;
  if (visible == kNode.layout.visible.In(node)) return 0;
  return StoreAndUpdate(node, kNode.layout.visible, visible != 0);
}

template <std::int16_t Mode>
Word QVX_STDCALL SetNodeCullingTo(ObjectHeader* node, Word, Word) {
  return StoreCulling(node, Mode);
}

template Word QVX_STDCALL SetNodeCullingTo<0>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetNodeCullingTo<1>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetNodeCullingTo<2>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetNodeCullingTo<3>(ObjectHeader*, Word, Word);

Word QVX_STDCALL SetNodeCulling(ObjectHeader* node, Word, Word) {
  // Clamped while still 32 bits wide: 65537 becomes 3, whereas narrowing it first would give 1.
  return StoreCulling(node, static_cast<std::int16_t>(std::clamp(extension::ReadIntegerParameter(node), 0, 3)));
}

Word QVX_STDCALL DrawNodeDebugDataOff(ObjectHeader* node, Word, Word) {
  return StoreAndUpdate(node, kNode.layout.debug, false);
}

Word QVX_STDCALL DrawNodeDebugDataOn(ObjectHeader* node, Word, Word) {
  return StoreAndUpdate(node, kNode.layout.debug, true);
}

Word QVX_STDCALL SetNodeDebugData(ObjectHeader* node, Word, Word) {
  return StoreAndUpdate(node, kNode.layout.debug, extension::ReadIntegerParameter(node) != 0);
}

Word QVX_STDCALL IsNodeVisible(ObjectHeader* node, Word, Word) { return kNode.layout.visible.In(node); }

Word QVX_STDCALL IsNodeDrawingDebugData(ObjectHeader* node, Word, Word) { return kNode.layout.debug.In(node); }

Word QVX_STDCALL IsNodeTrulyVisible(ObjectHeader* node, Word, Word) {
  if (ParentOf(node) != 0) {
    if (ObjectHeader* engine = LiveEngineOf(node)) {
      EngineMessage input = NodeRequest(node, engine);
      // Starts zeroed, so a reply the engine leaves unfilled reads as not visible.
      EngineMessage reply{};
      SendEngineRequest(engine, kReqIsNodeTrulyVisible, input, &reply);
      return reply.flag != 0 ? 1 : 0;
    }
  }
  return kNode.layout.visible.In(node);
}

Word NodeCulling(ObjectHeader* node, Word) { return kNode.layout.culling.In(node); }

}  // namespace qvx::nodes
