/*
 * Finds a platform object's feet from the size of its image and answers whether a ladder covers a
 * point, through one rule shared by the whole file. ComputeFootPoint has to run first, since
 * LadderAtFoot only reads the offsets it left in the movement state.
 */
#include "objects/movements/types/platform_support.h"

#include "objects/display/layer_zones.h"
#include "qvx/images.h"
#include "qvx/object_parts.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

namespace {

bool ZoneOfLayer(ObjectHeader* object, std::int32_t x, std::int32_t y) {
  const RunHeader& header = *object->runHeader;
  return header.frame && FindLayerZone(*header.frame, object->layer, x, y) != nullptr;
}

LadderRule g_ladders = ZoneOfLayer;

}  // namespace

void ComputeFootPoint(ObjectHeader* object) {
  const ObjectMotion& motion = *MotionOf(object);
  PlatformMovementState& state = *MovementStateOf<PlatformMovementState>(object);
  const RunHeader& header = *object->runHeader;
  // These stay in use when the object has no image, there is no media app or the image lookup
  // fails.
  std::int32_t height = object->height;
  std::int32_t hotSpotY = object->hotSpotY;
  ImageInfo info{};
  if (motion.image != 0 && header.mediaApp &&
      GetTransformedImageInfo(header.mediaApp, motion.image, motion.angle, motion.scaleX, motion.scaleY, &info)) {
    height = info.height;
    hotSpotY = info.hotSpotY;
  }
  state.footX = -header.displayOriginX;
  state.footY = height - header.displayOriginY - hotSpotY;
  // Three eighths of the height, rounded down: 32 pixels give 12, 2 give 0.
  state.footDepth = (height * 3) >> 3;
}

bool LadderAt(ObjectHeader* object, std::int32_t x, std::int32_t y) { return g_ladders(object, x, y); }

bool LadderAtFoot(ObjectHeader* object, std::int32_t dy) {
  const PlatformMovementState& state = *MovementStateOf<PlatformMovementState>(object);
  return LadderAt(object, object->x + state.footX, object->y + state.footY + dy);
}

// Guards may nest as long as they end in reverse order, each putting back the rule it found.
ScopedLadderRule::ScopedLadderRule(LadderRule rule) : previous_(g_ladders) { g_ladders = rule; }

ScopedLadderRule::~ScopedLadderRule() { g_ladders = previous_; }

}  // namespace qvx::player
