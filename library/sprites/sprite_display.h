// What the display passes share: which sprites a pass touches, how a
// sprite's ink becomes a blit, and the update rectangles the passes add.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "qvx/sprites.h"
#include "qvx/surface_implementation.h"
#include "windows/play_window.h"

namespace qvx::lib {

// Neither inactive nor excluded, and not a retained sprite at rest.
inline bool IsDue(const Sprite* s) {
  return !(s->flags & (kSpriteInactive | kSpriteExcluded)) &&
         (s->flags & (kSpriteMarked | kSpriteChanged | kSpriteRetained)) != kSpriteRetained;
}
// Retained and unchanged: redrawn in place, so the screen needs no copy.
inline bool IsRetainedUnchanged(const Sprite* s) {
  return (s->flags & (kSpriteChanged | kSpriteRetained)) == kSpriteRetained;
}
inline bool HasSaveRect(const Sprite* s) { return s->saveRect.left != -1 || s->saveRect.top != -1; }
inline void ForgetSaveRect(Sprite* s) { s->saveRect = {-1, -1, -1, -1}; }

inline bool Smooths(std::uint32_t ink) { return ink & kSpriteInkSmoothing; }
inline std::int32_t BlitModeOf(std::uint32_t ink) { return (ink & kSpriteInkTransparent) ? 1 : 0; }
inline std::int32_t EffectOf(std::uint32_t ink) { return static_cast<std::int32_t>(ink & kSpriteInkEffect); }
inline std::uint32_t BlitFlagsOf(std::uint32_t ink) { return Smooths(ink) ? kBlitSmooth : 0; }
// Blend 1 with coefficient 128 leaves the destination as it is.
inline bool IsInvisibleInk(std::uint32_t ink, Word parameter) { return ink == 1 && parameter == 128; }
inline bool IsInvisibleSpriteInk(std::uint32_t ink, Word parameter) { return EffectOf(ink) == 1 && parameter == 128; }

// The sprite's blit at its current place.
inline Bool32 BlitSprite(cSurfaceImplementation* source, cSurfaceImplementation* dest, const Sprite* s,
                         std::uint32_t extraFlags = 0) {
  return source->Blit(dest, s->current.rect.left, s->current.rect.top, 0, 0, source->width, source->height,
                       BlitModeOf(s->ink), EffectOf(s->ink), s->inkParameter, BlitFlagsOf(s->ink) | extraFlags);
}

inline RECT ClipRectOf(cSurfaceImplementation* surface) {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  surface->GetClipRect(&x, &y, &width, &height);
  return {x, y, x + width, y + height};
}

// The area a sprite's pixels reach: its rectangle, one pixel wider on every
// side with smoothing (`reach` past the right and bottom edges).
inline RECT ReachedArea(const RECT& r, bool smoothing, LONG reach) {
  if (!smoothing) return {r.left, r.top, r.right + reach - 1, r.bottom + reach - 1};
  return {std::max<LONG>(r.left - 1, 0), std::max<LONG>(r.top - 1, 0), r.right + reach, r.bottom + reach};
}

}  // namespace qvx::lib

namespace qvx::lib {

// The save pass; false when the background store is wanted and cannot be
// made (nothing is then saved or drawn in this frame).
bool SaveSpriteBackgrounds(PlayWindow* window);
// The draw pass over plain surfaces, and over a display driver's.
void DrawSpritesPass(PlayWindow* window);
void DrawDriverSprites(PlayWindow* window, cSurfaceImplementation* surface);

}  // namespace qvx::lib
