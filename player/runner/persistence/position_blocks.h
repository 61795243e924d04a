// The fixed blocks of a position file, written and read by one description
// each: a side either writes the field or reads it into place, so the two
// directions cannot drift apart.
#pragma once

#include <cstdint>
#include <cstring>

#include "qvx/object_parts.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/position_stream.h"

namespace qvx::player {

struct SavingSide {
  static constexpr bool kSaving = true;
  PositionWriter& stream;
  void U8(const std::uint8_t& value) { stream.U8(value); }
  void U16(const std::uint16_t& value) { stream.U16(value); }
  void U32(const std::uint32_t& value) { stream.U32(value); }
  void I32(const std::int32_t& value) { stream.I32(value); }
  void F32(const float& value) { stream.F32(value); }
  void Rect(const RECT& rect) {
    I32(rect.left), I32(rect.top), I32(rect.right), I32(rect.bottom);
  }
  void Point(const POINT& point) { I32(point.x), I32(point.y); }
  bool Good() const { return stream.Good(); }
};

struct LoadingSide {
  static constexpr bool kSaving = false;
  PositionReader& stream;
  void U8(std::uint8_t& value) { value = stream.U8(); }
  void U16(std::uint16_t& value) { value = stream.U16(); }
  void U32(std::uint32_t& value) { value = stream.U32(); }
  void I32(std::int32_t& value) { value = stream.I32(); }
  void F32(float& value) { value = stream.F32(); }
  void Rect(RECT& rect) {
    rect.left = stream.I32(), rect.top = stream.I32(), rect.right = stream.I32(), rect.bottom = stream.I32();
  }
  void Point(POINT& point) { point.x = stream.I32(), point.y = stream.I32(); }
  bool Good() const { return stream.Good(); }
};

// A 32-bit field of any integer type kept as its bits.
template <typename Side, typename T>
void Word32(Side& side, T& field) {
  static_assert(sizeof(T) == 4);
  std::uint32_t bits;
  std::memcpy(&bits, &field, 4);
  side.U32(bits);
  if constexpr (!Side::kSaving) std::memcpy(&field, &bits, 4);
}

// The frame state (44 bytes): scroll positions, size, virtual rectangle,
// background colour.
template <typename Side>
void TransferFrameState(Side& side, FrameRecord& frame) {
  side.I32(frame.scrollX), side.I32(frame.scrollY), side.I32(frame.drawnScrollX), side.I32(frame.drawnScrollY);
  side.I32(frame.width), side.I32(frame.height);
  side.Rect(frame.virtualRect);
  Word32(side, frame.backgroundColour);
}

// One layer (28 bytes): its run-time offsets, flags and coefficients.
template <typename Side>
void TransferLayer(Side& side, FrameLayer& layer) {
  side.I32(layer.offsetX), side.I32(layer.offsetY), side.I32(layer.pendingOffsetX), side.I32(layer.pendingOffsetY);
  side.U32(layer.stored.flags);
  side.F32(layer.stored.coefficientX), side.F32(layer.stored.coefficientY);
}

// The object record (76 bytes) past its four numbers, which the caller
// handles: position and size, display rectangle, flags, state, layer.
template <typename Side>
void TransferObjectPlace(Side& side, ObjectHeader& object) {
  side.U32(object.xFraction), side.I32(object.x), side.U32(object.yFraction), side.I32(object.y);
  side.I32(object.hotSpotX), side.I32(object.hotSpotY), side.I32(object.width), side.I32(object.height);
  side.I32(object.displayLeft), side.I32(object.displayTop), side.I32(object.displayRight),
      side.I32(object.displayBottom);
}

// The motion words at 4 to 80 of the motion block.
template <typename Side>
void TransferMotionWords(Side& side, ObjectMotion& motion) {
  side.I32(motion.player);
  side.I32(motion.movementType);
  side.I32(motion.animationRequest), side.I32(motion.image);
  Word32(side, motion.scaleX), Word32(side, motion.scaleY), Word32(side, motion.angle);
  side.I32(motion.direction), side.I32(motion.speed), side.I32(motion.minimumSpeed), side.I32(motion.maximumSpeed);
  side.I32(motion.previousX), side.I32(motion.previousY), side.I32(motion.previousImage);
  Word32(side, motion.previousAngle);
  side.I32(motion.previousDirection);
  side.I32(motion.previousLeft), side.I32(motion.previousTop), side.I32(motion.previousRight);
  // The block repeats the last word; a load takes the first copy.
  std::int32_t again = motion.previousRight;
  side.I32(again);
}

// The animation part (80 bytes), every field a 32-bit word.
template <typename Side>
void TransferAnimation(Side& side, ObjectAnimation& part) {
  std::int32_t* words[] = {&part.forcedAnimation, &part.forcedDirection, &part.forcedSpeed, &part.framesFrozen,
                           &part.animationNumber, &part.animation, &part.direction, &part.lastOwnDirection,
                           &part.directionRecord, &part.lastSpeed, &part.minimumFrameSpeed, &part.maximumFrameSpeed,
                           &part.frameSpeedRange, &part.accumulator, &part.frameSpeed, &part.repeats,
                           &part.loopBackFrame, &part.frame, &part.frameCount, &part.forcedFrame};
  for (std::int32_t* word : words) side.I32(*word);
}

}  // namespace qvx::player
