// The overlap lists: each sprite keeps the sprites whose areas meet its
// own, symmetrically (A is in B's list exactly when B is in A's), so that
// a change redraws only the retained sprites it touches. Sprites with
// kSpriteUntracked have none.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/sprites.h"
#include "sprites/sprite_pool.h"

namespace qvx::lib {

// Right and bottom exclusive; empty rectangles meet nothing.
inline bool StrictlyOverlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
RECT UnionOf(const RECT& a, const RECT& b);

// Brings the sprite's list up to date with the union of its current and
// pending rectangles: sprites that meet it now join (both ways), those
// that no longer do leave (both ways).
void UpdateSpriteOverlaps(SpritePool* pool, Sprite* sprite);
// After its rectangles changed: UpdateSpriteOverlaps, or for an untracked
// sprite only its filing in the pool's index (whose searches must still
// see it).
void PlaceSprite(SpritePool* pool, Sprite* sprite);
// Marks (kSpriteMarked) every retained sprite at rest reachable from the
// sprite through chains of overlaps.
void MarkOverlappingSprites(Sprite* sprite);
// Marks the retained sprites at rest whose current or pending rectangle
// meets the rectangle (normalised first), and the chains from them.
void MarkSpritesInRect(SpritePool* pool, const RECT& rect);
// Marks the retained sprites at rest inside a surface of that size which
// meet a sprite that is redrawn every pass, and the chains from them.
void MarkSpritesNearVolatile(SpritePool* pool, std::int32_t width, std::int32_t height);
// Takes the sprite out of the lists of the sprites in its own list, and
// frees its list.
void RemoveFromOverlapLists(Sprite* sprite);

}  // namespace qvx::lib
