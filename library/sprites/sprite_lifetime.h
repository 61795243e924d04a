// Freeing sprites: what a sprite holds goes with it (its save and
// transformed surfaces, its place in the overlap lists, and for an
// owner-drawn sprite what its callback keeps), then its block.
#pragma once

#include "qvx/sprites.h"
#include "sprites/sprite_pool.h"

namespace qvx::lib {

// Releases a surface the sprite holds and clears the field.
void DestroySpriteSurface(cSurfaceImplementation*& surface);
void FreeSprite(SpritePool* pool, Sprite* sprite);
void FreeAllSprites(SpritePool* pool);
// The sprite's callback, for an owner-drawn sprite that still has one.
OwnerDrawCallback CallbackOf(const Sprite* sprite);

}  // namespace qvx::lib
