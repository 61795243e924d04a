#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "appdata/definition_chunks.h"
#include "runner/frames/transition_records.h"

namespace qvx::tools {
namespace {

std::uint32_t Word(const std::vector<std::uint8_t>& block, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, block.data() + at, sizeof value);
  return value;
}

constexpr std::size_t kFadeInField = 54;
constexpr std::size_t kFadeOutField = 58;

TEST(PropertyBlocks, TransitionsArePlacedBehindTheFixedFieldsWhereTheRuntimeReadsThem) {
  for (const StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    SCOPED_TRACE(width == StringWidth::Wide ? "wide" : "narrow");
    PropertyBlockSpec spec;
    spec.kindData = {1, 2, 3};  // leaves the block at an odd length
    spec.appear = TransitionSpec{7, 250, RGB(1, 2, 3), L"qvxfade_log", {9, 8}};
    spec.disappear = TransitionSpec{};
    spec.transitionNames = width;
    const std::vector<std::uint8_t> block = EncodePropertyBlock(spec);
    ASSERT_EQ(Word(block, 0), block.size());
    for (const std::size_t field : {kFadeInField, kFadeOutField}) {
      const std::uint32_t at = Word(block, field);
      ASSERT_GT(at, 62u) << "behind the fixed fields";
      EXPECT_EQ(at % 4, 0u);
      ASSERT_LT(at, block.size());
      EXPECT_TRUE(player::TransitionRecordFits(block.data() + at, block.size() - at, width == StringWidth::Wide));
    }
    const std::uint32_t appear = Word(block, kFadeInField);
    EXPECT_EQ(Word(block, appear + 4), 7u);       // identifier
    EXPECT_EQ(Word(block, appear + 8), 250u);     // duration
    EXPECT_EQ(Word(block, appear + 12), 1u);      // with a colour
    EXPECT_EQ(Word(block, appear + 16), RGB(1, 2, 3));
    EXPECT_EQ(Word(block, appear + 20), 32u);     // the name right after the record
    EXPECT_EQ(block[appear + 32], 'q');
    EXPECT_EQ(Word(block, appear + 28), 2u);      // parameter bytes
    EXPECT_NE(Word(block, kFadeOutField), appear);
  }
}

TEST(PropertyBlocks, WithoutATransitionTheRawOffsetStands) {
  PropertyBlockSpec spec;
  spec.fadeIn = 0x7FFFFFF0;
  const std::vector<std::uint8_t> block = EncodePropertyBlock(spec);
  EXPECT_EQ(Word(block, kFadeInField), 0x7FFFFFF0u);
  EXPECT_EQ(Word(block, kFadeOutField), 0u);
}

}  // namespace
}  // namespace qvx::tools
