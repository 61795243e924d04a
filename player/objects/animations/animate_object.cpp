// One animation step of an object: which animation (by speed, or forced),
// which direction record (its own, or the nearest completed one, or the
// first drawn rotated), the frame speed, and the frame shown.
#include <algorithm>
#include <cmath>

#include "events/event_engine.h"
#include "objects/animations/animation_block.h"
#include "objects/animations/animation_routines.h"
#include "objects/movements/types/movement_support.h"
#include "qvx/images.h"
#include "qvx/object_definition.h"
#include "runner/data/unaligned.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// The lowest speed that counts as fast: a moving object at 74 plays the moving animation, at 75
// the fast one.
constexpr std::int32_t kFastSpeed = 75;
constexpr std::int16_t kAnimationFinished = -2;
// Object flag: a change of animation keeps the frame accumulator.
constexpr std::uint32_t kObjectKeepsAccumulator = 0x100000;
// Second flag word: the definition's direction-0 images turn with the object.
constexpr std::uint16_t kPropertiesRotateImages = 0x40;
// One of 32 directions, 11.25 degrees; direction 8 turns the images by 90.
constexpr float kDegreesPerDirection = 360.0f * 0.03125f;

// Only a request for the moving animation depends on the speed; other requests pass through.
std::int32_t AnimationOfRequest(std::int32_t request, std::int32_t speed) {
  if (request != kAnimationMoving) return request;
  if (speed == 0) return kAnimationStopped;
  return speed >= kFastSpeed ? kAnimationFast : kAnimationMoving;
}

// The direction that stands in for d when d has no record of its own.
std::int32_t StandIn(std::int16_t entry, std::int32_t d, std::int32_t lastOwn) {
  // The low byte holds the nearest direction with a record going up from d, the high byte the
  // nearest going down, as CompleteAnimationDirections packed them.
  const auto low = static_cast<std::uint16_t>(entry) & 0xFF;
  const auto high = static_cast<std::uint16_t>(entry) >> 8;
  if (high & kCandidateTaken) return high & kCandidateDirection;
  // On a tie the side the object came from wins. For d = 8 and a last own direction of 4 the
  // difference is 4, so the downward candidate is used; from 12 it is -4 & 31 = 28, so the upward
  // one is. With no last direction the upward one is used too.
  if ((low & kCandidateTaken) || lastOwn < 0 || ((d - lastOwn) & (kAnimationDirections - 1)) > 15)
    return low & kCandidateDirection;
  return high & kCandidateDirection;
}

void RefreshImageInfo(ObjectHeader* object, const ObjectMotion& motion) {
  ImageInfo info{};
  MediaApp* app = object->runHeader->mediaApp;
  // When the lookup fails, the object keeps its previous size and hot spot.
  if (!app || !GetTransformedImageInfo(app, motion.image, motion.angle, motion.scaleX, motion.scaleY, &info)) return;
  object->width = info.width;
  object->height = info.height;
  object->hotSpotX = info.hotSpotX;
  object->hotSpotY = info.hotSpotY;
}

void ShowImage(ObjectHeader* object, ObjectMotion& motion, std::int32_t image) {
  motion.image = image;
  motion.changed = 1;
  // Image 0 is not looked up, so the size and hot spot stay as they were.
  if (image != 0) RefreshImageInfo(object, motion);
}

void ComputeFrameSpeed(ObjectAnimation& animation, const ObjectMotion& motion, std::int32_t speed) {
  const std::int32_t minimum = animation.minimumFrameSpeed;
  const std::int32_t range = animation.frameSpeedRange;
  if (animation.minimumFrameSpeed == animation.maximumFrameSpeed) {
    // Forced values are stored plus one, so that 0 can mean none: a forcedSpeed of 41 plays at 40.
    animation.frameSpeed = animation.forcedSpeed ? animation.forcedSpeed - 1 : minimum;
  } else if (motion.maximumSpeed == motion.minimumSpeed) {
    // The movement has no span to scale by, so a forced speed counts as a percentage. With a range
    // of 40 and a minimum of 10, a speed of 25 gives 20; unforced, the middle is taken, 30.
    animation.frameSpeed = animation.forcedSpeed ? std::min(speed * range / 100 + minimum, animation.maximumFrameSpeed)
                                                 : range / 2 + minimum;
  } else {
    // With a range of 40, a minimum of 10 and a movement span of 100, speed 60 gives 34; speed 120
    // would give 58 and is held at the maximum of 50.
    animation.frameSpeed =
        std::min(speed * range / (motion.maximumSpeed - motion.minimumSpeed) + minimum, animation.maximumFrameSpeed);
  }
  // Remembers what the frame speed was worked out for, so AnimateObject repeats the work only
  // after a change.
  animation.lastSpeed = speed;
}

