// The sprite searches: at a point, in a rectangle, and against a sprite
// about to move. Every candidate is first rejected by its rectangle; only
// then are masks fetched (built on first use by the image bank, or asked of
// an owner-drawn sprite's callback) and the shapes compared, never by
// building turned or scaled masks.
#include "qvx/sprite_collisions.h"

#include <cstdint>

#include "banks/image_bank.h"
#include "collision/mask_view.h"
#include "collision/transform_math.h"
#include "collision/transformed_tests.h"
#include "qvx/collision.h"
#include "qvx/sprites.h"
#include "sprites/saturated.h"
#include "sprites/sprite_changes.h"
#include "sprites/sprite_list.h"
#include "windows/play_window.h"

namespace {

namespace lib = qvx::lib;
using lib::MaskView;

// Mask flags of the searches' requests; bit 0 asks for the platform mask.
constexpr std::uint32_t kSearchMask = 0x1000;
constexpr std::uint32_t kPlatformMask = 0x1;
// The rows of the moving sprite that CollectSpriteCollisions keeps with
// kSearchBottomRows: what it stands on.
constexpr std::int32_t kStandingRows = 6;

bool Scaled(float scaleX, float scaleY) { return scaleX != 1.0f || scaleY != 1.0f; }

bool FineCollisions(const PlayWindow* pw) { return pw->planeArea.fineCollision != 0; }

// In background mode a platform sprite is skipped or tested by its platform
// mask; the mask flags' platform bit, or nothing when the sprite is skipped.
struct PlatformRule {
  bool skip;
  std::uint32_t maskBit;
};

PlatformRule PlatformRuleOf(const Sprite* s, std::uint32_t flags) {
  if (!(flags & qvx::kSearchBackground) || !(s->flags & qvx::kSpritePlatform)) return {false, 0};
  if (flags & qvx::kSearchSkipPlatforms) return {true, 0};
  return {false, kPlatformMask};
}

// The mask a candidate is compared by, null with kSpriteRectCollision or
// when it has none.
const CollisionMask* CandidateMask(PlayWindow* pw, Sprite* s, std::uint32_t maskFlags) {
  return s->flags & qvx::kSpriteRectCollision ? nullptr : GetSpriteMask(pw, s, 0, maskFlags);
}

// A shown sprite's rectangle placed with its hot spot at its position,
// scaled and turned, as the turned-rectangle tests take it.
TransformedRect OutlineOf(const SpriteGeometry& g) {
  return {static_cast<double>(g.x),
          static_cast<double>(g.y),
          static_cast<double>(g.hotSpotX) * g.scaleX,
          static_cast<double>(g.hotSpotY) * g.scaleY,
          static_cast<double>(g.width) * g.scaleX,
          static_cast<double>(g.height) * g.scaleY,
          g.angle};
}

// The sprites the point and rectangle searches consider, after `after`, in
// display order: one layer key, or one half of every layer (layer -1);
// collidable ones unless kSearchAnySprite; none being deleted. The first
// that `meets` accepts (given the platform mask bit), or null.
template <class Meets>
Sprite* FirstSelected(PlayWindow* pw, Sprite* after, std::int32_t layer, std::uint32_t flags, Meets meets) {
  const SpritePool* pool = lib::SpritePoolOf(pw);
  if (!pool) return nullptr;
  const bool background = (flags & qvx::kSearchBackground) != 0;
  const std::uint16_t key = lib::LayerKeyOf(layer, background);
  const std::uint16_t parity = background ? 0 : 1;
  for (Sprite* s = after ? after->next : pool->firstSprite; s; s = s->next) {
    if (layer == -1) {
      if ((s->layerKey & 1) != parity) continue;
    } else if (s->layerKey < key) {
      continue;
    } else if (s->layerKey > key) {
      break;
    }
    if (!(flags & qvx::kSearchAnySprite) && !(s->flags & qvx::kSpriteCollidable)) continue;
    if (s->flags & qvx::kSpriteDeleting) continue;
    const PlatformRule platform = PlatformRuleOf(s, flags);
    if (!platform.skip && meets(s, platform.maskBit)) return s;
  }
  return nullptr;
}

// The sprite about to move, as it would be shown.
struct Mover {
  Sprite* sprite = nullptr;
  std::int32_t image = 0;
  SpriteGeometry shape{};  // position, hot spot, size, scales, angle and box
  std::int32_t bottomRows = 0;
  std::uint16_t key = 0;
  std::uint32_t flags = 0;
  bool fine = false;
  bool maskKnown = false;
  const CollisionMask* mask = nullptr;

