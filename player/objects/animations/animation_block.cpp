#include "objects/animations/animation_block.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

constexpr std::size_t kBlockHead = 4;
constexpr std::size_t kAnimationBytes = kAnimationDirections * 2;

// The animations tried, in order, for an absent one of numbers 0 to 11.
constexpr std::array<std::array<std::int8_t, 4>, 12> kBorrowing = {{
    {3, 1, 2, 0},     // 0
    {2, 0, -1, -1},   // 1
    {1, 0, -1, -1},   // 2
    {0, 1, 2, -1},    // 3
    {0, -1, -1, -1},  // 4
    {0, 1, 2, -1},    // 5
    {0, 1, 2, -1},    // 6
    {1, 2, 0, -1},    // 7
    {0, 1, 2, -1},    // 8
    {1, 2, 0, -1},    // 9
    {0, 1, 2, -1},    // 10
    {0, 1, 2, -1},    // 11
}};

// Animations 0, 3, 4 and 6 play at their maximum frame speed.
bool FollowsSpeed(std::int32_t animation) {
  return !(animation == 0 || animation == 3 || animation == 4 || animation == 6);
}

}  // namespace

// The size comes from the memory routines, so this form needs the start of a block they gave out;
// for other memory the size must be passed.
AnimationBlock::AnimationBlock(const std::uint8_t* properties)
    : AnimationBlock(properties, properties ? GetMemorySize(properties) : 0) {}

// The const is cast away for the setters, so they may be used only when the caller's data is
// writable.
AnimationBlock::AnimationBlock(const std::uint8_t* properties, std::size_t size)
    : properties_(const_cast<std::uint8_t*>(properties)), size_(size) {
  if (!properties_ || size_ < kPropertyAnimations + 2) return;
  block_ = Load<std::uint16_t>(properties_ + kPropertyAnimations);
  if (block_ == 0 || !Fits(block_, kBlockHead)) return;
  // With 100 bytes of data and the block at 40, at most (100 - 40 - 4) / 2 = 28 offsets count,
  // whatever number is stored.
  const std::uint16_t count = Load<std::uint16_t>(properties_ + block_ + 2);
  // Only the offsets that lie in the block count.
  count_ = static_cast<std::int32_t>(std::min<std::size_t>(count, (size_ - block_ - kBlockHead) / 2));
}

std::int16_t AnimationBlock::I16(std::size_t offset) const { return Load<std::int16_t>(properties_ + offset); }

// A positive offset is the animation's own, a negative one is borrowed, and 0 means absent, as
// does an index out of range.
std::int32_t AnimationBlock::StoredOffset(std::int32_t i) const {
  if (i < 0 || i >= count_) return 0;
  return I16(block_ + kBlockHead + static_cast<std::size_t>(i) * 2);
}

std::int32_t AnimationBlock::AnimationAt(std::int32_t i) const {
  // Dropping the sign lets a borrowed -90 reach the same data as the lender's 90.
  const std::int32_t stored = std::abs(StoredOffset(i));
  if (stored == 0) return 0;
  const std::size_t animation = block_ + static_cast<std::size_t>(stored);
  // The whole direction table has to fit, which lets DirectionEntry read any direction without a
  // check.
  return Fits(animation, kAnimationBytes) ? static_cast<std::int32_t>(animation) : 0;
}

std::int16_t AnimationBlock::DirectionEntry(std::int32_t animation, std::int32_t d) const {
  // The mask wraps the direction round the circle: 32 reads entry 0 and -1 reads entry 31.
  return I16(static_cast<std::size_t>(animation) + static_cast<std::size_t>(d & (kAnimationDirections - 1)) * 2);
}

std::int32_t AnimationBlock::RecordAt(std::int32_t animation, std::int16_t entry) const {
  // Neither a missing entry nor a negative candidate pair is an offset. Valid entries count from
  // the animation, not from the block.
  if (entry <= 0) return 0;
  const std::size_t record = static_cast<std::size_t>(animation) + static_cast<std::size_t>(entry);
  return Fits(record, kDirectionRecordHead) ? static_cast<std::int32_t>(record) : 0;
}

std::int32_t AnimationBlock::FramesIn(std::int32_t record) const {
  const std::int16_t stored = I16(static_cast<std::size_t>(record) + 6);
  if (stored <= 0) return 0;
  // RecordAt has checked that the record's head fits, so this subtraction cannot wrap. A stored
  // count larger than the remaining room is cut to it.
  const std::size_t room = (size_ - static_cast<std::size_t>(record) - kDirectionRecordHead) / 2;
  return static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(stored), room));
}

