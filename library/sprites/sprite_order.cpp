// The order of the display list: layers, moves inside a layer key, swaps,
// comparisons and walks.
#include <utility>

#include "sprites/sprite_changes.h"
#include "sprites/sprite_list.h"

namespace lib = qvx::lib;

namespace {

// The pool of a sprite in use: its first block (the one with no block
// before it) follows the pool's head.
SpritePool* PoolOfSprite(Sprite* s) {
  // previousBlockSize counts bytes, so the walk steps over a byte pointer until a block gives 0.
  auto* block = reinterpret_cast<std::uint8_t*>(s);
  while (const std::uint32_t before = reinterpret_cast<Sprite*>(block)->previousBlockSize) block -= before;
  return reinterpret_cast<SpritePool*>(block) - 1;
}

bool IsBackground(const Sprite* s) { return s->flags & qvx::kSpriteBackground; }

// Exchanges list places and z-orders.
void SwapWithZOrders(SpritePool* pool, Sprite* a, Sprite* b) {
  // The z-orders stay with the places while the sprites move, so a key remains sorted: A with 1
  // and B with 2 become B with 1 and A with 2.
  lib::ExchangeListPlaces(pool, a, b);
  std::swap(a->zOrder, b->zOrder);
}

void NoteReorder(Sprite* s) {
  if (s->flags & qvx::kSpriteInactive) return;
  s->flags |= qvx::kSpriteChanged;
  lib::MarkFromChanged(s, lib::Marking::kUnlessInactive);
}

}  // namespace

std::int32_t GetSpriteLayer(PlayWindow*, Sprite* s) { return s ? s->layerKey >> 1 : 0; }

void SetSpriteLayer(PlayWindow* pw, Sprite* s, std::int32_t layer) {
  if (!s) return;
  // Layer 3 gives key 6 for a background sprite and 7 for another, so backgrounds sort first
  // within their layer.
  const std::uint16_t key = lib::LayerKeyOf(layer, IsBackground(s));
  if (key == s->layerKey) return;
  // Without a window the sprite still moves to its place: the list stays
  // sorted, which the walks and searches rely on.
  SpritePool* pool = pw ? lib::SpritePoolOf(pw) : PoolOfSprite(s);
  if (!pool) return;
  // Both directions end behind the last sprite of the new key: going up passes equal keys, going
  // down stops at them. The sprites passed keep their z-orders, as only places are exchanged.
  if (key > s->layerKey) {
    while (s->next && s->next->layerKey <= key) lib::ExchangeListPlaces(pool, s, s->next);
  } else {
    while (s->previous && s->previous->layerKey > key) lib::ExchangeListPlaces(pool, s, s->previous);
  }
  s->layerKey = key;
  // One above the last sprite already in the key, so 6 after a 5, or 1 when the key was empty. The
  // sprite must already stand in its new place for this.
  s->zOrder = s->previous && s->previous->layerKey == key ? s->previous->zOrder + 1 : 1;
  if (pw) NoteReorder(s);
}

namespace {

// Toward the back along Sprite::previous, toward the front along
// Sprite::next.
template <Sprite* Sprite::*kStep>
void MoveToEndOfKey(PlayWindow* pw, Sprite* s) {
  // Swaps step by step rather than jumping, so the others keep their relative order: A, B, C with
  // z-orders 1, 2, 3 become B, C, A with 1, 2, 3 when A goes to the front.
  SpritePool* pool = lib::SpritePoolOf(pw);
  if (!pool || !s) return;
  while (s->*kStep && (s->*kStep)->layerKey == s->layerKey) SwapWithZOrders(pool, s, s->*kStep);
  NoteReorder(s);
}

// Past `other`, which must lie that way in the same key.
template <Sprite* Sprite::*kStep>
void MovePast(PlayWindow* pw, Sprite* s, Sprite* other) {
  SpritePool* pool = lib::SpritePoolOf(pw);
  if (!pool || !s || !other || s == other || s->layerKey != other->layerKey) return;
  // Looks for the other sprite before anything moves, so a call whose target lies the other way
  // changes nothing.
  const Sprite* at = s->*kStep;
  while (at && at != other) at = at->*kStep;
  if (!at) return;
  Sprite* passed = nullptr;
  while (passed != other) {
    // Read before the swap, which changes the sprite's own links. With A, B, C, D, moving A in
    // front of C swaps it with B, then C, and stops at B, C, A, D.
    passed = s->*kStep;
    SwapWithZOrders(pool, s, passed);
  }
  NoteReorder(s);
}

}  // namespace

