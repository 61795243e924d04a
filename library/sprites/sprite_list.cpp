/*
 * Links and relinks the doubly linked display list, correcting the pool's firstSprite and
 * lastSprite wherever a neighbour is null. Layer keys and z-orders are only read here, so callers
 * keep them in step with the places.
 */
#include "sprites/sprite_list.h"

#include <utility>

namespace qvx::lib {

void AppendSprite(SpritePool* pool, Sprite* sprite) {
  sprite->previous = pool->lastSprite;
  sprite->next = nullptr;
  (pool->lastSprite ? pool->lastSprite->next : pool->firstSprite) = sprite;
  pool->lastSprite = sprite;
}

void UnlinkSprite(SpritePool* pool, Sprite* sprite) {
  (sprite->previous ? sprite->previous->next : pool->firstSprite) = sprite->next;
  (sprite->next ? sprite->next->previous : pool->lastSprite) = sprite->previous;
  sprite->previous = sprite->next = nullptr;
}

void ExchangeListPlaces(SpritePool* pool, Sprite* a, Sprite* b) {
  if (a == b) return;
  if (b->next == a) std::swap(a, b);
  // Neighbours need their own case: exchanging their links as below would leave each pointing at
  // itself.
  if (a->next == b) {
    // a, b -> b, a
    Sprite* before = a->previous;
    Sprite* after = b->next;
    (before ? before->next : pool->firstSprite) = b;
    (after ? after->previous : pool->lastSprite) = a;
    b->previous = before;
    b->next = a;
    a->previous = b;
    a->next = after;
    return;
  }
  std::swap(a->previous, b->previous);
  std::swap(a->next, b->next);
  for (Sprite* s : {a, b}) {
    (s->previous ? s->previous->next : pool->firstSprite) = s;
    (s->next ? s->next->previous : pool->lastSprite) = s;
  }
}

// Only searches backward. Passing strictly greater sprites alone keeps equals in insertion order:
// a sprite of z-order 2 appended after 1, 2, 2, 5 in its key passes the 5 and lands behind the
// second 2.
void InsertSpriteInOrder(SpritePool* pool, Sprite* sprite) {
  // Find the place first, then relink once.
  Sprite* before = sprite->previous;
  while (before && before->layerKey > sprite->layerKey) before = before->previous;
  while (before && before->layerKey == sprite->layerKey && before->zOrder > sprite->zOrder) before = before->previous;
  if (before == sprite->previous) return;
  UnlinkSprite(pool, sprite);
  Sprite* after = before ? before->next : pool->firstSprite;
  sprite->previous = before;
  sprite->next = after;
  (before ? before->next : pool->firstSprite) = sprite;
  (after ? after->previous : pool->lastSprite) = sprite;
}

}  // namespace qvx::lib
