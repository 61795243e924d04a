/*
 * These actions change an object's visibility together with the flash state in its sprite part. An
 * object without that part is still hidden or shown, and a null from BeginObjectAction ends the
 * action.
 */
#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/object_state/display_actions.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"

namespace qvx::player {

void ActionMakeInvisible(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  HideObject(object);
  if (ObjectSprite* sprite = SpriteOf(object)) {
    sprite->visibility &= ~kVisibleFlashPhase;
    sprite->flashInterval = 0;
  }
}

void ActionReappear(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  ObjectSprite* sprite = SpriteOf(object);
  if (sprite) sprite->visibility |= kVisibleFlashPhase;
  ShowObject(object);
  if (sprite) sprite->flashInterval = 0;
}

// The flashing starts from the hidden phase; the sprite step shows and
// hides the object from there.
void ActionFlash(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  HideObject(object);
  ObjectSprite* sprite = SpriteOf(object);
  if (sprite) sprite->visibility &= ~kVisibleFlashPhase;
  // The parameter is evaluated even when there is no sprite part to take the interval.
  const std::int32_t interval = ParameterInteger(header, ActionParameter(record, 0));
  if (sprite) {
    sprite->flashInterval = interval;
    // The countdown starts from the full interval: a parameter of 500 puts 500 in both fields.
    sprite->flashCountdown = interval;
  }
}

}  // namespace qvx::player
