/*
 * Moves an object to another layer and fits its visibility to that layer. The new layer and
 * display position are written to the object and its sprite part even if there is no library
 * sprite yet. If there is one, it follows, and the object is then shown or hidden.
 */
#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/object_state/display_actions.h"
#include "objects/display/layer_geometry.h"
#include "objects/display_flags.h"
#include "objects/layer_flags.h"
#include "objects/object_display_support.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

namespace {

// A layer shows its objects when it is visible and not hidden at run time.
constexpr std::uint32_t kLayerShowMask = kLayerVisible | kLayerHiddenAtRun;

}  // namespace

void ActionSetLayer(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object || !header.frame) return;
  // Events count layers from 1, the frame from 0. The subtraction is done in 64 bits so that the
  // smallest 32-bit integer cannot overflow.
  const std::int64_t layer = std::int64_t{ParameterInteger(header, ActionParameter(record, 0))} - 1;
  // Naming the present layer changes nothing, not even the display order.
  if (layer < 0 || layer >= header.frame->layerCount || layer == object->layer) return;
  const auto n = static_cast<std::int32_t>(layer);
  object->layer = n;
  const std::int32_t zOrder = NextLayerZOrder(*header.frame, n);
  ObjectSprite* part = SpriteOf(object);
  if (part) {
    part->layer = n;
    part->zOrder = zOrder;
  }
  Sprite* sprite = (object->flags & kObjectHasMotion) ? MotionOf(object)->sprite : nullptr;
  if (!sprite) return;
  SetSpriteLayer(WindowOf(*object), sprite, n);
  sprite->zOrder = zOrder;
  if (!part) return;
  if ((LayerFlagsOf(header, n) & kLayerShowMask) == kLayerVisible) {
    constexpr std::uint16_t kHiddenInVisiblePhase = kVisibleHidden | kVisibleFlashPhase;
    // Both bits must be set; an object hidden without the phase bit stays hidden.
    if ((part->visibility & kHiddenInVisiblePhase) == kHiddenInVisiblePhase) ShowObject(object);
  } else {
    ChangeSpriteState(WindowOf(*object), sprite, kStateRedraw);
    HideObject(object);
  }
}

}  // namespace qvx::player
