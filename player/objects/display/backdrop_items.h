// The backdrop items of a frame's layers as the display and the background
// collision read them: shape items (kind 0), image backdrops (kind 1) from
// their definition's property block, and objects that behave as backdrops,
// alive, from their property block and their place.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "objects/display/frame_shape.h"
#include "qvx/application_record.h"
#include "qvx/frame_instance.h"
#include "qvx/object_definition.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

struct CollisionMask;

namespace qvx::player {

struct BackdropItem {
  FrameInstance* instance = nullptr;
  ObjectDefinition* definition = nullptr;
  ObjectHeader* object = nullptr;  // kinds 2 and above
  std::int16_t kind = 0;
  std::uint16_t obstacleType = 0;
  bool byRectangle = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t image = 0;                // kind 1
  std::optional<ShapeRecord> shape;       // kind 0, when its block holds one

  bool IsObject() const { return object != nullptr; }
  // Frame coordinates of its top-left corner.
  POINT FramePosition() const;
  // Where it shows: items by the layer's display offset, objects by the
  // frame's scroll position.
  RECT WindowRect(const FrameRecord& frame, POINT layerOffset) const;
  // The ink word and its parameter (ink effect 13: the definition's effect
  // object, made at the first use).
  std::uint32_t InkWord() const;
  Word InkParameter(const ApplicationRecord& application) const;
  // Its mask: an image's full or platform mask, an object's from its
  // extension; null when it has none. `hasRoutine` tells whether an
  // object's extension can give one at all.
  const CollisionMask* Mask(const ApplicationRecord& application, bool platform, bool* hasRoutine = nullptr) const;
};

// The item at an index of the frame's instances, as it takes part in its
// layer: null for a definition or property block it cannot be read from,
// or an object that is not a live backdrop.
std::optional<BackdropItem> ReadBackdropItem(ApplicationRecord& application, RunHeader* header,
                                             FrameRecord& frame, std::int32_t index);

// The instances of a layer: [first, first + count), cut to the frame's.
struct LayerItems {
  std::int32_t first = 0;
  std::int32_t count = 0;
};
LayerItems ItemsOf(const FrameRecord& frame, const FrameLayer& layer);

}  // namespace qvx::player
