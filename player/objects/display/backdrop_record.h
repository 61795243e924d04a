// Backdrops: what the frame's items and the backdrops added at run time
// share: how they collide (the obstacle type), the library flag words of
// their sprites, and the record a layer keeps of each run-time backdrop.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/effect.h"
#include "qvx/sprites.h"

// One backdrop added to a layer at run time (only inside the program).
struct BackdropRecord {
  std::int32_t reserved;
  std::int32_t x;  // frame position of the top-left corner
  std::int32_t y;
  std::uint16_t image;
  std::uint16_t maskCollision;  // 0: collides by its rectangle
  std::uint16_t layer;
  std::uint16_t obstacleType;
  // At its place, one frame width on, one frame height on, and both
  // (wrapping layers only).
  Sprite* sprites[4];
  std::uint32_t inkEffect;  // bit 28 transparent, bit 29 smoothing, low 12 bits the effect
  // Ink effect 13: the record's own CEffectEx; other inks: their parameter.
  qvx::Word effect;
  std::int32_t physicsBody;  // 0 none
};
QVX_ASSERT_SIZE_I686(BackdropRecord, 48);
QVX_ASSERT_OFFSET_I686(BackdropRecord, image, 12);
QVX_ASSERT_OFFSET_I686(BackdropRecord, obstacleType, 18);
QVX_ASSERT_OFFSET_I686(BackdropRecord, sprites, 20);
QVX_ASSERT_OFFSET_I686(BackdropRecord, inkEffect, 36);
QVX_ASSERT_OFFSET_I686(BackdropRecord, physicsBody, 44);

namespace qvx::player {

// How a backdrop collides.
inline constexpr std::uint16_t kObstacleNone = 0;      // clears the planes where they hold something
inline constexpr std::uint16_t kObstacle = 1;          // both planes
inline constexpr std::uint16_t kObstaclePlatform = 2;  // its top rows in the platform plane
inline constexpr std::uint16_t kObstacleZone = 3;      // a zone of its layer
inline constexpr std::uint16_t kObstacleIgnored = 4;   // the planes are left alone
inline bool Collides(std::uint16_t obstacleType) {
  return obstacleType == kObstacle || obstacleType == kObstaclePlatform;
}

// The library flags of backdrop sprites: background sprites placed by
// their top-left corner, collidable as obstacles or platforms.
inline constexpr std::uint32_t kBackdropSprite = kSpriteRetained | kSpriteBackground | kSpriteNoImageHotSpot;
inline constexpr std::uint32_t kSpriteObstacle = 0x10000;
inline constexpr std::uint32_t kObstacleSprite = kBackdropSprite | kSpriteCollidable | kSpriteObstacle;
inline constexpr std::uint32_t kPlatformSprite = kBackdropSprite | kSpriteCollidable | kSpritePlatform;
static_assert(kBackdropSprite == 0x480008 && kObstacleSprite == 0x490009 && kPlatformSprite == 0x4A0009);
inline std::uint32_t BackdropSpriteFlags(std::uint16_t obstacleType) {
  return obstacleType == kObstacle ? kObstacleSprite : obstacleType == kObstaclePlatform ? kPlatformSprite
                                                                                        : kBackdropSprite;
}

// Z-order of a backdrop's sprite in its layer: its copy's slot and its
// place among the layer's items; run-time backdrops above them all.
inline constexpr std::int32_t kRunTimeBackdropZOrder = 0x10000000;
inline std::int32_t BackdropZOrder(std::int32_t slot, std::int32_t index) { return slot + 4 * index; }

// Ink words of backdrops.
inline constexpr std::uint32_t kBackdropInkEffect = 0xFFF;
inline bool IsEffectObjectInk(std::uint32_t ink) { return (ink & kBackdropInkEffect) == 13; }
inline CEffectEx* EffectOf(const BackdropRecord& record) {
  return IsEffectObjectInk(record.inkEffect) ? reinterpret_cast<CEffectEx*>(record.effect) : nullptr;
}

}  // namespace qvx::player
