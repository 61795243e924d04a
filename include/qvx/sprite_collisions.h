// Which sprites of a play window lie under a point, inside a rectangle, or
// would be touched by a sprite shown with a given image, position, angle
// and scales. The searches follow the display list, one layer key at a
// time, and compare shapes by the sprites' collision masks where the window
// asks for fine collisions, by rectangles (turned where need be) otherwise.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct PlayWindow;
struct Sprite;

namespace qvx {

// Search flags, the last argument of every search.
// With kSearchBackground: skip platform sprites instead of testing their
// platform masks.
inline constexpr std::uint32_t kSearchSkipPlatforms = 0x01;
// Point and rectangle searches: sprites without kSpriteCollidable too.
inline constexpr std::uint32_t kSearchAnySprite = 0x04;
// The background half of the layer; platform sprites by their platform masks.
inline constexpr std::uint32_t kSearchBackground = 0x08;
// CollectSpriteCollisions: only the moving sprite's bottom 6 rows touch.
inline constexpr std::uint32_t kSearchBottomRows = 0x10;
// CollectSpriteCollisions: only the sprites already in the result array,
// which is rewritten with those that still collide.
inline constexpr std::uint32_t kSearchRefine = 0x20;

}  // namespace qvx

// One entry of CollectSpriteCollisions' result; a null sprite ends the list
// (its user data is not written).
struct SpriteHit {
  Sprite* sprite;
  qvx::Word userData;
};
QVX_ASSERT_SIZE_I686(SpriteHit, 8);

// The first sprite after `after` (null: from the first) whose current
// rectangle, and mask when the window tests finely, holds (x, y); layer -1
// searches every layer. Null when none.
QVXS2_API Sprite* FindSpriteAtPoint(PlayWindow* window, Sprite* after, std::int32_t layer, std::int32_t x,
                                    std::int32_t y, std::uint32_t flags);
// The first sprite after `after` that meets the rectangle; its own right and
// bottom edges count as inside.
QVXS2_API Sprite* FindSpriteInRect(PlayWindow* window, Sprite* after, std::int32_t layer, std::int32_t x,
                                   std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t flags);
// The first other sprite of the moving sprite's layer key that it would
// touch shown with `image` at (x, y), turned by `angle` degrees and scaled;
// bottomRows > 0: only its lowest rows count. Null when none.
QVXS2_API Sprite* FindSpriteCollision(PlayWindow* window, Sprite* sprite, std::int32_t image, std::int32_t x,
                                      std::int32_t y, float angle, float scaleX, float scaleY,
                                      std::int32_t bottomRows, std::uint32_t flags);
// Every such sprite, written to `hits` (room for all of them and the end
// entry; null: only counted). The number found.
QVXS2_API std::int32_t CollectSpriteCollisions(PlayWindow* window, Sprite* sprite, SpriteHit* hits,
                                               std::int32_t image, std::int32_t x, std::int32_t y, float angle,
                                               float scaleX, float scaleY, std::uint32_t flags);
