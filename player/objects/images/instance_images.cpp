/*
 * Redraws an instance's sprite at its position less the display origin, and does nothing for
 * instances without a sprite.
 */
#include "objects/images/instance_images.h"

#include "qvx/sprites.h"

namespace qvx::player {

void ShowInstanceImage(RunHeader& header, ObjectHeader& object, const ObjectMotion& motion) {
  if (!motion.sprite) return;
  MoveSprite(header.framePlayWindow, motion.sprite, object.x - header.displayOriginX,
             object.y - header.displayOriginY, motion.image);
}

}  // namespace qvx::player