void MoveSpriteToBack(PlayWindow* pw, Sprite* s) { MoveToEndOfKey<&Sprite::previous>(pw, s); }
void MoveSpriteToFront(PlayWindow* pw, Sprite* s) { MoveToEndOfKey<&Sprite::next>(pw, s); }
void MoveSpriteBehind(PlayWindow* pw, Sprite* s, Sprite* other) { MovePast<&Sprite::previous>(pw, s, other); }
void MoveSpriteInFront(PlayWindow* pw, Sprite* s, Sprite* other) { MovePast<&Sprite::next>(pw, s, other); }

void SwapSprites(PlayWindow* pw, Sprite* a, Sprite* b) {
  SpritePool* pool = lib::SpritePoolOf(pw);
  if (!pool || !a || !b || a == b) return;
  SwapWithZOrders(pool, a, b);
}

// Two sprites with the same key and z-order are neither behind nor in front of each other, and a
// null sprite gives false.
qvx::Bool32 IsSpriteBehind(PlayWindow*, Sprite* a, Sprite* b) { return a && b && lib::SortsBefore(a, b); }
qvx::Bool32 IsSpriteInFront(PlayWindow*, Sprite* a, Sprite* b) { return a && b && lib::SortsBefore(b, a); }

Sprite* GetFirstSprite(PlayWindow* pw, std::int32_t layer, qvx::Bool32 background) {
  SpritePool* pool = lib::SpritePoolOf(pw);
  if (!pool) return nullptr;
  // Layer -1 stands for the whole list, whatever `background` says.
  if (layer == -1) return pool->firstSprite;
  const std::uint16_t key = lib::LayerKeyOf(layer, background);
  // The list is sorted by key, so the search ends at the first greater key: for key 5, a 6 proves
  // that there is none.
  for (Sprite* s = pool->firstSprite; s && s->layerKey <= key; s = s->next) {
    if (s->layerKey == key) return s;
  }
  return nullptr;
}

Sprite* GetLastSprite(PlayWindow* pw, std::int32_t layer, qvx::Bool32 background) {
  SpritePool* pool = lib::SpritePoolOf(pw);
  if (!pool) return nullptr;
  if (layer == -1) return pool->lastSprite;
  const std::uint16_t key = lib::LayerKeyOf(layer, background);
  // The same search from the end, stopping at the first smaller key.
  for (Sprite* s = pool->lastSprite; s && s->layerKey >= key; s = s->previous) {
    if (s->layerKey == key) return s;
  }
  return nullptr;
}

namespace {

template <Sprite* Sprite::*kStep>
Sprite* Walk(const Sprite* s, std::uint32_t options) {
  if (!s) return nullptr;
  // The kind wanted comes from the options, not from the sprite the walk starts at.
  const bool background = options & qvx::kWalkBackground;
  Sprite* q = s->*kStep;
  // Looks at the adjacent sprite alone and gives null if it is of the other kind or key. Without
  // this option the walk skips sprites of the other kind and may cross into other layers.
  if (options & qvx::kWalkNeighbourOnly) {
    return q && IsBackground(q) == background && q->layerKey == s->layerKey ? q : nullptr;
  }
  while (q && IsBackground(q) != background) q = q->*kStep;
  return q;
}

}  // namespace

Sprite* GetNextSprite(PlayWindow*, Sprite* s, std::uint32_t options) { return Walk<&Sprite::next>(s, options); }
Sprite* GetPreviousSprite(PlayWindow*, Sprite* s, std::uint32_t options) {
  return Walk<&Sprite::previous>(s, options);
}
