// The flag word: redraw requests, retention, exclusion, activation,
// collision, deletion by the next erase pass, and the caller's own bits.
#include "sprites/sprite_changes.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"

namespace lib = qvx::lib;

namespace {

template <typename Change>
void ForEachSprite(SpritePool* pool, Change change) {
  // The next link is read after the change, so a change must not unlink or free its sprite.
  for (Sprite* s = pool->firstSprite; s; s = s->next) change(s);
}

// Untracked sprites keep no overlap list, so there is no chain to follow.
void MarkUnlessUntracked(Sprite* s) {
  if (!(s->flags & qvx::kSpriteUntracked)) lib::MarkOverlappingSprites(s);
}

void ChangeOne(PlayWindow* pw, Sprite* s, std::int32_t code) {
  switch (code) {
    case qvx::kStateRetainAndRedraw:
      s->flags |= qvx::kSpriteRetained;
      [[fallthrough]];
    case qvx::kStateRedraw:
      // Set before the walk, so the sprite itself is not marked as one at rest.
      s->flags |= qvx::kSpriteChanged;
      MarkUnlessUntracked(s);
      return;
    case qvx::kStateUnretain:
      s->flags &= ~qvx::kSpriteRetained;
      return;
    case qvx::kStateInclude:
      s->flags &= ~qvx::kSpriteExcluded;
      return;
    case qvx::kStateExclude:
      s->flags |= qvx::kSpriteExcluded;
      return;
    // Here s points to a RECT, so none of its sprite fields may be touched.
    case qvx::kStateMarkRect:
      // The sprite argument carries the rectangle.
      if (SpritePool* pool = lib::SpritePoolOf(pw)) lib::MarkSpritesInRect(pool, *reinterpret_cast<const RECT*>(s));
      return;
    default:
      return;
  }
}

// No overlaps are walked here, since a redraw request reaches each active sprite directly. Codes
// not listed fall to the default and end retention for the whole pool, whereas ChangeOne ignores
// codes it does not know.
void ChangeAll(SpritePool* pool, std::int32_t code) {
  switch (code) {
    case qvx::kStateRetainAndRedraw:
      ForEachSprite(pool, [](Sprite* s) { s->flags |= qvx::kSpriteRetained; });
      [[fallthrough]];
    case qvx::kStateRedraw:
      ForEachSprite(pool, [](Sprite* s) {
        // Inactive sprites are passed over, while a request for a single sprite sets the flag
        // regardless.
        if (!(s->flags & qvx::kSpriteInactive)) s->flags |= qvx::kSpriteChanged;
      });
      return;
    case qvx::kStateInclude:
      ForEachSprite(pool, [](Sprite* s) { s->flags &= ~qvx::kSpriteExcluded; });
      return;
    case qvx::kStateExclude:
      ForEachSprite(pool, [](Sprite* s) { s->flags |= qvx::kSpriteExcluded; });
      return;
    case qvx::kStateRedrawForeground:
      ForEachSprite(pool, [](Sprite* s) {
        if (!(s->flags & (qvx::kSpriteInactive | qvx::kSpriteBackground))) s->flags |= qvx::kSpriteChanged;
      });
      return;
    default:  // kStateUnretain, kStateMarkRect and every other code
      ForEachSprite(pool, [](Sprite* s) { s->flags &= ~qvx::kSpriteRetained; });
      return;
  }
}

}  // namespace

void ChangeSpriteState(PlayWindow* pw, Sprite* s, std::int32_t code) {
  if (!pw) return;
  // A null sprite means the whole pool, so ChangeOne is never given null.
  if (s) {
    ChangeOne(pw, s, code);
  } else if (SpritePool* pool = lib::SpritePoolOf(pw)) {
    ChangeAll(pool, code);
  }
}

// Activation clears both flags at once. Deactivation of a sprite that has been drawn only sets
// kSpriteDeactivating, because its picture still has to be taken away.
void SetSpriteActive(PlayWindow*, Sprite* s, qvx::Bool32 active) {
  if (!s) return;
  if (active) {
    s->flags &= ~(qvx::kSpriteDeactivating | qvx::kSpriteInactive);
  } else {
    // A repeated call must not request another redraw.
    if (s->flags & (qvx::kSpriteInactive | qvx::kSpriteDeactivating)) return;
    if (s->saveRect.left == -1 && s->saveRect.top == -1) {
      // Never drawn: nothing to take away.
      s->flags |= qvx::kSpriteInactive;
      return;
    }
    s->flags |= qvx::kSpriteDeactivating;
  }
  // Reached on both paths: a retained sprite needs an explicit request, and the sprites it
  // overlaps are marked with it.
  if (s->flags & qvx::kSpriteRetained) {
    s->flags |= qvx::kSpriteChanged;
    MarkUnlessUntracked(s);
  }
}

std::uint32_t EnableSpriteCollision(PlayWindow*, Sprite* s, qvx::Bool32 on) {
  if (!s) return 0;
  // Holds the bit in its place, so the result is 0 or kSpriteCollidable.
  const std::uint32_t previous = s->flags & qvx::kSpriteCollidable;
  s->flags = (s->flags & ~qvx::kSpriteCollidable) | (static_cast<std::uint32_t>(on) & qvx::kSpriteCollidable);
  return previous;
}

std::uint32_t GetSpriteFlags(PlayWindow*, Sprite* s) { return s ? s->flags : 0; }

// Replaces the whole word, including the bits the library keeps for itself, so changing one bit
// means starting from GetSpriteFlags. No redraw is requested and no list is updated.
std::uint32_t SetSpriteFlags(PlayWindow*, Sprite* s, std::uint32_t flags) {
  if (!s) return 0;
  const std::uint32_t previous = s->flags;
  s->flags = flags;
  return previous;
}

qvx::Word GetSpriteUserData(PlayWindow*, Sprite* s) { return s ? s->userData : 0; }

// Collision ends at once, while the sprite stays in the pool until a later pass deletes it.
void DeleteSpriteLater(PlayWindow* pw, Sprite* s) {
  if (!s) return;
  s->flags = (s->flags & ~qvx::kSpriteCollidable) | qvx::kSpriteDeleting | qvx::kSpriteChanged;
  // An active retained sprite loses its retention and has its overlapping neighbours marked, as
  // they must fill the place it leaves.
  if (pw && (s->flags & (qvx::kSpriteInactive | qvx::kSpriteRetained)) == qvx::kSpriteRetained) {
    s->flags &= ~qvx::kSpriteRetained;
    MarkUnlessUntracked(s);
  }
}