  // Asked once, and only when the window tests finely.
  const CollisionMask* Mask(PlayWindow* pw) {
    if (!maskKnown && fine) {
      mask = GetSpriteMask(pw, sprite, image, kSearchMask);
      maskKnown = true;
    }
    return mask;
  }
};

// The box from the shape's position, hot spot, size, scales and angle,
// exactly as a sprite's own rectangle is made; then, with a bottom-row
// count, only its lowest rows.
void PlaceBox(Mover& m) {
  Sprite probe{};
  probe.pending = m.shape;
  lib::ComputeSpritePendingRect(&probe);
  m.shape.rect = probe.pending.rect;
  RECT& box = m.shape.rect;
  if (m.bottomRows > 0 && std::int64_t{box.top} + m.bottomRows < box.bottom) box.top = box.bottom - m.bottomRows;
}

// The moving sprite's search key: the background half of its layer in
// background mode, else its own half, which it must be collidable to search.
bool TakeSearchKey(Mover& m) {
  const Sprite* s = m.sprite;
  if (m.flags & qvx::kSearchBackground) {
    m.key = static_cast<std::uint16_t>(s->layerKey & ~1u);
    return true;
  }
  m.key = static_cast<std::uint16_t>(s->layerKey | 1u);
  return (s->flags & qvx::kSpriteCollidable) != 0;
}

// The mover's mask (or its lowest rows) without its top rows.
MaskView BottomRowsOf(const MaskView& mask, std::int64_t rows) {
  return rows > 0 && rows < mask.height ? mask.WithoutTopRows(mask.height - static_cast<std::int32_t>(rows)) : mask;
}

// Both unturned: the mover's mask at its box, the candidate's at its
// rectangle; a scaled mover is compared in the candidate's scale.
bool UnturnedMasksMeet(const Mover& m, const SpriteGeometry& c, const MaskView& a, const MaskView& b) {
  const RECT& box = m.shape.rect;
  const bool candidateScaled = Scaled(c.scaleX, c.scaleY);
  if (!Scaled(m.shape.scaleX, m.shape.scaleY)) {
    const MaskView kept = m.bottomRows > 0 ? BottomRowsOf(a, m.bottomRows) : a;
    if (!candidateScaled) return lib::MasksOverlap(kept, box.left, box.top, b, c.rect.left, c.rect.top);
    return lib::MasksOverlapScaled(kept, box.left, box.top, b, c.rect.left, c.rect.top, c.scaleX, c.scaleY);
  }
  const float scaleX = m.shape.scaleX / c.scaleX;
  const float scaleY = m.shape.scaleY / c.scaleY;
  std::int64_t xA = box.left;
  std::int64_t yA = box.top;
  std::int64_t xB = c.rect.left;
  std::int64_t yB = c.rect.top;
  if (candidateScaled) {
    xA = lib::TruncateTowardZero(xA / double{c.scaleX});
    yA = lib::TruncateTowardZero(yA / double{c.scaleY});
    xB = lib::TruncateTowardZero(xB / double{c.scaleX});
    yB = lib::TruncateTowardZero(yB / double{c.scaleY});
  }
  MaskView kept = a;
  if (m.bottomRows > 0) {
    const std::int64_t rows = lib::TruncateTowardZero(m.bottomRows / double{scaleY});
    if (rows <= 0) return false;
    kept = BottomRowsOf(a, rows);
  }
  if (!Scaled(scaleX, scaleY)) return lib::MasksOverlap(b, xB, yB, kept, xA, yA);
  return lib::MasksOverlapScaled(b, xB, yB, kept, xA, yA, scaleX, scaleY);
}

// The candidate turned or scaled: the mover is brought into the
// candidate's own frame, where the candidate's mask lies unturned at 0, 0.
// The whole of the mover's mask takes part.
bool MasksMeetInCandidateFrame(const Mover& m, const SpriteGeometry& c, const MaskView& a,
                               const CollisionMask& maskB) {
  const MaskView b = MaskView::Of(maskB);
  std::int64_t px = std::int64_t{m.shape.x} - c.x;
  std::int64_t py = std::int64_t{m.shape.y} - c.y;
  float angle = m.shape.angle;
  if (c.angle != 0.0f) {
    const lib::Rotation turn = lib::Rotation::OfDegrees(c.angle);
    const auto u = static_cast<double>(px);
    const auto v = static_cast<double>(py);
    px = lib::TruncateTowardZero(turn.BackX(u, v));
    py = lib::TruncateTowardZero(turn.BackY(u, v));
    angle = m.shape.angle - c.angle;
  }
  float scaleX = m.shape.scaleX;
  float scaleY = m.shape.scaleY;
  if (Scaled(c.scaleX, c.scaleY)) {
    px = lib::TruncateTowardZero(static_cast<double>(px) / c.scaleX);
    py = lib::TruncateTowardZero(static_cast<double>(py) / c.scaleY);
    scaleX /= c.scaleX;
    scaleY /= c.scaleY;
  }
  px += maskB.hotSpotX;
  py += maskB.hotSpotY;
  const std::int32_t hotX = m.shape.hotSpotX;
  const std::int32_t hotY = m.shape.hotSpotY;
  if (angle == 0.0f) {
    if (!Scaled(scaleX, scaleY)) return lib::MasksOverlap(b, 0, 0, a, px - hotX, py - hotY);
    return lib::MasksOverlapScaled(b, 0, 0, a, px - lib::ScaledSize(hotX, scaleX), py - lib::ScaledSize(hotY, scaleY),
                                   scaleX, scaleY);
  }
  const lib::TurnedPlacement placement{static_cast<double>(px), static_cast<double>(py), hotX, hotY, a.width,
                                       a.height, scaleX, scaleY, angle, 0};
  return lib::MaskOverlapsTurnedMask(b, a, placement);
}

bool MasksMeet(const Mover& m, const SpriteGeometry& c, const CollisionMask& maskA, const CollisionMask& maskB) {
  if (c.scaleX == 0.0f || c.scaleY == 0.0f) return false;
  const MaskView a = MaskView::Of(maskA);
  if (m.shape.angle == 0.0f && c.angle == 0.0f) return UnturnedMasksMeet(m, c, a, MaskView::Of(maskB));
  if (c.angle == 0.0f && !Scaled(c.scaleX, c.scaleY)) {
    // The mover turned about its hot spot over the candidate's mask.
    const bool scaled = Scaled(m.shape.scaleX, m.shape.scaleY);
    const lib::TurnedPlacement placement{static_cast<double>(std::int64_t{m.shape.x} - c.rect.left),
                                         static_cast<double>(std::int64_t{m.shape.y} - c.rect.top),
                                         m.shape.hotSpotX,
                                         m.shape.hotSpotY,
                                         a.width,
                                         a.height,
                                         scaled ? m.shape.scaleX : 1.0,
                                         scaled ? m.shape.scaleY : 1.0,
                                         m.shape.angle,
                                         m.bottomRows};
    return lib::MaskOverlapsTurnedMask(MaskView::Of(maskB), a, placement);
  }
  return MasksMeetInCandidateFrame(m, c, a, maskB);
}

// At most one mask: turned outlines must meet, then the one mask is tested
// against the other's rectangle where both are unturned enough to allow it.
bool OutlineAndMaskMeet(const Mover& m, const SpriteGeometry& c, const CollisionMask* maskA,
                        const CollisionMask* maskB) {
  if (m.shape.angle != 0.0f || c.angle != 0.0f) {
    const TransformedRect mover = OutlineOf(m.shape);
    const TransformedRect other = OutlineOf(c);
    if (!IntersectRotatedRects(nullptr, nullptr, &mover, &other)) return false;
  }
  if (!maskA) {
    if (!maskB || m.shape.angle != 0.0f) return true;
    return TestRectAgainstTransformedMask(&m.shape.rect, maskB, c.x, c.y, c.scaleX, c.scaleY, c.angle) != 0;
  }
  if (c.angle != 0.0f) return true;
  return TestRectAgainstTransformedMask(&c.rect, maskA, m.shape.x, m.shape.y, m.shape.scaleX, m.shape.scaleY,
                                        m.shape.angle) != 0;
}

// Whether the mover, shown as it would be, touches the candidate.
bool Touches(PlayWindow* pw, Mover& m, Sprite* c) {
  if (c == m.sprite || !(c->flags & qvx::kSpriteCollidable) || (c->flags & qvx::kSpriteDeleting)) return false;
  const RECT& r = c->current.rect;
  const RECT& box = m.shape.rect;
  if (r.left >= box.right || r.right <= box.left || r.top >= box.bottom || r.bottom <= box.top) return false;
  const PlatformRule platform = PlatformRuleOf(c, m.flags);
  if (platform.skip) return false;
  const CollisionMask* maskA = m.Mask(pw);
  const CollisionMask* maskB = CandidateMask(pw, c, kSearchMask | platform.maskBit);
  if (maskA && maskB) return MasksMeet(m, c->current, *maskA, *maskB);
  return OutlineAndMaskMeet(m, c->current, maskA, maskB);
}

// The mover's size and hot spot from bank-0 image `image`; false when the
// image is missing.
bool TakeImageShape(const PlayWindow* pw, Mover& m) {
  const ImageHeader* header = pw->app ? lib::FindImage(pw->app, m.image) : nullptr;
  if (!header) return false;
  m.shape.width = static_cast<std::int32_t>(header->width);
  m.shape.height = static_cast<std::int32_t>(header->height);
  if (!(m.sprite->flags & qvx::kSpriteNoImageHotSpot)) {
    m.shape.hotSpotX = header->hotSpotX;
    m.shape.hotSpotY = header->hotSpotY;
  }
  return true;
}

Mover MoverOf(const PlayWindow* pw, Sprite* s, std::int32_t image, std::int32_t x, std::int32_t y, float angle,
              float scaleX, float scaleY, std::uint32_t flags) {
  Mover m;
  m.sprite = s;
  m.image = image;
  m.flags = flags;
  m.fine = FineCollisions(pw) && !(s->flags & qvx::kSpriteRectCollision);
  m.shape.x = x;
  m.shape.y = y;
  m.shape.scaleX = scaleX;
  m.shape.scaleY = scaleY;
  m.shape.angle = angle;
  return m;
}

}  // namespace

