/*
 * Connects an overlay to engines by sending add and remove requests that carry both addresses. The
 * field positions and request codes come from the plug-in's `kOverlay`, so the same code serves
 * different run data layouts. Adding, by action or on the first frame, also records the engine,
 * and the condition and the destruction later rely on that record.
 */
#include "nodes/overlays/overlay_base.h"

#include "framework/parameters.h"
#include "nodes/engine_requests.h"

namespace qvx::nodes {

namespace {

// The overlay names itself by its run data, not by a node handle.
void SendOverlayRequest(ObjectHeader* overlay, ObjectHeader* engine, EngineRequest code) {
  EngineMessage message{};
  message.SetAddress(MessageSlot::k84, engine);
  message.SetAddress(MessageSlot::k88, overlay);
  SendEngineRequest(engine, code, message, nullptr);
}

// Only one engine is kept, so each add replaces the one recorded before.
void AddTo(ObjectHeader* overlay, ObjectHeader* engine) {
  SendOverlayRequest(overlay, engine, kOverlay.add);
  kOverlay.engine.In(overlay) = engine;
}

}  // namespace

// The size is read as signed 16-bit values, at offsets that each overlay kind supplies.
void CreateOverlay(ObjectHeader* overlay, const extension::EditDataView& edit, const OverlayEditLayout& layout,
                   const ObjectCreateParams& params) {
  overlay->x = params.x;
  overlay->y = params.y;
  overlay->width = edit.Read<std::int16_t>(layout.width);
  overlay->height = edit.Read<std::int16_t>(layout.height);
  kOverlay.autoAdd.In(overlay) = edit.Read<std::uint8_t>(layout.autoAdd);
}

void AddOverlayToFrameEnginesOnce(ObjectHeader* overlay) {
  std::uint8_t& autoAdd = kOverlay.autoAdd.In(overlay);
  if (autoAdd == 0) return;
  // Cleared before the walk, so later frames return at the test above.
  autoAdd = 0;
  ForEachEngineObject(overlay, [overlay](ObjectHeader* engine) { AddTo(overlay, engine); });
}

void RemoveOverlayOnDestroy(ObjectHeader* overlay) {
  ObjectHeader* engine = kOverlay.engine.In(overlay);
  // The kept pointer may outlast its engine, so it is checked before anything is sent to it.
  if (IsEngineLive(engine, overlay)) SendOverlayRequest(overlay, engine, kOverlay.remove);
}

Word QVX_STDCALL AddOverlayToEngine(ObjectHeader* overlay, Word, Word) {
  ObjectHeader* engine = extension::ReadObjectParameter(overlay);
  // Any other object is ignored, and the engine kept so far stays recorded.
  if (IsEngineObject(engine)) AddTo(overlay, engine);
  return 0;
}

// Acts on the engine selected in the action, which need not be the kept one. As the record is
// untouched, destruction still sends its own removal if the kept engine is live.
Word QVX_STDCALL RemoveOverlayFromEngine(ObjectHeader* overlay, Word, Word) {
  ObjectHeader* engine = extension::ReadObjectParameter(overlay);
  if (IsEngineObject(engine)) SendOverlayRequest(overlay, engine, kOverlay.remove);
  return 0;
}

// Answered from the overlay's own record; no request is sent to the engine.
Word QVX_STDCALL IsOverlayInEngine(ObjectHeader* overlay, Word, Word) {
  return NamesStoredEngine(extension::ReadIntegerParameter(overlay), kOverlay.engine.In(overlay), overlay) ? 1 : 0;
}

// Changes the object header only, not where an overlay draws within the scene.
Word QVX_STDCALL SetOverlayObjectWidth(ObjectHeader* overlay, Word, Word) {
  overlay->width = extension::ReadIntegerParameter(overlay);
  return 0;
}

Word QVX_STDCALL SetOverlayObjectHeight(ObjectHeader* overlay, Word, Word) {
  overlay->height = extension::ReadIntegerParameter(overlay);
  return 0;
}

Word OverlayObjectWidth(ObjectHeader* overlay, Word) { return overlay->width; }
Word OverlayObjectHeight(ObjectHeader* overlay, Word) { return overlay->height; }

}  // namespace qvx::nodes
