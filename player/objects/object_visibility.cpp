// Hiding and showing an object: its library sprite goes inactive, or a
// redraw-list object is listed once more so that the next display pass
// clears it away or draws it.
#include "objects/display_flags.h"
#include "objects/layer_flags.h"
#include "objects/object_display_support.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"

namespace qvx::player {

namespace {

bool LayerShowsObjects(const RunHeader& header, std::int32_t layer) {
  const std::uint32_t flags = LayerFlagsOf(header, layer);
  return (flags & kLayerVisible) && !(flags & kLayerHiddenAtRun);
}

}  // namespace

void HideObject(ObjectHeader* object) {
  ObjectSprite* part = SpriteOf(object);
  if (!part || (part->visibility & kVisibleHidden)) return;
  ObjectMotion* motion = MotionOf(object);
  part->spriteFlags |= kSpriteInactive;
  part->savedFlags |= kSpriteInactive;
  part->visibility |= kVisibleHidden;
  motion->changed = 1;
  if (motion->sprite)
    SetSpriteActive(WindowOf(*object), motion->sprite, 0);
  else if (object->flags & kObjectInRedrawList)
    AddToRedrawList(object);
}

void ShowObject(ObjectHeader* object) {
  ObjectSprite* part = SpriteOf(object);
  if (!part || !(part->visibility & kVisibleHidden)) return;
  if (!LayerShowsObjects(*object->runHeader, object->layer)) return;
  ObjectMotion* motion = MotionOf(object);
  part->spriteFlags &= ~kSpriteInactive;
  part->savedFlags &= ~kSpriteInactive;
  part->visibility &= ~kVisibleHidden;
  object->state &= ~kStateCreatedHidden;
  motion->changed = 1;
  if (motion->sprite) {
    SetSpriteActive(WindowOf(*object), motion->sprite, 1);
  } else if ((object->flags & kObjectInRedrawList) && object->redrawLink == kSkippedLastPass) {
    object->redrawLink = kNotListed;
    AddToRedrawList(object);
  }
}

}  // namespace qvx::player
