/*
 * Answers whether an object shown at a given place meets the background, as an event code or 0.
 * Frame coordinates are first turned into window coordinates by taking off the display origin.
 * Then either the sprite's mask or a rectangle is tested, and both tests get the same platforms
 * switch.
 */
#include "events/collisions/obstacle_collision.h"

#include "events/collisions/collision_events.h"
#include "events/records/event_layout.h"
#include "objects/display/background_collision.h"
#include "objects/movements/position_tests.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"

namespace qvx::player {

namespace {

// A sprite that collides by its box needs no mask while it is shown as it is.
bool CollidesByMask(ObjectHeader& object, float angle, float scaleX, float scaleY) {
  const ObjectSprite* sprite = SpriteOf(&object);
  const bool boxOnly = sprite && (sprite->spriteFlags & kSpriteRectCollision);
  return !(boxOnly && angle == 0.0f && scaleX == 1.0f && scaleY == 1.0f);
}

}  // namespace

std::uint32_t TestObstacleCollision(ObjectHeader& object, std::int32_t image, float angle, float scaleX, float scaleY,
                                    std::int32_t x, std::int32_t y, std::int32_t bottomRows,
                                    std::int32_t obstacleType) {
  RunHeader& header = *object.runHeader;
  const std::int32_t windowX = x - header.displayOriginX;
  const std::int32_t windowY = y - header.displayOriginY;
  const bool platforms = obstacleType != 0;
  bool touches = false;
  if ((object.state & kDrawnAsSprite) && CollidesByMask(object, angle, scaleX, scaleY)) {
    Sprite* sprite = (object.flags & kObjectHasMotion) ? MotionOf(&object)->sprite : nullptr;
    // An object drawn as a sprite that has no motion part or no sprite yet touches nothing; it
    // does not fall back to the box test.
    if (!sprite) return 0;
    const MaskProbe probe{sprite, image, windowX, windowY, angle, scaleX, scaleY, bottomRows};
    touches = TestMaskAgainstBackground(header, probe, platforms);
  } else {
    std::int32_t top = windowY - object.hotSpotY;
    std::int32_t height = object.height;
    if (bottomRows != 0) {
      // The bottom edge stays where it was: with height 32 and bottomRows 4, top moves down by 28
      // and the rectangle is 4 rows high.
      top += height - bottomRows;
      height = bottomRows;
    }
    touches = TestRectangleAgainstBackground(header, windowX - object.hotSpotX, top, object.width, height,
                                             object.layer, platforms);
  }
  if (!touches) return 0;
  return EventCode(kTouchedBackdrop, object.kind);
}

}  // namespace qvx::player
