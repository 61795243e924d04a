// The objects as the display origin moves: each placed again for its
// layer's coefficients (objects that keep their window place move with
// the view) and redisplayed; and a layer's objects shown or hidden.
#include "objects/display/frame_rendering.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_redraw.h"
#include "objects/display_flags.h"
#include "objects/object_sprites.h"
#include "objects/object_walk.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"
#include "objects/movements/object_position.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kObjectKeepsWindowPlace = 0x0800;

// A pending offset on one layer is enough to have the objects placed again, even when the origin
// stays put.
bool AnyLayerOffset(const FrameRecord& frame) {
  for (std::int32_t i = 0; i < frame.layerCount; ++i) {
    if (frame.layers[i].offsetX || frame.layers[i].offsetY) return true;
  }
  return false;
}

std::int32_t Scaled(std::int32_t origin, bool scaled, float coefficient) {
  return scaled ? TruncatedProduct(origin, coefficient) : origin;
}

// Where an object goes for the new origin, in its layer's terms.
POINT PlacedOnLayer(const ObjectHeader& object, const FrameLayer& layer, POINT oldOrigin, POINT newOrigin,
                    POINT delta) {
  // Without a coefficient the origins cancel delta, and only the layer offset moves the object.
  // With 0.5 and an origin going from 100 to 200, x changes by -100 + 50 + 100 = 50, so the object
  // crosses the window at half speed. Each origin is scaled by itself, not their difference, so
  // rounding does not build up over many small scrolls.
  const std::uint32_t flags = layer.stored.flags;
  const bool scaleX = flags & kLayerCoefficientX;
  const bool scaleY = flags & kLayerCoefficientY;
  const float cx = layer.stored.coefficientX;
  const float cy = layer.stored.coefficientY;
  return {object.x - layer.offsetX - Scaled(newOrigin.x, scaleX, cx) + Scaled(oldOrigin.x, scaleX, cx) + delta.x,
          object.y - layer.offsetY - Scaled(newOrigin.y, scaleY, cy) + Scaled(oldOrigin.y, scaleY, cy) + delta.y};
}

void MoveObjectTo(ObjectHeader& object, POINT position) {
  // Objects with a movement go through SetObjectPosition; the others have no more than their
  // coordinates to change.
  if (object.flags & kObjectHasMovement) {
    SetObjectPosition(&object, position.x, position.y);
  } else {
    object.x = position.x;
    object.y = position.y;
  }
}

}  // namespace

void PlaceObjectsAfterScroll(RunHeader& header, std::int32_t x, std::int32_t y) {
  RunHeaderState& state = *header.state;
  BeginFrameRendering(header, true);
  // Copied before the header takes the new origin, since both the delta and the placement need the
  // old one.
  const POINT oldOrigin{header.displayOriginX, header.displayOriginY};
  const POINT newOrigin{x, y};
  const POINT delta{x - oldOrigin.x, y - oldOrigin.y};
  const bool moved = delta.x || delta.y || (header.frame && AnyLayerOffset(*header.frame));
  state.scrollDelta = delta;
  // The new origin is in place before the walk, so the display routines called there already work
  // with it.
  header.displayOriginX = x;
  header.displayOriginY = y;
  SetActivityRect(state, x, y);
  state.replacingObjects = moved ? 1 : 0;
  // The lists are emptied as a whole, so each object's link is reset in the walk below to match.
  // Only the kSkippedLastPass mark is kept.
  state.redrawLists[0] = state.redrawLists[1] = kEmptyRedrawList;
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    if (object.redrawLink != kSkippedLastPass) object.redrawLink = kNotListed;
    if (moved) {
      const FrameLayer* layer = header.frame ? LayerAt(*header.frame, object.layer) : nullptr;
      // Adding the full delta in frame coordinates leaves the object at the same spot in the
      // window. The layer's coefficients and offset play no part.
      if (object.flags & kObjectKeepsWindowPlace) {
        MoveObjectTo(object, {object.x + delta.x, object.y + delta.y});
      } else if (layer) {
        MoveObjectTo(object, PlacedOnLayer(object, *layer, oldOrigin, newOrigin, delta));
      }
    }
    // Background objects have been moved by now but are not displayed in this walk.
    if (object.flags & kObjectBackground) return;
    // When nothing moved, the first-display routine runs instead of the ordinary one; an object
    // without the chosen routine is passed over.
    if (ObjectRoutine routine = moved ? object.display : object.firstDisplay) routine(&object);
  });
  state.replacingObjects = 0;
  EraseSprites(header.framePlayWindow);
  RestoreRedrawListBackgrounds(header);
}

void ShowLayerObjects(RunHeader& header, std::int32_t layer, bool show) {
  FrameRecord* frame = header.frame;
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    if (layer != -1 && object.layer != layer) return;
    ObjectSprite* part = SpriteOf(&object);
    if (!part) return;
    if (Sprite* sprite = MotionOf(&object)->sprite) ChangeSpriteState(header.framePlayWindow, sprite, kStateRedraw);
    if (show) {
      // Objects whose flash phase bit is clear stay as they are; only their flashing is stopped
      // below.
      if (part->visibility & kVisibleFlashPhase) {
        FrameLayer* target = frame ? LayerAt(*frame, object.layer) : nullptr;
        // For the length of the ShowObject call the layer counts as shown with no request pending.
        // The saved flags then go back, so the layer's own requests are still there afterwards.
        const std::uint32_t saved = target ? target->stored.flags : 0;
        if (target) target->stored.flags = (saved | kLayerShown) & ~(kLayerHideRequest | kLayerShowRequest);
        ShowObject(&object);
        if (target) target->stored.flags = saved;
      }
    } else {
      HideObject(&object);
    }
    // Cleared whether showing or hiding, so that a flash does not undo the new state.
    part->flashInterval = 0;
  });
}

}  // namespace qvx::player
