/*
 * Keeps each tracked sprite's list of the sprites its area meets, and walks those lists to mark
 * retained sprites. An update files the sprite in the pool's index under the union of its current
 * and pending rectangles, lets the index propose neighbours, and edits the lists of both sides
 * together. The marking functions only read the lists, so placement must have run after the last
 * change of a rectangle. kSpriteOverlapMark is scratch state within one update, while
 * kSpriteMarked stays set on return.
 */
#include "sprites/sprite_overlaps.h"

#include "sprites/sprite_index.h"

#include <algorithm>
#include <vector>

namespace qvx::lib {

namespace {

// Retained, and neither inactive, changed, excluded nor already marked.
constexpr std::uint32_t kAtRestMask = kSpriteRetained | kSpriteInactive | kSpriteChanged | kSpriteExcluded | kSpriteMarked;
bool RetainedAtRest(const Sprite* s) { return (s->flags & kAtRestMask) == kSpriteRetained; }

Sprite* ItemOf(const PointerArray& list, std::int32_t index) { return reinterpret_cast<Sprite*>(list.items[index]); }

// The last entry moves into the freed slot.
void RemoveAt(PointerArray& list, std::int32_t index) {
  // Removing index 0 from [A, B, C] leaves [C, B]: nothing is shifted, but the order of a list
  // means nothing.
  list.items[index] = list.items[list.count - 1];
  list.items[list.count - 1] = 0;
  --list.count;
}

void RemoveItem(PointerArray& list, const Sprite* item) {
  for (std::int32_t i = 0; i < list.count; ++i) {
    if (ItemOf(list, i) == item) {
      RemoveAt(list, i);
      return;
    }
  }
}

// Both lists gain the other sprite, or neither does.
void Link(Sprite* a, Sprite* b) {
  if (PointerArray_Append(&a->overlaps, reinterpret_cast<Word>(b)) < 0) return;
  // The entry just added to a's list is its last, so lowering the count takes it back.
  if (PointerArray_Append(&b->overlaps, reinterpret_cast<Word>(a)) < 0) --a->overlaps.count;
}

// The two rectangles are tested apart, not as a union: a sprite going from 0..10 to 100..110 does
// not meet a box at 50..60.
bool MeetsEither(const Sprite* s, const RECT& box) {
  return StrictlyOverlap(s->current.rect, box) || StrictlyOverlap(s->pending.rect, box);
}

}  // namespace

RECT UnionOf(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

void UpdateSpriteOverlaps(SpritePool* pool, Sprite* s) {
  const RECT box = UnionOf(s->current.rect, s->pending.rect);
  PointerArray& list = s->overlaps;
  // Old neighbours are marked first and the search clears those still met, so the ones left marked
  // must leave.
  for (std::int32_t i = 0; i < list.count; ++i) ItemOf(list, i)->flags |= kSpriteOverlapMark;
  FileSprite(pool, s, box);
  struct Search {
    Sprite* s;
    RECT box;
  } search{s, box};
  ForEachNearbySprite(pool, s, box, [](Sprite* q, void* context) {
    const Search& search = *static_cast<const Search*>(context);
    if (!MeetsEither(q, search.box)) return;
    if (q->flags & kSpriteOverlapMark) {
      q->flags &= ~kSpriteOverlapMark;  // still meets it
    } else {
      // Relies on the search naming a sprite once, since a second call would find no mark and link
      // it again.
      Link(search.s, q);
    }
  }, &search);
  // The index advances only past kept entries, because a removal puts an unchecked one into slot
  // i.
  for (std::int32_t i = 0; i < list.count;) {
    Sprite* q = ItemOf(list, i);
    if (q->flags & kSpriteOverlapMark) {
      q->flags &= ~kSpriteOverlapMark;
      RemoveAt(list, i);
      RemoveItem(q->overlaps, s);
    } else {
      ++i;
    }
  }
}

void PlaceSprite(SpritePool* pool, Sprite* s) {
  if (s->flags & kSpriteUntracked) {
    FileSprite(pool, s, UnionOf(s->current.rect, s->pending.rect));
  } else {
    UpdateSpriteOverlaps(pool, s);
  }
}

void MarkOverlappingSprites(Sprite* s) {
  // A work list rather than recursion: chains of overlapping sprites can be
  // as long as the pool. Every sprite enters it at most once (it is marked
  // as it enters), so the chains of a pool's worth of sprites fit.
  constexpr std::size_t kInPlace = 256;
  Sprite* inPlace[kInPlace];
  std::vector<Sprite*> spill;
  std::size_t size = 0;
  auto push = [&](Sprite* q) {
    if (size < kInPlace) {
      inPlace[size++] = q;
    } else {
      spill.push_back(q);
    }
  };
  auto pop = [&]() -> Sprite* {
    // The spill holds entries only while the array is full, so it is emptied first.
    if (!spill.empty()) {
      Sprite* q = spill.back();
      spill.pop_back();
      return q;
    }
    return inPlace[--size];
  };
  // The start is pushed without a test of its flags, so a changed sprite still spreads marks to
  // its neighbours.
  push(s);
  while (size > 0 || !spill.empty()) {
    const Sprite* from = pop();
    for (std::int32_t i = 0; i < from->overlaps.count; ++i) {
      Sprite* q = ItemOf(from->overlaps, i);
      if (!RetainedAtRest(q)) continue;
      // Marking before the push ends the walk: the lists are symmetric, so B leads straight back
      // to A.
      q->flags |= kSpriteMarked;
      push(q);
    }
  }
}

void MarkSpritesInRect(SpritePool* pool, const RECT& rect) {
  const RECT box{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                 std::max(rect.top, rect.bottom)};
  for (Sprite* s = pool->firstSprite; s; s = s->next) {
    if (!RetainedAtRest(s) || !MeetsEither(s, box)) continue;
    s->flags |= kSpriteMarked;
    MarkOverlappingSprites(s);
  }
}

void MarkSpritesNearVolatile(SpritePool* pool, std::int32_t width, std::int32_t height) {
  for (Sprite* s = pool->firstSprite; s; s = s->next) {
    if (!RetainedAtRest(s)) continue;
    const RECT box = UnionOf(s->current.rect, s->pending.rect);
    if (box.right <= 0 || box.bottom <= 0 || box.left >= width || box.top >= height) continue;
    for (std::int32_t i = 0; i < s->overlaps.count; ++i) {
      const Sprite* q = ItemOf(s->overlaps, i);
      // Neither retained nor inactive is what counts as volatile here. One such neighbour is
      // enough, as the chain walk does the rest.
      if ((q->flags & (kSpriteRetained | kSpriteInactive)) == 0 && MeetsEither(q, box)) {
        s->flags |= kSpriteMarked;
        MarkOverlappingSprites(s);
        break;
      }
    }
  }
}

void RemoveFromOverlapLists(Sprite* s) {
  // Needs the sprite's own list intact, so that list is freed last.
  for (std::int32_t i = 0; i < s->overlaps.count; ++i) RemoveItem(ItemOf(s->overlaps, i)->overlaps, s);
  PointerArray_Free(&s->overlaps);
}

}  // namespace qvx::lib
