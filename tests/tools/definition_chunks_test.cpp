/*
 * Checks the layout of encoded property blocks, counter data and text data field by field. Each
 * test fills a spec, encodes it, and reads numbers back at fixed byte offsets through Word and
 * Half. Where a field holds an offset, the test follows it to the record it points at, having
 * first checked that it lies in a sensible place. Transition records also go through the runtime's
 * own fit check, which ties the encoder to its reader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "appdata/definition_chunks.h"
#include "runner/frames/transition_records.h"

namespace qvx::tools {
namespace {

// Copies the bytes because fields need not be aligned: 54, for one, is not a multiple of 4. The
// offset is not checked, so the caller must know that four bytes are there.
std::uint32_t Word(const std::vector<std::uint8_t>& block, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, block.data() + at, sizeof value);
  return value;
}

// Each of these fields holds a four-byte offset from the start of the block. The second ends at 58
// + 4 = 62, the bound the tests use for the end of the fixed fields.
constexpr std::size_t kFadeInField = 54;
constexpr std::size_t kFadeOutField = 58;

TEST(PropertyBlocks, TransitionsArePlacedBehindTheFixedFieldsWhereTheRuntimeReadsThem) {
  for (const StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    SCOPED_TRACE(width == StringWidth::Wide ? "wide" : "narrow");
    PropertyBlockSpec spec;
    spec.kindData = {1, 2, 3};  // leaves the block at an odd length
    spec.appear = TransitionSpec{7, 250, RGB(1, 2, 3), L"qvxfade_log", {9, 8}};
    // A transition with default values still gets a record of its own, unlike one that is not set
    // at all.
    spec.disappear = TransitionSpec{};
    spec.transitionNames = width;
    const std::vector<std::uint8_t> block = EncodePropertyBlock(spec);
    // The first word of the block is its own total size.
    ASSERT_EQ(Word(block, 0), block.size());
    for (const std::size_t field : {kFadeInField, kFadeOutField}) {
      const std::uint32_t at = Word(block, field);
      ASSERT_GT(at, 62u) << "behind the fixed fields";
      // Must hold although three bytes of kind data would leave the next record misaligned without
      // padding.
      EXPECT_EQ(at % 4, 0u);
      // Keeps the remaining length below from wrapping round to a huge number, which would make
      // the fit check meaningless.
      ASSERT_LT(at, block.size());
      EXPECT_TRUE(player::TransitionRecordFits(block.data() + at, block.size() - at, width == StringWidth::Wide));
    }
    const std::uint32_t appear = Word(block, kFadeInField);
    EXPECT_EQ(Word(block, appear + 4), 7u);       // identifier
    EXPECT_EQ(Word(block, appear + 8), 250u);     // duration
    EXPECT_EQ(Word(block, appear + 12), 1u);      // with a colour
    EXPECT_EQ(Word(block, appear + 16), RGB(1, 2, 3));
    // Counted from the start of the record, not of the block: the last field checked lies at 28
    // and takes 4 bytes, so 32 is the first byte after it.
    EXPECT_EQ(Word(block, appear + 20), 32u);     // the name right after the record
    // Holds in both widths, since a wide 'q' also has its low byte first.
    EXPECT_EQ(block[appear + 32], 'q');
    EXPECT_EQ(Word(block, appear + 28), 2u);      // parameter bytes
    EXPECT_NE(Word(block, kFadeOutField), appear);
  }
}

TEST(PropertyBlocks, WithoutATransitionTheRawOffsetStands) {
  PropertyBlockSpec spec;
  // Far beyond the end of the block, yet written unchanged: the encoder does not check a raw
  // offset, so a test can place a bad one.
  spec.fadeIn = 0x7FFFFFF0;
  const std::vector<std::uint8_t> block = EncodePropertyBlock(spec);
  EXPECT_EQ(Word(block, kFadeInField), 0x7FFFFFF0u);
  EXPECT_EQ(Word(block, kFadeOutField), 0u);
}

std::uint16_t Half(const std::vector<std::uint8_t>& block, std::size_t at) {
  std::uint16_t value = 0;
  std::memcpy(&value, block.data() + at, sizeof value);
  return value;
}

TEST(CounterKindData, EveryFieldLiesAtItsOffset) {
  CounterKindSpec bar;
  bar.width = 120;
  bar.height = 9;
  bar.player = 2;
  bar.displayType = 3;
  bar.flags = 0x103;
  bar.font = 4;
  ::ShapeRecord shape{};
  shape.borderSize = 1;
  shape.shape = 2;
  shape.fillType = 2;
  // The shape's own colours stay zero here; the encoder fills them from the two colours set next.
  bar.shape = shape;
  bar.colour1 = 0x112233;
  bar.colour2 = 0x445566;
  const std::vector<std::uint8_t> block = EncodeCounterKindData(bar);
  // The shape record takes 22 bytes from 0x14, so its colours at 0x1E and 0x22 lie 10 and 14 bytes
  // into it.
  ASSERT_GE(block.size(), 0x14u + 22);
  EXPECT_EQ(Word(block, 0x04), 120u);
  EXPECT_EQ(Word(block, 0x08), 9u);
  EXPECT_EQ(Half(block, 0x0C), 2);
  EXPECT_EQ(Half(block, 0x0E), 3);
  EXPECT_EQ(Half(block, 0x10), 0x103);
  EXPECT_EQ(Half(block, 0x12), 4);
  EXPECT_EQ(Half(block, 0x14), 1) << "the shape's border size";
  EXPECT_EQ(Half(block, 0x1C), 2) << "its fill type";
  EXPECT_EQ(Word(block, 0x1E), 0x112233u) << "colour 1, the shape's first colour";
  EXPECT_EQ(Word(block, 0x22), 0x445566u) << "colour 2, its second";

  // Digits: the count, then the images for 0 to 9, - + . e; no colours
  // over them.
  CounterKindSpec digits;
  digits.displayType = 1;
  // Set to prove that it is ignored for images. Written at 0x1E as for a bar, it would overwrite
  // images 4 and 5, since 0x16 + 2 * 4 = 0x1E.
  digits.colour1 = 0xFFFFFF;
  for (std::uint16_t i = 0; i < 14; ++i) digits.images.push_back(static_cast<std::uint16_t>(100 + i));
  const std::vector<std::uint8_t> list = EncodeCounterKindData(digits);
  EXPECT_EQ(Half(list, 0x14), 14);
  for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(Half(list, 0x16 + 2 * i), 100 + i) << i;
}

TEST(CounterKindData, TheCounterBlockHasItsOffsetAtStored14) {
  PropertyBlockSpec spec;
  spec.kindData = {1, 2, 3};
  spec.counter = CounterBlockSpec{-7, -100, 250};
  const std::vector<std::uint8_t> block = EncodePropertyBlock(spec);
  // This offset is a 16-bit field, unlike the transitions' 32-bit ones.
  const std::uint16_t at = Half(block, 14);
  ASSERT_GT(at, 62u);
  // The block is two bytes and then three 32-bit values, 2 + 3 * 4 = 14 bytes, all of which must
  // lie inside.
  ASSERT_LE(at + 14u, block.size());
  EXPECT_EQ(static_cast<std::int32_t>(Word(block, at + 2)), -7);
  EXPECT_EQ(static_cast<std::int32_t>(Word(block, at + 6)), -100);
  EXPECT_EQ(static_cast<std::int32_t>(Word(block, at + 10)), 250);
}

TEST(TextKindData, TheDisplaySizeComesBeforeTheParagraphs) {
  const std::vector<std::uint8_t> block =
      EncodeTextKindData(StringWidth::Wide, {{3, 0x21, 0x123456, L"Hi"}}, 84, 22);
  EXPECT_EQ(Word(block, 0x04), 84u);
  EXPECT_EQ(Word(block, 0x08), 22u);
  EXPECT_EQ(Word(block, 0x0C), 1u);
  // An offset from the start of the block. The paragraph has two 16-bit fields and a 32-bit
  // colour, so its text starts at 2 + 2 + 4 = 8.
  const std::uint32_t paragraph = Word(block, 0x10);
  EXPECT_EQ(Half(block, paragraph), 3);
  EXPECT_EQ(Half(block, paragraph + 2), 0x21);
  EXPECT_EQ(Word(block, paragraph + 4), 0x123456u);
  EXPECT_EQ(Half(block, paragraph + 8), L'H');
}

}  // namespace
}  // namespace qvx::tools
