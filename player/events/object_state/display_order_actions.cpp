/*
 * Moves an object's library sprite within its layer's display order, either to one end or next to
 * another object's sprite. The four actions differ in the sprite function they pass to two shared
 * helpers. Each helper picks the action's object, finds its sprite and calls that function with
 * the object's window, and does nothing if a piece is missing.
 */
#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/object_state/display_actions.h"
#include "events/selection/action_iterators.h"
#include "objects/object_display_support.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"

namespace qvx::player {

namespace {

// The motion part is read only when the flag says the object has one; its sprite may still be
// null, so callers test the result.
Sprite* LibrarySprite(ObjectHeader& object) {
  return (object.flags & kObjectHasMotion) ? MotionOf(&object)->sprite : nullptr;
}

void MoveWithinLayer(RunHeader& header, std::byte* record, void (*move)(PlayWindow*, Sprite*)) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  if (Sprite* sprite = LibrarySprite(*object)) move(WindowOf(*object), sprite);
}

// Beside the object of parameter 0, whose own further instances ask for
// more passes as the action's do.
void MoveBeside(RunHeader& header, std::byte* record, void (*move)(PlayWindow*, Sprite*, Sprite*)) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  const std::byte* parameter = ActionParameter(record, 0);
  // The parameter must hold at least its two-byte value before an object is looked up from it.
  if (!ParameterData(parameter, sizeof(std::int16_t))) return;
  ObjectHeader* other = GetParameterObject(header, parameter, record);
  if (!other) return;
  Sprite* sprite = LibrarySprite(*object);
  Sprite* beside = LibrarySprite(*other);
  // Both objects need a sprite; the window is that of the object being moved.
  if (sprite && beside) move(WindowOf(*object), sprite, beside);
}

}  // namespace

void ActionBringToFront(RunHeader& header, std::byte* record) { MoveWithinLayer(header, record, MoveSpriteToFront); }
void ActionSendToBack(RunHeader& header, std::byte* record) { MoveWithinLayer(header, record, MoveSpriteToBack); }
void ActionMoveBehind(RunHeader& header, std::byte* record) { MoveBeside(header, record, MoveSpriteBehind); }
void ActionMoveInFront(RunHeader& header, std::byte* record) { MoveBeside(header, record, MoveSpriteInFront); }

}  // namespace qvx::player
