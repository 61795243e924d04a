// A definition's animation block, read in place in its property block:
// u16 not read, u16 count n, n i16 offsets of the animations (<= 0 absent;
// after completion -k borrows the animation at k); each animation 32 i16
// direction entries (positive: the offset of the direction's record from
// the animation; negative: two candidate directions); each direction
// record u8 minimum and u8 maximum frame speed, i16 repeats, i16 loop-back
// frame, i16 frame count, the frames' i16 image numbers. Every offset is
// checked against the property block, which is read data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvx::player {

inline constexpr std::int32_t kAnimationDirections = 32;
inline constexpr std::size_t kDirectionRecordHead = 8;

// Animations with a role.
inline constexpr std::int32_t kAnimationStopped = 0;
inline constexpr std::int32_t kAnimationMoving = 1;
inline constexpr std::int32_t kAnimationFast = 2;
inline constexpr std::int32_t kAnimationAppearing = 3;
inline constexpr std::int32_t kAnimationDisappearing = 4;

// Bits of a direction entry without a record of its own: each byte holds
// a candidate direction (bits 0-5), "take this one" (bit 6) and bit 7.
inline constexpr std::uint16_t kCandidateDirection = 0x3F;
inline constexpr std::uint16_t kCandidateTaken = 0x40;
inline constexpr std::uint16_t kCandidateMark = 0x80;

class AnimationBlock {
 public:
  // The block of a property block; empty when it has none that fits.
  explicit AnimationBlock(const std::uint8_t* properties);
  AnimationBlock(const std::uint8_t* properties, std::size_t size);

  bool empty() const { return count_ == 0; }
  std::int32_t count() const { return count_; }
  const std::uint8_t* properties() const { return properties_; }
  // The property block's size.
  std::size_t size() const { return size_; }

  // The stored offset of animation i from the block (0 outside the list).
  std::int32_t StoredOffset(std::int32_t i) const;
  // Animation i's offset in the property block, borrowed ones followed;
  // 0 when it has none or its 32 entries do not fit.
  std::int32_t AnimationAt(std::int32_t i) const;
  // The direction entry d of the animation at `animation` (a property
  // block offset from AnimationAt).
  std::int16_t DirectionEntry(std::int32_t animation, std::int32_t d) const;
  // The record of an entry with one (positive), as a property block offset;
  // 0 when its head does not fit.
  std::int32_t RecordAt(std::int32_t animation, std::int16_t entry) const;
  // The frames of a record that lie in the block, at most its stored count.
  std::int32_t FramesIn(std::int32_t record) const;
  std::int16_t Image(std::int32_t record, std::int32_t frame) const;
  std::uint8_t MinimumSpeed(std::int32_t record) const { return properties_[record]; }
  std::uint8_t MaximumSpeed(std::int32_t record) const { return properties_[record + 1]; }
  std::int16_t Repeats(std::int32_t record) const;
  std::int16_t LoopBack(std::int32_t record) const;

  // Writers, inside the block only (completion).
  void SetStoredOffset(std::int32_t i, std::int16_t offset);
  void SetDirectionEntry(std::int32_t animation, std::int32_t d, std::uint16_t entry);
  void SetMinimumSpeed(std::int32_t record, std::uint8_t speed);

 private:
  bool Fits(std::size_t offset, std::size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
  std::int16_t I16(std::size_t offset) const;

  std::uint8_t* properties_ = nullptr;
  std::size_t size_ = 0;
  std::size_t block_ = 0;
  std::int32_t count_ = 0;
};

// Completes every animation and direction of the property block's
// animations at frame start: absent animations borrow a present one, and
// directions without a record name the nearest ones that have one; the
// animations that do not follow the speed play at their maximum speed.
void CompleteAnimationDirections(std::uint8_t* properties);
// The same for a block of `size` bytes.
void CompleteAnimationDirections(std::uint8_t* properties, std::size_t size);

}  // namespace qvx::player
