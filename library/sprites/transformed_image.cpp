/*
 * Fills a sprite's `transformed` surface from the image, scales and angle held in its pending
 * state. BuildTransformedImage opens the image as a surface, replaces a run form by a plain copy,
 * asks TargetOf for a surface the size of the pending rectangle, and draws into it by a stretch, a
 * rotation, or one after the other. The pending rectangle must already fit the pending scales and
 * angle, since the target takes its size from there. The sprite keeps the result between calls,
 * while the working surfaces are held by OwnedSurface locals.
 */
#include "sprites/transformed_image.h"

#include "app/media_app.h"
#include "banks/image_bank.h"
#include "collision/transform_math.h"
#include "qvx/images.h"
#include "sprites/sprite_lifetime.h"
#include "surfaces/image/image_surface.h"
#include "surfaces/owned_surface.h"

namespace qvx::lib {

namespace {

std::uint32_t StretchFlagsOf(const Sprite* s) {
  const bool resample = s->flags & kSpriteResample;
  if (resample && (s->ink & kSpriteInkTransparent)) {
    return kStretchResample | kStretchResampleTransparent | kStretchAlpha;
  }
  return kStretchAlpha | (resample ? kStretchResample : 0);
}

bool StretchWhole(cSurfaceImplementation* source, cSurfaceImplementation* dest, std::uint32_t flags) {
  return source->Stretch(dest, 0, 0, dest->width, dest->height, 0, 0, source->width, source->height, 0, 0, 0, flags);
}

void RotateInto(cSurfaceImplementation* source, cSurfaceImplementation* dest, const Sprite* s, COLORREF32 transparent) {
  // The target may be a reused surface with an earlier picture, and a turned image need not reach
  // its corners, so the transparent colour goes down first.
  dest->FillRect(0, 0, dest->width, dest->height, transparent);
  const float angle = s->pending.angle;
  // The comparison is exact: 90 and 270 take the quarter turn, while 180 or 89.9 goes through the
  // general rotation.
  if (angle == 90.0f || angle == 270.0f) {
    source->Rotate90(dest, angle == 270.0f);
  } else {
    source->Rotate(dest, angle, (s->flags & kSpriteAntialias) ? 1 : 0, transparent, 1);
  }
}

// A surface of the given size like `prototype`, with the transparent colour.
OwnedSurface SimilarSurface(cSurfaceImplementation* prototype, std::int32_t width, std::int32_t height,
                            COLORREF32 transparent) {
  OwnedSurface made{prototype->CreateSimilar(width, height)};
  if (made) made->SetTransparentColor(transparent);
  return made;
}

// The sprite's transformed surface at the size of its pending rectangle.
cSurfaceImplementation* TargetOf(PlayWindow* pw, Sprite* s, COLORREF32 transparent) {
  const std::int32_t width = s->pending.rect.right - s->pending.rect.left;
  const std::int32_t height = s->pending.rect.bottom - s->pending.rect.top;
  // A surface of the right size is reused and another is resized in place; it is given up only
  // when resizing fails.
  if (s->transformed && (s->transformed->width != width || s->transformed->height != height) &&
      !s->transformed->Resize(width, height)) {
    DestroySpriteSurface(s->transformed);
  }
  if (!s->transformed && pw->app->offscreen) {
    s->transformed = SimilarSurface(pw->app->offscreen, width, height, transparent).release();
  }
  // A reused surface may still carry the transparent colour of the previous image, so it is set on
  // each build.
  if (s->transformed) s->transformed->SetTransparentColor(transparent);
  return s->transformed;
}

}  // namespace

void BuildTransformedImage(PlayWindow* pw, Sprite* s) {
  // These sprites are left alone, including a transformed surface they may already hold.
  if (s->flags & (kSpriteOwnerDrawn | kSpriteUntracked)) return;
  const SpriteGeometry& p = s->pending;
  ImageHeader* image = pw->app ? FindImage(pw->app, s->pendingImage) : nullptr;
  if ((p.angle == 0.0f && p.scaleX == 1.0f && p.scaleY == 1.0f) || !image) {
    DestroySpriteSurface(s->transformed);
    return;
  }
  OwnedSurface source{cImageSurface::ConstructOverImage(pw->app, image)};
  if (!source) return;
  const COLORREF32 transparent = source->GetTransparentColor();
  if (image->flags & kImageRunForm) {
    // Run forms are blit sources only: work on a plain copy.
    OwnedSurface copy = SimilarSurface(source.get(), source->width, source->height, transparent);
    if (!copy || !source->Blit(copy.get(), 0, 0, 0, 0, source->width, source->height, 0, 0, 0, kBlitCopyAlpha)) return;
    source = std::move(copy);
  }
  cSurfaceImplementation* target = TargetOf(pw, s, transparent);
  if (!target) return;
  const std::uint32_t stretchFlags = StretchFlagsOf(s);
  if (p.angle == 0.0f) {
    StretchWhole(source.get(), target, stretchFlags);
  } else if (p.scaleX == 1.0f && p.scaleY == 1.0f) {
    RotateInto(source.get(), target, s, transparent);
  } else {
    // Scaling goes first, onto an intermediate surface, so that the scales act along the image's
    // own axes; the target has the size of the pending rectangle, not of the scaled image.
    const std::int32_t width = ScaledSize(source->width, p.scaleX);
    const std::int32_t height = ScaledSize(source->height, p.scaleY);
    const OwnedSurface scaled = SimilarSurface(target, width, height, transparent);
    if (!scaled) return;
    StretchWhole(source.get(), scaled.get(), stretchFlags);
    RotateInto(scaled.get(), target, s, transparent);
  }
}

}  // namespace qvx::lib