Sprite* FindSpriteAtPoint(PlayWindow* pw, Sprite* after, std::int32_t layer, std::int32_t x, std::int32_t y,
                          std::uint32_t flags) {
  return FirstSelected(pw, after, layer, flags, [&](Sprite* s, std::uint32_t maskBit) {
    const SpriteGeometry& g = s->current;
    if (x < g.rect.left || x >= g.rect.right || y < g.rect.top || y >= g.rect.bottom) return false;
    const std::int32_t dx = lib::Saturated32(std::int64_t{x} - g.x);
    const std::int32_t dy = lib::Saturated32(std::int64_t{y} - g.y);
    const CollisionMask* mask = FineCollisions(pw) ? CandidateMask(pw, s, maskBit) : nullptr;
    if (mask) {
      if (g.angle != 0.0f || Scaled(g.scaleX, g.scaleY))
        return lib::TestPointInTransformedMask(*mask, g.scaleX, g.scaleY, g.angle, dx, dy);
      // Background sprites are placed by their top-left corner.
      if (flags & qvx::kSearchBackground) return MaskView::Of(*mask).Pixel(dx, dy);
      return lib::TestPointInMask(*mask, dx, dy);
    }
    if (g.angle == 0.0f) return true;
    return lib::TestPointInTransformedRect(RECT{0, 0, g.width, g.height}, g.hotSpotX, g.hotSpotY, g.scaleX, g.scaleY,
                                           g.angle, dx, dy);
  });
}

