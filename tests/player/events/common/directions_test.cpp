// Directions from vectors and masks, and the position parameters that
// use them, against values worked out by hand and by the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "events/common/directions.h"
#include "events/common/position_parameter.h"
#include "player/events/common/common_fixture.h"

namespace qvx::test {
namespace {

using player::DirectionFromVector;
using player::PickDirectionFromMask;

TEST(DirectionFromVector, EveryThresholdAndTheOneBelowIt) {
  // |dx| * 256 / |dy| with dy = 256 is dx itself.
  struct Case {
    std::int64_t ratio;
    // `below` of each row is `at` of the next, so the rows leave no gap between directions.
    std::int32_t at, below;
  } cases[] = {{2599, 0, 31}, {844, 31, 30}, {479, 30, 29}, {312, 29, 28},
               {210, 28, 27}, {137, 27, 26}, {78, 26, 25},  {25, 25, 24}};
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionFromVector(c.ratio, 256), c.at) << c.ratio;
    EXPECT_EQ(DirectionFromVector(c.ratio - 1, 256), c.below) << c.ratio - 1;
  }
  EXPECT_EQ(DirectionFromVector(1, 256), 24);
}

// Equal components give the ratio 256, between 210 and 312, hence 28 and its mirror images 4, 12
// and 20. y grows downward, so {0, -5} is 8. With dy = 0 there is no ratio to form and the sign of
// dx decides; the zero vector gives 24, the same as straight down.
TEST(DirectionFromVector, QuartersAndAxes) {
  struct Case {
    std::int64_t dx, dy;
    std::int32_t expected;
  } cases[] = {{3, -3, 4},   {-3, -3, 12}, {-3, 3, 20}, {3, 3, 28}, {-1, 0, 16}, {1, 0, 0},
               {0, 0, 24},   {0, 5, 24},   {0, -5, 8},  {100, -1, 0}, {-100, 1, 16}, {1, -100, 8}};
  for (const Case& c : cases) EXPECT_EQ(DirectionFromVector(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
}

TEST(DirectionFromVector, LargeVectorsDoNotOverflowTheRatio) {
  // 8 388 608 * 256 no longer fits 32 bits.
  EXPECT_EQ(DirectionFromVector(8388608, 1), 0);
  EXPECT_EQ(DirectionFromVector(-8388608, -1), 16);
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  // The product with 256 needs about 39 bits, yet the ratio is just 256, the diagonal.
  EXPECT_EQ(DirectionFromVector(kLargest, kLargest), 28);
  // 2 * kLargest + 1 is 4294967295, the widest difference two 32-bit coordinates can have, so the
  // components themselves need 64 bits.
  EXPECT_EQ(DirectionFromVector(2 * kLargest + 1, -1), 0);
}

TEST(PickDirectionFromMask, SingleBitsAreTakenAsTheyAreAndOtherMasksDraw) {
  RunHeader header{};
  header.randomSeed = 1;
  EXPECT_EQ(PickDirectionFromMask(header, 1u << 7), 7);
  EXPECT_EQ(PickDirectionFromMask(header, 1u << 31), 31);
  EXPECT_EQ(header.randomSeed, 1);  // a single bit draws nothing
  // None or all: seed 1 steps to 31416, whose top five bits are 15.
  EXPECT_EQ(PickDirectionFromMask(header, 0), 15);
  // The draw above left 31416 in the seed; without the reset the next mask would draw from another
  // value.
  header.randomSeed = 1;
  EXPECT_EQ(PickDirectionFromMask(header, 0xFFFFFFFFu), 15);
  // Bits 1 and 3: 31416 * 2 >> 16 = 0 picks bit 1; then 27017 * 2 >> 16 = 0.
  header.randomSeed = 1;
  EXPECT_EQ(PickDirectionFromMask(header, 0b1010), 1);
  // Bits 1, 3 and 20: 27017 * 3 >> 16 = 1 picks the second, bit 3.
  EXPECT_EQ(PickDirectionFromMask(header, 0b1010 | 1u << 20), 3);
  // The seed is not reset between the last two calls, so 27017 also shows that each took exactly
  // one step: 1 to 31416 to 27017.
  EXPECT_EQ(header.randomSeed, 27017);
}

// The parent stands at (300, 200), so the tests subtract or add these numbers to get at the offset
// alone.
class PositionParameters : public CommonFixture {
 protected:
  PositionParameters() {
    parents_ = AddInfo(kActive);
    parent_ = &AddActive(parents_, 5, 300, 200);
    header.state->activityRect = RECT{-100, -100, 700, 500};
    NextEvent();
  }
  // ReadPositionParameter takes the position block without the parameter's header, so the header
  // is cut off here.
  std::vector<std::uint8_t> Data(const tools::PositionSpec& spec) {
    const std::vector<std::uint8_t> bytes = tools::EncodeParameter(tools::PositionParameter(9, spec), tools::StringWidth::Wide);
    return std::vector<std::uint8_t>(bytes.begin() + player::kParameterHeaderSize, bytes.end());
  }
  // Encodes `spec` anew on each call, so a test can change one field and read again.
  bool Read(const tools::PositionSpec& spec, std::uint32_t request, player::PositionRead& out) {
    data_ = Data(spec);
    return player::ReadPositionParameter(header, reinterpret_cast<const std::byte*>(data_.data()), data_.size(), request,
                                         out);
  }
  tools::PositionSpec Relative() {
    tools::PositionSpec spec;
    spec.parent = 100;
    spec.parentIndex = parents_;
    return spec;
  }
  std::int16_t parents_ = 0;
  ObjectHeader* parent_ = nullptr;
  std::vector<std::uint8_t> data_;
};

TEST_F(PositionParameters, PolarOffsetsFollowTheFormulaTruncatedTowardZero) {
  // Distance 256 gives the table entries themselves.
  for (std::int16_t d = 0; d < 32; ++d) {
    tools::PositionSpec spec = Relative();
    spec.flags = 0x01;
    spec.word8 = 256;
    spec.word10 = d;
    player::PositionRead out;
    ASSERT_TRUE(Read(spec, 0, out));
    // One direction is 1/32 of a turn. For d = 1 the offsets are 251.08 and -49.94, which the
    // casts cut to 251 and -49; rounding would give -50. The sine is negated because y grows
    // downward.
    const double angle = 2 * 3.14159265358979323846 * d / 32;
    EXPECT_EQ(out.x - 300, static_cast<std::int32_t>(256 * std::cos(angle))) << d;
    EXPECT_EQ(out.y - 200, static_cast<std::int32_t>(-256 * std::sin(angle))) << d;
  }
}

TEST_F(PositionParameters, DistanceHundredAtParentDirectionEightIsStraightAbove) {
  MotionOf(parent_)->direction = 8;
  tools::PositionSpec spec = Relative();
  // With 0x04 the parent's direction turns the offset: 8 points up, so y is 200 - 100.
  spec.flags = 0x01 | 0x04;
  spec.word8 = 100;
  player::PositionRead out;
  ASSERT_TRUE(Read(spec, player::kPositionWantsDirection, out));
  EXPECT_EQ(out.x, 300);
  EXPECT_EQ(out.y, 100);
  EXPECT_EQ(out.direction, 8);  // the parent's
  EXPECT_EQ(out.layer, parent_->layer);
  // A small distance truncates toward zero on both sides: 3 * 251 / 256 = 2,
  // 3 * -49 / 256 = 0.
  MotionOf(parent_)->direction = 0;
  spec.word8 = 3;
  spec.word10 = 1;
  ASSERT_TRUE(Read(spec, 0, out));
  // Direction 0 alone would give 303, so 302 shows that word10 still counts while 0x04 is set.
  EXPECT_EQ(out.x, 302);
  EXPECT_EQ(out.y, 200);
}

TEST_F(PositionParameters, AbsolutePositionsAndTheirDirection) {
  tools::PositionSpec spec;
  spec.x = -20;
  spec.y = 30;
  // A mask with a single bit, so the direction is 12 without a random draw.
  spec.direction = 1u << 12;
  player::PositionRead out;
  ASSERT_TRUE(Read(spec, player::kPositionWantsDirection, out));
  EXPECT_EQ(out.x, -20);
  EXPECT_EQ(out.y, 30);
  EXPECT_EQ(out.direction, 12);
  EXPECT_FALSE(out.repeat);
  spec.flags = 0x08;
  ASSERT_TRUE(Read(spec, player::kPositionWantsDirection, out));
  // The mask still holds bit 12; flag 0x08 overrides it with -1.
  EXPECT_EQ(out.direction, -1);
  // Outside the activity rectangle (inclusive edges).
  spec.x = 700;
  EXPECT_TRUE(Read(spec, player::kPositionInActivityArea, out));
  spec.x = 701;
  // 700 is the rectangle's right edge and still passes, unlike in the Windows convention where the
  // right edge lies outside; 701 is the first x refused.
  EXPECT_FALSE(Read(spec, player::kPositionInActivityArea, out));
}

TEST_F(PositionParameters, NoParentOrTooFewBytesReadsNothing) {
  tools::PositionSpec spec = Relative();
  spec.parentIndex = AddInfo(kActive);  // no instance
  player::PositionRead out;
  EXPECT_FALSE(Read(spec, 0, out));
  // The block is complete and its parent exists, so the size passed, one byte short, is the sole
  // reason for the refusal.
  data_ = Data(Relative());
  EXPECT_FALSE(player::ReadPositionParameter(header, reinterpret_cast<const std::byte*>(data_.data()),
                                             player::kPositionBlockSize - 1, 0, out));
}

// y goes in the high 16 bits and x in the low 16. Without flag 0x01, x and y are offsets from the
// parent: 300 - 1 = 299 and 200 + 5 = 205.
TEST_F(PositionParameters, ExtensionsGetThePositionPacked) {
  tools::PositionSpec spec = Relative();
  spec.x = -1;
  spec.y = 5;
  const std::vector<std::uint8_t> bytes = tools::EncodeParameter(tools::PositionParameter(16, spec), tools::StringWidth::Wide);
  // ReadPackedPosition gets the parameter with its header, so Data() is not used here.
  const auto* parameter = reinterpret_cast<const std::byte*>(bytes.data());
  EXPECT_EQ(static_cast<std::uint32_t>(player::ReadPackedPosition(header, parameter)), 205u << 16 | 299u);
}

}  // namespace
}  // namespace qvx::test
