#include "sprites/sprite_index.h"

#include <algorithm>
#include <bit>

#include "sprites/sprite_pool.h"

namespace qvx::lib {

namespace {

// Cells of 32 x 32: a small sprite's search reads few neighbours that it
// does not meet. A sprite up to 65 pixels across covers three cells a side
// at most, wherever it is.
constexpr std::int32_t kCellShift = 5;
constexpr std::int32_t kCellsPerSprite = 9;
// Searches over more cells than this (256 x 256 pixels) walk the display
// list.
constexpr std::int32_t kMostSearchedCells = 64;
constexpr std::int32_t kNone = -1;
constexpr std::int32_t kWide = -1;  // Slot::cells of a sprite in the wide list

struct Entry {  // one cell a slot is filed under
  std::int32_t cellX, cellY;
  std::int32_t next, previous;  // in its bucket
};

struct Slot {
  std::int32_t cells;  // entries in use, or kWide
  std::int32_t next, previous;  // in the wide list
  std::uint32_t stamp;  // of the last search that met it
  // The box it is filed by (empty when not filed), which holds both its
  // rectangles: a search passes over a sprite whose box misses its own
  // without reading the sprite.
  RECT box;
};

struct SpriteIndex {
  std::uint32_t bytes;  // of the index, from its start to the pool
  std::int32_t capacity;
  std::uint32_t bucketMask;
  std::uint32_t stamp;
  std::int32_t firstWide;
  std::int32_t* buckets;
  Entry* entries;
  Slot* slots;
};

struct Layout {
  std::size_t buckets, entries, slots, header, total;
};

constexpr std::size_t RoundUp(std::size_t bytes) { return (bytes + 15) & ~std::size_t{15}; }

Layout LayoutOf(std::int32_t capacity) {
  const std::size_t count = static_cast<std::size_t>(std::max(capacity, 0));
  const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(16, count * 2));
  Layout l{};
  l.buckets = 0;
  l.entries = RoundUp(l.buckets + buckets * sizeof(std::int32_t));
  l.slots = RoundUp(l.entries + count * kCellsPerSprite * sizeof(Entry));
  l.header = RoundUp(l.slots + count * sizeof(Slot));
  l.total = RoundUp(l.header + sizeof(SpriteIndex));
  return l;
}

SpriteIndex* IndexOf(SpritePool* pool) { return reinterpret_cast<SpriteIndex*>(pool) - 1; }

Sprite* FirstBlock(SpritePool* pool) { return reinterpret_cast<Sprite*>(pool + 1); }

std::int32_t SlotOf(SpritePool* pool, const Sprite* s) {
  return static_cast<std::int32_t>((reinterpret_cast<const std::uint8_t*>(s) -
                                    reinterpret_cast<const std::uint8_t*>(FirstBlock(pool))) /
                                   kSpriteBlockBytes);
}

Sprite* SpriteOf(SpritePool* pool, std::int32_t slot) {
  return reinterpret_cast<Sprite*>(reinterpret_cast<std::uint8_t*>(FirstBlock(pool)) +
                                   static_cast<std::size_t>(slot) * kSpriteBlockBytes);
}

std::uint32_t BucketOf(const SpriteIndex& index, std::int32_t x, std::int32_t y) {
  const auto h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
  return (h ^ (h >> 15)) & index.bucketMask;
}

struct CellSpan {
  std::int32_t left, top, right, bottom;  // inclusive
  std::int64_t Count() const { return std::int64_t{right - left + 1} * (bottom - top + 1); }
};

bool IsEmpty(const RECT& box) { return box.right <= box.left || box.bottom <= box.top; }

// Right and bottom exclusive; empty rectangles meet nothing.
bool Meet(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CellSpan SpanOf(const RECT& box) {
  return {box.left >> kCellShift, box.top >> kCellShift, (box.right - 1) >> kCellShift,
          (box.bottom - 1) >> kCellShift};
}

void Unlink(SpriteIndex& index, std::int32_t e) {
  Entry& entry = index.entries[e];
  if (entry.previous != kNone) {
    index.entries[entry.previous].next = entry.next;
  } else {
    index.buckets[BucketOf(index, entry.cellX, entry.cellY)] = entry.next;
  }
  if (entry.next != kNone) index.entries[entry.next].previous = entry.previous;
}

void LinkWide(SpriteIndex& index, std::int32_t slot) {
  Slot& s = index.slots[slot];
  s.cells = kWide;
  s.previous = kNone;
  s.next = index.firstWide;
  if (index.firstWide != kNone) index.slots[index.firstWide].previous = slot;
  index.firstWide = slot;
}

void UnlinkWide(SpriteIndex& index, std::int32_t slot) {
  Slot& s = index.slots[slot];
  (s.previous != kNone ? index.slots[s.previous].next : index.firstWide) = s.next;
  if (s.next != kNone) index.slots[s.next].previous = s.previous;
  s.cells = 0;
}

}  // namespace

std::size_t SpriteIndexBytes(std::int32_t capacity) { return LayoutOf(capacity).total; }

void InitSpriteIndex(std::uint8_t* memory, std::int32_t capacity) {
  const Layout l = LayoutOf(capacity);
  auto* index = reinterpret_cast<SpriteIndex*>(memory + l.total) - 1;
  index->bytes = static_cast<std::uint32_t>(l.total);
  index->capacity = capacity;
  index->buckets = reinterpret_cast<std::int32_t*>(memory + l.buckets);
  index->entries = reinterpret_cast<Entry*>(memory + l.entries);
  index->slots = reinterpret_cast<Slot*>(memory + l.slots);
  index->bucketMask = static_cast<std::uint32_t>((l.entries - l.buckets) / sizeof(std::int32_t)) - 1;
  std::fill(index->buckets, index->buckets + index->bucketMask + 1, kNone);
  index->firstWide = kNone;
}

std::uint8_t* SpriteIndexMemory(SpritePool* pool) {
  return reinterpret_cast<std::uint8_t*>(pool) - IndexOf(pool)->bytes;
}

void UnfileSprite(SpritePool* pool, const Sprite* sprite) {
  SpriteIndex& index = *IndexOf(pool);
  const std::int32_t slot = SlotOf(pool, sprite);
  Slot& s = index.slots[slot];
  s.box = RECT{};
  if (s.cells == kWide) {
    UnlinkWide(index, slot);
    return;
  }
  for (std::int32_t k = 0; k < s.cells; ++k) Unlink(index, slot * kCellsPerSprite + k);
  s.cells = 0;
}

// Whether the slot is filed under exactly the cells of the span (its
// entries run from the top left cell to the bottom right one), or is wide
// and stays so.
bool FiledUnder(const SpriteIndex& index, std::int32_t slot, const CellSpan& span) {
  const std::int32_t cells = index.slots[slot].cells;
  if (cells == kWide) return span.Count() > kCellsPerSprite;
  if (cells == 0 || cells != span.Count()) return false;
  const Entry& first = index.entries[slot * kCellsPerSprite];
  const Entry& last = index.entries[slot * kCellsPerSprite + cells - 1];
  return first.cellX == span.left && first.cellY == span.top && last.cellX == span.right &&
         last.cellY == span.bottom;
}

void FileSprite(SpritePool* pool, const Sprite* sprite, const RECT& box) {
  SpriteIndex& index = *IndexOf(pool);
  const std::int32_t slot = SlotOf(pool, sprite);
  // A sprite that moves a little mostly stays in its cells: only its box
  // changes.
  if (!IsEmpty(box) && FiledUnder(index, slot, SpanOf(box))) {
    index.slots[slot].box = box;
    return;
  }
  UnfileSprite(pool, sprite);
  if (IsEmpty(box)) return;
  const CellSpan span = SpanOf(box);
  index.slots[slot].box = box;
  if (span.Count() > kCellsPerSprite) {
    LinkWide(index, slot);
    return;
  }
  std::int32_t e = slot * kCellsPerSprite;
  for (std::int32_t y = span.top; y <= span.bottom; ++y) {
    for (std::int32_t x = span.left; x <= span.right; ++x, ++e) {
      std::int32_t& head = index.buckets[BucketOf(index, x, y)];
      index.entries[e] = {x, y, head, kNone};
      if (head != kNone) index.entries[head].previous = e;
      head = e;
    }
  }
  index.slots[slot].cells = e - slot * kCellsPerSprite;
}

void ForEachNearbySprite(SpritePool* pool, const Sprite* sprite, const RECT& box, NearbyVisit visit, void* context) {
  SpriteIndex& index = *IndexOf(pool);
  if (++index.stamp == 0) {
    // Once in four billion searches: no slot may look met already.
    for (std::int32_t i = 0; i < index.capacity; ++i) index.slots[i].stamp = 0;
    index.stamp = 1;
  }
  const std::uint32_t stamp = index.stamp;
  const CellSpan span = IsEmpty(box) ? CellSpan{0, 0, -1, -1} : SpanOf(box);
  if (span.Count() > kMostSearchedCells) {
    for (Sprite* s = pool->firstSprite; s;) {
      // Read before the visit, which leaves the list as it is anyway.
      Sprite* next = s->next;
      if (s != sprite && Meet(index.slots[SlotOf(pool, s)].box, box)) visit(s, context);
      s = next;
    }
    return;
  }
  const std::int32_t own = SlotOf(pool, sprite);
  // Each slot once: the search's stamp marks those met.
  auto meet = [&](std::int32_t slot) {
    Slot& met = index.slots[slot];
    if (slot == own || met.stamp == stamp) return;
    met.stamp = stamp;
    if (Meet(met.box, box)) visit(SpriteOf(pool, slot), context);
  };
  // The wide sprites first, then the cells one after another.
  for (std::int32_t slot = index.firstWide; slot != kNone; slot = index.slots[slot].next) meet(slot);
  for (std::int32_t y = span.top; y <= span.bottom; ++y) {
    for (std::int32_t x = span.left; x <= span.right; ++x) {
      for (std::int32_t e = index.buckets[BucketOf(index, x, y)]; e != kNone; e = index.entries[e].next) {
        const Entry& entry = index.entries[e];
        if (entry.cellX == x && entry.cellY == y) meet(e / kCellsPerSprite);
      }
    }
  }
}

}  // namespace qvx::lib