Sprite* FindSpriteInRect(PlayWindow* pw, Sprite* after, std::int32_t layer, std::int32_t x, std::int32_t y,
                         std::int32_t width, std::int32_t height, std::uint32_t flags) {
  const std::int64_t right = std::int64_t{x} + width;
  const std::int64_t bottom = std::int64_t{y} + height;
  return FirstSelected(pw, after, layer, flags, [&](Sprite* s, std::uint32_t maskBit) {
    const SpriteGeometry& g = s->current;
    if (x > g.rect.right || right <= g.rect.left || y > g.rect.bottom || bottom <= g.rect.top) return false;
    const CollisionMask* mask = FineCollisions(pw) ? CandidateMask(pw, s, kSearchMask | maskBit) : nullptr;
    if (mask) {
      const RECT rect{x, y, lib::Saturated32(right), lib::Saturated32(bottom)};
      return TestRectAgainstTransformedMask(&rect, mask, g.x, g.y, g.scaleX, g.scaleY, g.angle) != 0;
    }
    if (g.angle == 0.0f) return true;
    const TransformedRect area{static_cast<double>(x), static_cast<double>(y), 0, 0, static_cast<double>(width),
                               static_cast<double>(height), 0};
    const TransformedRect outline = OutlineOf(g);
    return IntersectRotatedRectWithRect(nullptr, nullptr, &area, &outline) != 0;
  });
}