// The sequence played its repeats: its last frame stays.
void EndSequence(ObjectHeader* object, ObjectAnimation& animation) {
  // Must come before the count is cleared, as the last frame is derived from it.
  animation.frame = std::max(animation.frameCount - 1, 0);
  // A zero count marks the sequence as over: step 6 then ends later calls early unless the object
  // has turned.
  animation.frameCount = 0;
  // Dropping the forced values lets the next step go back to the object's own animation, direction
  // and speed.
  if (animation.forcedAnimation) {
    animation.forcedAnimation = 0;
    animation.forcedDirection = 0;
    animation.forcedSpeed = 0;
  }
  RunHeader& header = *object->runHeader;
  if (header.state->flags & kRunAnimationEventsOff) return;
  // Set before the condition is raised, so that its evaluation finds the number of the animation
  // that ended.
  header.state->currentAnimation = animation.animationNumber;
  Events().RaiseObjectCondition(header, *object, kAnimationFinished);
}

}  // namespace

// The fields of `animation` remember the last choice, and each step redoes its work only where the
// choice differs. Without `advance` a new record's image or a forced frame is still shown, but the
// accumulator does not run.
void AnimateObject(ObjectHeader* object, bool advance) {
  ObjectAnimation* part = AnimationOf(object);
  if (!part) return;
  ObjectAnimation& animation = *part;
  ObjectMotion& motion = *MotionOf(object);
  const AnimationBlock block(reinterpret_cast<const std::uint8_t*>(object->properties));
  if (block.empty()) return;

  // 1-2: the animation.
  const std::int32_t speed = animation.forcedSpeed ? animation.forcedSpeed - 1 : motion.speed;
  std::int32_t number = AnimationOfRequest(motion.animationRequest, speed);
  if (animation.forcedAnimation) number = animation.forcedAnimation - 1;
  // The unsigned comparison also catches negative numbers; they and numbers past the end select
  // the last animation.
  if (static_cast<std::uint32_t>(number) >= static_cast<std::uint32_t>(block.count())) number = block.count() - 1;
  if (number != animation.animationNumber || animation.animation == 0) {
    animation.animationNumber = number;
    const std::int32_t data = block.AnimationAt(number);
    // Borrowed animations share their lender's data, so a change of number alone lets the running
    // sequence go on undisturbed.
    if (data != animation.animation) {
      animation.animation = data;
      // No direction equals -1, which makes step 3 look the record up again.
      animation.direction = -1;
      animation.frame = 0;
      if (!(object->flags & kObjectKeepsAccumulator)) animation.accumulator = 0;
    }
  }
  if (animation.animation == 0) return;

  // 3: the direction's record, or the one that stands in for it.
  const std::int32_t direction =
      (animation.forcedDirection ? animation.forcedDirection - 1 : motion.direction) & (kAnimationDirections - 1);
  std::int32_t record = animation.directionRecord;
  if (direction != animation.direction || record == 0) {
    std::int16_t entry = block.DirectionEntry(animation.animation, direction);
    // A negative entry is a pair of candidates, not an offset. Only a direction with its own entry
    // updates lastOwnDirection, which later settles ties.
    if (entry < 0) {
      entry = block.DirectionEntry(animation.animation, StandIn(entry, direction, animation.lastOwnDirection));
    } else {
      animation.lastOwnDirection = direction;
    }
    record = block.RecordAt(animation.animation, entry);
    if (record == 0) return;
    animation.direction = direction;
  }

  // 4: drawn rotated from the direction-0 images.
  bool turned = false;
  const auto* properties = reinterpret_cast<const std::uint8_t*>(object->properties);
  const bool rotates = block.size() >= kPropertySecondFlags + 2 &&
                       (Load<std::uint16_t>(properties + kPropertySecondFlags) & kPropertiesRotateImages) != 0;
  const std::int32_t upright =
      rotates ? block.RecordAt(animation.animation, block.DirectionEntry(animation.animation, 0)) : 0;
  if (upright) {
    const float angle = static_cast<float>(direction) * kDegreesPerDirection;
    // A turn has to redraw the image even when the sequence is over, so step 6 lets it through.
    turned = angle != motion.angle;
    motion.angle = angle;
    record = upright;
  }

  // 5: a new direction record.
  const std::int32_t frames = block.FramesIn(record);
  // Done only on a change: otherwise the repeats would start over at each step.
  if (record != animation.directionRecord) {
    animation.directionRecord = record;
    animation.repeats = block.Repeats(record);
    animation.loopBackFrame = block.LoopBack(record);
    // For four frames, a loop-back frame of 4 or -1 becomes 0.
    if (animation.loopBackFrame < 0 || animation.loopBackFrame >= frames) animation.loopBackFrame = 0;
    animation.frameCount = frames;
    const std::int32_t minimum = block.MinimumSpeed(record);
    const std::int32_t maximum = block.MaximumSpeed(record);
    if (minimum != animation.minimumFrameSpeed || maximum != animation.maximumFrameSpeed) {
      animation.minimumFrameSpeed = minimum;
      animation.maximumFrameSpeed = maximum;
      animation.frameSpeedRange = maximum - minimum;
      animation.frameSpeed = minimum;
      // Makes step 7 compute the frame speed for the new limits.
      animation.lastSpeed = -1;
    }
    // Forced frames count from one, so a value equal to `frames` is still the last frame.
    if (animation.forcedFrame > frames) animation.forcedFrame = 0;
    if (animation.frame >= frames) animation.frame = 0;
    if (frames == 0) return;
    if (!animation.framesFrozen) ShowImage(object, motion, block.Image(record, animation.frame));
    // A single image at speed 0 has nothing to play; the zero count stops later calls at step 6.
    if (frames == 1 && minimum == 0) {
      animation.frameCount = 0;
      return;
    }
  }

  // 6.
  if (!advance && !animation.forcedFrame) return;
  if (!turned && animation.frameCount == 0) return;

  // 7: the frame speed follows the movement's speed.
  if (speed != animation.lastSpeed) ComputeFrameSpeed(animation, motion, speed);

  // 8: the frame.
  if (animation.forcedFrame) {
    animation.frame = animation.forcedFrame - 1;
  } else if (animation.frameSpeed > 0 && !animation.framesFrozen && animation.frameCount > 0) {
    const RunHeader& header = *object->runHeader;
    animation.accumulator += MovesByTime(header)
                                 ? static_cast<std::int32_t>(std::trunc(animation.frameSpeed * header.state->timeFactor))
                                 : animation.frameSpeed;
    // A frame lasts 100 units, and exactly 100 is not enough. At speed 50 from 0 the sums are 50,
    // 100 and 150, so the third step changes the frame and keeps 50. A speed above 100 can pass
    // several frames in one step.
    while (animation.accumulator > 100) {
      animation.accumulator -= 100;
      if (++animation.frame < animation.frameCount) continue;
      animation.frame = animation.loopBackFrame;
      // A repeat count that starts at 0 loops without end; a count of 1 ends after the first pass.
      if (animation.repeats != 0 && --animation.repeats == 0) {
        EndSequence(object, animation);
        break;
      }
    }
  }

  // 9.
  if (frames == 0 || animation.framesFrozen) return;
  // Uses the record's own number of frames, as frameCount is 0 once the sequence has ended and its
  // last frame must stay visible.
  ShowImage(object, motion, block.Image(record, std::clamp(animation.frame, 0, frames - 1)));
}

}  // namespace qvx::player
