// What the image and text overlays share. An overlay is no scene node: it
// adds itself to an engine and removes itself with requests of its own
// kind, sends nothing else, and keeps the engine it was added to, also
// after removing itself. Its object's size (the ObjectHeader's width and
// height) is its own to set and read. Each overlay plug-in says where it
// keeps its fields and which requests it sends as the one `kOverlay`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/edit_data.h"
#include "nodes/node_definition.h"
#include "qvx/abi.h"
#include "qvx/engine_protocol.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

struct OverlayDefinition {
  Field<ObjectHeader*> engine;  // the engine the overlay was added to, null for none
  Field<std::uint8_t> autoAdd;  // add to the frame's engines on the first frame
  EngineRequest add;
  EngineRequest remove;
};

extern const OverlayDefinition kOverlay;

// Where the edit data keeps the overlay base's settings.
struct OverlayEditLayout {
  std::uint16_t width;   // i16
  std::uint16_t height;  // i16
  std::uint16_t autoAdd;  // u8
};

// The object's position from the creation parameters, its size and the
// auto-add flag from the edit data.
void CreateOverlay(ObjectHeader* overlay, const extension::EditDataView& edit, const OverlayEditLayout& layout,
                   const ObjectCreateParams& params);
// The first frame of an overlay with "Auto Add to Engine": every engine
// object of the frame receives the add, in table order, and the last is
// kept. The walk is made once, whether or not it finds an engine.
void AddOverlayToFrameEnginesOnce(ObjectHeader* overlay);
// The overlay's part of DestroyRunObject: removal from the kept engine
// while it is live.
void RemoveOverlayOnDestroy(ObjectHeader* overlay);

// "Add to Lumbrix Engine (%0)": an engine object is sent the add and kept.
Word QVX_STDCALL AddOverlayToEngine(ObjectHeader* overlay, Word, Word);
// "Remove from Lumbrix Engine (%0)": the engine object selected is sent the
// removal; the kept engine stays kept.
Word QVX_STDCALL RemoveOverlayFromEngine(ObjectHeader* overlay, Word, Word);
// "%o : Added to Lumbrix Engine (%0)": the Fixed Value names the kept engine.
Word QVX_STDCALL IsOverlayInEngine(ObjectHeader* overlay, Word, Word);

// "Set Object Width to %0" and "Set Object Height to %0"; "ObjWidth(" and
// "ObjHeight(".
Word QVX_STDCALL SetOverlayObjectWidth(ObjectHeader* overlay, Word, Word);
Word QVX_STDCALL SetOverlayObjectHeight(ObjectHeader* overlay, Word, Word);
Word OverlayObjectWidth(ObjectHeader* overlay, Word p);
Word OverlayObjectHeight(ObjectHeader* overlay, Word p);

}  // namespace qvx::nodes