Sprite* FindSpriteCollision(PlayWindow* pw, Sprite* s, std::int32_t image, std::int32_t x, std::int32_t y,
                            float angle, float scaleX, float scaleY, std::int32_t bottomRows, std::uint32_t flags) {
  const SpritePool* pool = lib::SpritePoolOf(pw);
  if (!s || !pool) return nullptr;
  Mover m = MoverOf(pw, s, image, x, y, angle, scaleX, scaleY, flags);
  if (!TakeSearchKey(m) || scaleX == 0.0f || scaleY == 0.0f) return nullptr;
  if (s->flags & qvx::kSpriteOwnerDrawn) {
    m.mask = GetSpriteMask(pw, s, image, 0);
    m.maskKnown = true;
    if (m.mask) {
      m.shape.width = m.mask->width;
      m.shape.height = m.mask->height;
      if (!(s->flags & qvx::kSpriteNoImageHotSpot)) {
        m.shape.hotSpotX = m.mask->hotSpotX;
        m.shape.hotSpotY = m.mask->hotSpotY;
      }
    } else {
      m.shape.width = s->current.rect.right - s->current.rect.left;
      m.shape.height = s->current.rect.bottom - s->current.rect.top;
      m.fine = false;
    }
  } else if (!TakeImageShape(pw, m)) {
    return nullptr;
  }
  m.bottomRows = bottomRows;
  PlaceBox(m);
  for (Sprite* c = pool->firstSprite; c; c = c->next) {
    if (c->layerKey < m.key) continue;
    if (c->layerKey > m.key) break;
    if (Touches(pw, m, c)) return c;
  }
  return nullptr;
}

std::int32_t CollectSpriteCollisions(PlayWindow* pw, Sprite* s, SpriteHit* hits, std::int32_t image, std::int32_t x,
                                     std::int32_t y, float angle, float scaleX, float scaleY, std::uint32_t flags) {
  const SpritePool* pool = lib::SpritePoolOf(pw);
  if (!s || !pool) return 0;
  Mover m = MoverOf(pw, s, image, x, y, angle, scaleX, scaleY, flags);
  if (!TakeSearchKey(m) || scaleX == 0.0f || scaleY == 0.0f) return 0;
  if ((s->flags & qvx::kSpriteOwnerDrawn) || static_cast<qvx::Word>(image) == s->image) {
    m.shape.hotSpotX = s->current.hotSpotX;
    m.shape.hotSpotY = s->current.hotSpotY;
    m.shape.width = s->current.width;
    m.shape.height = s->current.height;
  } else if (!TakeImageShape(pw, m)) {
    return 0;
  }
  m.bottomRows = flags & qvx::kSearchBottomRows ? kStandingRows : 0;
  PlaceBox(m);

  std::int32_t found = 0;
  auto consider = [&](Sprite* c) {
    if (!Touches(pw, m, c)) return;
    if (hits) hits[found] = {c, c->userData};
    ++found;
  };
  if (flags & qvx::kSearchRefine) {
    // The listed sprites are rewritten in place: a result never overtakes
    // the entry being read.
    for (std::int32_t i = 0; hits && hits[i].sprite && hits[i].sprite->layerKey <= m.key; ++i)
      if (hits[i].sprite->layerKey == m.key) consider(hits[i].sprite);
  } else {
    for (Sprite* c = pool->firstSprite; c && c->layerKey <= m.key; c = c->next)
      if (c->layerKey == m.key) consider(c);
  }
  if (hits) hits[found].sprite = nullptr;
  return found;
}
