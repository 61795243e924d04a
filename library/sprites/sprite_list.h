// The display list of a window's sprites: every sprite in drawing order,
// sorted by layer key and, within a key, by z-order; among equal keys and
// z-orders the one inserted later comes later. Walk it from
// SpritePool::firstSprite along Sprite::next (or back from lastSprite along
// Sprite::previous).
#pragma once

#include <cstdint>

#include "qvx/sprites.h"
#include "sprites/sprite_pool.h"
#include "windows/play_window.h"

namespace qvx::lib {

// The window's pool, null without a window.
inline SpritePool* SpritePoolOf(const PlayWindow* window) { return window ? window->spritePool : nullptr; }

// The layer key of a layer for a sprite with or without kSpriteBackground.
constexpr std::uint16_t LayerKeyOf(std::int32_t layer, bool background) {
  return static_cast<std::uint16_t>(layer * 2 + (background ? 0 : 1));
}

// (layer key, z-order) of a sorts strictly before that of b.
inline bool SortsBefore(const Sprite* a, const Sprite* b) {
  return a->layerKey < b->layerKey || (a->layerKey == b->layerKey && a->zOrder < b->zOrder);
}

void AppendSprite(SpritePool* pool, Sprite* sprite);
void UnlinkSprite(SpritePool* pool, Sprite* sprite);
// Exchanges the list places of two sprites (adjacent or not); z-orders stay.
void ExchangeListPlaces(SpritePool* pool, Sprite* a, Sprite* b);
// Moves the sprite, the last of the list, back to its sorted place.
void InsertSpriteInOrder(SpritePool* pool, Sprite* sprite);

}  // namespace qvx::lib