// The frame is not checked here: it must lie from 0 to FramesIn - 1.
std::int16_t AnimationBlock::Image(std::int32_t record, std::int32_t frame) const {
  return I16(static_cast<std::size_t>(record) + kDirectionRecordHead + static_cast<std::size_t>(frame) * 2);
}

std::int16_t AnimationBlock::Repeats(std::int32_t record) const { return I16(static_cast<std::size_t>(record) + 2); }

std::int16_t AnimationBlock::LoopBack(std::int32_t record) const { return I16(static_cast<std::size_t>(record) + 4); }

void AnimationBlock::SetStoredOffset(std::int32_t i, std::int16_t offset) {
  if (i >= 0 && i < count_) Store(properties_ + block_ + kBlockHead + static_cast<std::size_t>(i) * 2, offset);
}

void AnimationBlock::SetDirectionEntry(std::int32_t animation, std::int32_t d, std::uint16_t entry) {
  Store(properties_ + animation + static_cast<std::size_t>(d & (kAnimationDirections - 1)) * 2, entry);
}

void AnimationBlock::SetMinimumSpeed(std::int32_t record, std::uint8_t speed) { properties_[record] = speed; }

void CompleteAnimationDirections(std::uint8_t* properties) {
  if (properties) CompleteAnimationDirections(properties, GetMemorySize(properties));
}

// Running this again leaves the same table, because borrowed offsets and candidate pairs are
// negative and so still count as absent.
void CompleteAnimationDirections(std::uint8_t* properties, std::size_t size) {
  AnimationBlock block(properties, size);
  if (block.empty()) return;
  const auto present = [&](std::int32_t i) { return block.StoredOffset(i) > 0 && block.AnimationAt(i) != 0; };
  std::int32_t first = -1;
  for (std::int32_t i = 0; i < block.count() && first < 0; ++i) {
    if (present(i)) first = i;
  }

  for (std::int32_t i = 0; i < block.count(); ++i) {
    if (!present(i)) {
      std::int32_t lender = -1;
      if (i < static_cast<std::int32_t>(kBorrowing.size())) {
        for (const std::int8_t candidate : kBorrowing[static_cast<std::size_t>(i)]) {
          if (candidate >= 0 && present(candidate)) {
            lender = candidate;
            break;
          }
        }
      }
      // Numbers from 12 on have no row of preferences, and a row may name only absent animations;
      // both fall back to the first one present.
      if (lender < 0) lender = first;
      // Stored negative, so that a borrowed animation is never taken for a present one and lent
      // on.
      block.SetStoredOffset(i, static_cast<std::int16_t>(lender < 0 ? 0 : -block.StoredOffset(lender)));
      continue;
    }
    const std::int32_t animation = block.AnimationAt(i);
    std::array<bool, kAnimationDirections> own{};
    bool any = false;
    for (std::int32_t d = 0; d < kAnimationDirections; ++d) {
      own[d] = block.RecordAt(animation, block.DirectionEntry(animation, d)) != 0;
      any = any || own[d];
    }
    // Without a single own direction the two searches below would never end.
    if (!any) continue;
    for (std::int32_t d = 0; d < kAnimationDirections; ++d) {
      if (own[d]) {
        const std::int32_t record = block.RecordAt(animation, block.DirectionEntry(animation, d));
        // Equal limits make ComputeFrameSpeed use a fixed speed instead of following the movement.
        if (!FollowsSpeed(i)) block.SetMinimumSpeed(record, block.MaximumSpeed(record));
        continue;
      }
      std::int32_t up = 1;
      while (!own[(d + up) % kAnimationDirections]) ++up;
      std::int32_t down = 1;
      while (!own[(d - down + kAnimationDirections) % kAnimationDirections]) ++down;
      const std::int32_t upward = (d + up) % kAnimationDirections;
      const std::int32_t downward = (d - down + kAnimationDirections) % kAnimationDirections;
      // With records for 0 and 8 only, direction 2 is two steps from 0 and six from 8, so the
      // downward 0 is taken. Direction 4 is four from both, and neither is.
      auto low = static_cast<std::uint16_t>(upward | kCandidateMark);
      auto high = static_cast<std::uint16_t>(downward | kCandidateMark);
      // At equal distances neither is taken: the direction the object
      // last had decides as it turns.
      if (upward == downward || up < down) {
        // Also covers a single own direction, which both searches reach.
        low |= kCandidateTaken;
      } else if (down < up) {
        high |= kCandidateTaken;
      }
      // AnimateObject recognises the pair by its negative value, so the high byte must keep its
      // mark.
      block.SetDirectionEntry(animation, d, static_cast<std::uint16_t>(high << 8 | low));
    }
  }
}

}  // namespace qvx::player
