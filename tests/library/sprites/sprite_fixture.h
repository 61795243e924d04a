// A play window record with a sprite pool of a chosen size and an update
// list, without a system window: what the sprite operations need.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qvx/sprites.h"
#include "sprites/sprite_pool.h"
#include "support/media_app_holder.h"
#include "windows/play_window.h"

namespace qvx::test {

class SpriteTest : public ::testing::Test {
 protected:
  explicit SpriteTest(std::int32_t capacity = 64);
  ~SpriteTest() override;

  // A retained 10 x 10 owner-drawn area at (x, y) in layer 1 (no image bank
  // needed), or with the given flags.
  Sprite* AddBox(std::int32_t x, std::int32_t y, std::uint32_t flags = kSpriteRetained, std::int32_t layer = 1,
                 std::int32_t zOrder = 0);
  // The display list from first to last.
  std::vector<Sprite*> List() const;
  // Every sprite at rest again, as after a draw pass.
  void Settle();

  MediaAppHolder app;
  PlayWindow* pw = nullptr;
};

// Whether the pool's blocks, boundary tags, free list and display list are
// consistent; the failure says what is not.
::testing::AssertionResult PoolIsConsistent(const SpritePool* pool, std::uint32_t capacityBytes);
// Whether the overlap lists are symmetric, free of duplicates and rebuild
// marks, and list every two sprites whose current or pending rectangles
// meet (a list may keep a sprite that no longer meets it until either
// changes).
::testing::AssertionResult OverlapsAreSound(const SpritePool* pool);

}  // namespace qvx::test
