/*
 * Builds a play window with its own sprite pool for the sprite tests, and checks the pool's inner
 * structure after they have worked on it. The fixture makes window and pool together and offers
 * short cuts to add boxes, read the display list and bring sprites to rest without drawing. Two
 * free functions walk the pool's memory and lists and return an assertion result that names the
 * first broken rule. They only read, so a test can call them between any two steps.
 */
#include "library/sprites/sprite_fixture.h"

#include <algorithm>
#include <set>

#include "qvx/memory.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"

namespace qvx::test {

// On a failed record pw stays null and the rest is skipped. The destructor allows for that, but
// List, Settle and AddBox do not.
SpriteTest::SpriteTest(std::int32_t capacity) : pw(lib::NewPlayWindowRecord(app)) {
  if (!pw) return;
  AllocateBlock(1, pw->updateList);
  pw->spritePool = lib::NewSpritePool(capacity);
}

SpriteTest::~SpriteTest() {
  if (pw) lib::FreePlayWindowRecord(pw);
}

Sprite* SpriteTest::AddBox(std::int32_t x, std::int32_t y, std::uint32_t flags, std::int32_t layer,
                           std::int32_t zOrder) {
  // Right and bottom are edges, so each box is 10 x 10. With a null callback and no image it
  // serves for tests of place and order.
  return AddOwnerDrawSprite(pw, x, y, x + 10, y + 10, layer, zOrder, 0, flags, 0, nullptr);
}

std::vector<Sprite*> SpriteTest::List() const {
  std::vector<Sprite*> list;
  for (Sprite* s = pw->spritePool->firstSprite; s; s = s->next) list.push_back(s);
  return list;
}

void SpriteTest::Settle() {
  for (Sprite* s = pw->spritePool->firstSprite; s; s = s->next) {
    // Does what a frame would leave behind: the pending state becomes current and the two flags
    // that call for work are cleared. Other flags stay.
    s->current = s->pending;
    s->flags &= ~(kSpriteChanged | kSpriteMarked);
  }
}

::testing::AssertionResult PoolIsConsistent(const SpritePool* pool, std::uint32_t capacityBytes) {
  // The blocks lie directly behind the pool header, one after another.
  const auto* first = reinterpret_cast<const std::uint8_t*>(pool + 1);
  std::set<const Sprite*> freeBlocks, usedBlocks;
  std::uint32_t previousSize = 0;
  std::uint32_t total = 0;
  bool previousFree = false;
  for (const auto* at = first;; ) {
    const auto* block = reinterpret_cast<const Sprite*>(at);
    // Checked before the end test, so the closing block of size 0 must also hold the size of the
    // block before it.
    if (block->previousBlockSize != previousSize) {
      return ::testing::AssertionFailure() << "boundary tag at offset " << (at - first);
    }
    if (block->blockSize == 0) break;
    const bool isFree = block->blockState == lib::kSpriteBlockFree;
    // Neighbouring free blocks have to be merged when a block is freed.
    if (isFree && previousFree) return ::testing::AssertionFailure() << "two free blocks side by side";
    (isFree ? freeBlocks : usedBlocks).insert(block);
    previousFree = isFree;
    previousSize = block->blockSize;
    total += block->blockSize;
    at += block->blockSize;
  }
  if (total != capacityBytes) return ::testing::AssertionFailure() << "blocks hold " << total;
  std::set<const Sprite*> listed;
  const Sprite* last = nullptr;
  for (const Sprite* s = pool->firstFree; s; last = s, s = s->next) {
    if (s->previous != last) return ::testing::AssertionFailure() << "free list back link";
    // Addresses must strictly rise, which also stops the walk if the list runs in a circle.
    if (last && last >= s) return ::testing::AssertionFailure() << "free list out of address order";
    listed.insert(s);
  }
  // Comparing the sets catches both a free block missing from the list and a listed block that is
  // not free.
  if (last != pool->lastFree || listed != freeBlocks) return ::testing::AssertionFailure() << "free list";
  listed.clear();
  last = nullptr;
  for (const Sprite* s = pool->firstSprite; s; last = s, s = s->next) {
    if (s->previous != last) return ::testing::AssertionFailure() << "display list back link";
    // Asks only that no sprite sorts before its predecessor, so equal ones may stand in either
    // order.
    if (last && lib::SortsBefore(s, last)) return ::testing::AssertionFailure() << "display list out of order";
    listed.insert(s);
  }
  if (last != pool->lastSprite || listed != usedBlocks) return ::testing::AssertionFailure() << "display list";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OverlapsAreSound(const SpritePool* pool) {
  // Tries all four pairs of current and pending rects, since a sprite touches its old place when
  // erased and its new one when drawn.
  const auto meet = [](const Sprite* a, const Sprite* b) {
    for (const RECT& x : {a->current.rect, a->pending.rect}) {
      for (const RECT& y : {b->current.rect, b->pending.rect}) {
        if (lib::StrictlyOverlap(x, y)) return true;
      }
    }
    return false;
  };
  for (const Sprite* s = pool->firstSprite; s; s = s->next) {
    std::set<const Sprite*> listed;
    for (std::int32_t i = 0; i < s->overlaps.count; ++i) {
      const auto* q = reinterpret_cast<const Sprite*>(s->overlaps.items[i]);
      if (!listed.insert(q).second) return ::testing::AssertionFailure() << "a sprite listed twice";
      if (q == s) return ::testing::AssertionFailure() << "a sprite in its own list";
      if (PointerArray_IndexOf(&q->overlaps, reinterpret_cast<Word>(s)) < 0) {
        return ::testing::AssertionFailure() << "overlap lists not symmetric";
      }
    }
    if (s->flags & kSpriteOverlapMark) return ::testing::AssertionFailure() << "a rebuild mark left behind";
    for (const Sprite* q = pool->firstSprite; q; q = q->next) {
      // Works one way only: sprites that meet must be listed, but a listed pair that no longer
      // meets is accepted.
      if (q != s && meet(s, q) && !listed.count(q)) {
        return ::testing::AssertionFailure() << "two sprites that meet are not listed";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qvx::test
