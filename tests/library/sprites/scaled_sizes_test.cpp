// A size times a scale, truncated, is one number wherever the library takes
// it: the sprite's rectangle, the transformed image info and the columns a
// scaled mask covers all give trunc(size x scale) with the product in double
// precision, over sizes 1 to 64 and scales 0.1 to 4.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "library/collision/mask_reference.h"
#include "library/sprites/sprite_fixture.h"
#include "qvx/collision.h"
#include "qvx/images.h"

namespace qvx::test {
namespace {

std::int32_t Expected(std::int32_t size, float scale) {
  return static_cast<std::int32_t>(static_cast<double>(size) * static_cast<double>(scale));
}

std::vector<float> Scales() {
  std::vector<float> scales;
  for (int tenth = 1; tenth <= 40; ++tenth) scales.push_back(static_cast<float>(tenth) / 10.0f);
  return scales;
}

// The columns a solid mask `size` wide covers scaled by `scale` from 0: the
// first column of a one-pixel mask that no longer meets it.
std::int32_t ScaledMaskColumns(std::int32_t size, float scale) {
  TestMask solid(size, 1);
  solid.Fill(0, 0, size, 1);
  TestMask dot(1, 1);
  dot.Set(0, 0);
  std::int32_t column = 0;
  while (column <= 4 * size && TestMasksOverlapScaled(dot.bits(), solid.bits(), column, 0, 1, 1, 0, 0, size, 1, scale, 1))
    ++column;
  return column;
}

class ScaledSizes : public SpriteTest {};

TEST_F(ScaledSizes, TheSpriteRectangleTheImageInfoAndTheMaskAgree) {
  std::vector<std::int32_t> images;
  for (std::int32_t size = 1; size <= 64; ++size) {
    images.push_back(AddImage(app, size, 1, size / 3, 0, 0, 0, 0, 0, nullptr, nullptr));
    ASSERT_NE(images.back(), 0);
  }
  Sprite* s = AddSprite(pw, 0, 0, images[0], 1, 0, 0, 0, 0);
  ASSERT_NE(s, nullptr);
  int floatDiffers = 0;
  for (std::int32_t size = 1; size <= 64; ++size) {
    const std::int32_t image = images[size - 1];
    for (const float scale : Scales()) {
      SCOPED_TRACE(testing::Message() << "size " << size << " x " << scale);
      const std::int32_t width = Expected(size, scale);
      const std::int32_t hotSpot = Expected(size / 3, scale);
      floatDiffers += static_cast<std::int32_t>(static_cast<float>(size) * scale) != width;

      TransformSprite(pw, s, 100, 50, image, scale, 1, 0, 0, 0);
      EXPECT_EQ(s->pending.rect.right - s->pending.rect.left, width);
      EXPECT_EQ(s->pending.rect.left, 100 - hotSpot);

      ImageInfo info{};
      ASSERT_TRUE(GetTransformedImageInfo(app, image, 0, scale, 1, &info));
      EXPECT_EQ(info.width, width);
      EXPECT_EQ(info.hotSpotX, hotSpot);

      EXPECT_EQ(ScaledMaskColumns(size, scale), width);
    }
  }
  // Pairs where a product in single precision truncates to another size.
  EXPECT_GT(floatDiffers, 0);
}

}  // namespace
}  // namespace qvx::test
