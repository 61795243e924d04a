/*
 * Frees sprites one at a time or a whole pool. What a sprite holds is released first and its block
 * is given back last, because the steps before still read the sprite's fields and place.
 */
#include "sprites/sprite_lifetime.h"

#include "qvx/surface_implementation.h"
#include "sprites/sprite_index.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"

namespace qvx::lib {

void DestroySpriteSurface(cSurfaceImplementation*& surface) {
  if (surface) surface->Release();
  surface = nullptr;
}

OwnerDrawCallback CallbackOf(const Sprite* sprite) {
  if (!(sprite->flags & kSpriteOwnerDrawn)) return nullptr;
  return reinterpret_cast<OwnerDrawCallback>(sprite->image);
}

void FreeSprite(SpritePool* pool, Sprite* sprite) {
  DestroySpriteSurface(sprite->saveSurface);
  if (OwnerDrawCallback callback = CallbackOf(sprite)) {
    // Cleared before the call, so from here on CallbackOf gives null for this sprite, inside the
    // callback too.
    sprite->image = 0;
    callback(sprite, kOwnerDeleted, 0);
  }
  RemoveFromOverlapLists(sprite);
  DestroySpriteSurface(sprite->transformed);
  // The index finds the slot from the sprite's address in the pool, so this precedes freeing the
  // block.
  UnfileSprite(pool, sprite);
  FreeSpriteBlock(pool, sprite);
}

void FreeAllSprites(SpritePool* pool) {
  while (pool->firstSprite) FreeSprite(pool, pool->firstSprite);
}

}  // namespace qvx::lib

namespace lib = qvx::lib;

void DeleteSprite(PlayWindow* pw, Sprite* sprite) {
  if (SpritePool* pool = lib::SpritePoolOf(pw); pool && sprite) lib::FreeSprite(pool, sprite);
}

void DeleteAllSprites(PlayWindow* pw) {
  if (SpritePool* pool = lib::SpritePoolOf(pw)) lib::FreeAllSprites(pool);
}
