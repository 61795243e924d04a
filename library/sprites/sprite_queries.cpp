// Reading a sprite's displayed and requested geometry, and its collision
// masks.
#include "app/media_app.h"
#include "qvx/images.h"
#include "sprites/sprite_lifetime.h"
#include "windows/play_window.h"

namespace {

// Mask flags passed on to the image bank.
constexpr std::uint32_t kBankMaskFlags = 0xFFF;

// Without geometry the scales read as 1 and resampling as off, and each output may be null.
// Resampling is a single flag of the sprite, so the current and the pending query report the same
// value for it.
void ReadScale(const Sprite* s, const SpriteGeometry* g, float* scaleX, float* scaleY, qvx::Bool32* resample) {
  if (scaleX) *scaleX = g ? g->scaleX : 1.0f;
  if (scaleY) *scaleY = g ? g->scaleY : 1.0f;
  if (resample) *resample = s && (s->flags & qvx::kSpriteResample) ? 1 : 0;
}

float ReadAngle(const Sprite* s, const SpriteGeometry* g, qvx::Bool32* antialias) {
  if (antialias) *antialias = s && (s->flags & qvx::kSpriteAntialias) ? 1 : 0;
  return g ? g->angle : 0.0f;
}

// The callback's result is a Word that carries the mask's address; a sprite without a callback has
// no mask.
CollisionMask* OwnerMask(Sprite* s, std::uint32_t maskFlags) {
  OwnerDrawCallback callback = qvx::lib::CallbackOf(s);
  return callback ? reinterpret_cast<CollisionMask*>(callback(s, qvx::kOwnerMask, static_cast<qvx::Word>(maskFlags)))
                  : nullptr;
}

// Image 0 stands for no image. Only the low 12 flag bits go on, so 0x1234 reaches the bank as
// 0x234.
CollisionMask* ImageMask(const PlayWindow* pw, std::int32_t image, std::uint32_t maskFlags) {
  if (!pw || !pw->app || image == 0) return nullptr;
  return GetImageMask(pw->app, image, maskFlags & kBankMaskFlags);
}

}  // namespace

void GetSpriteRect(PlayWindow*, Sprite* s, RECT* rect) {
  // With a null sprite the caller's rectangle is left as it was, unlike the scale and angle
  // queries, which then write defaults.
  if (s && rect) *rect = s->current.rect;
}

void GetSpritePendingRect(PlayWindow*, Sprite* s, RECT* rect) {
  if (s && rect) *rect = s->pending.rect;
}

void GetSpriteScale(PlayWindow*, Sprite* s, float* scaleX, float* scaleY, qvx::Bool32* resample) {
  ReadScale(s, s ? &s->current : nullptr, scaleX, scaleY, resample);
}

void GetSpritePendingScale(PlayWindow*, Sprite* s, float* scaleX, float* scaleY, qvx::Bool32* resample) {
  ReadScale(s, s ? &s->pending : nullptr, scaleX, scaleY, resample);
}

float GetSpriteAngle(PlayWindow*, Sprite* s, qvx::Bool32* antialias) {
  return ReadAngle(s, s ? &s->current : nullptr, antialias);
}

float GetSpritePendingAngle(PlayWindow*, Sprite* s, qvx::Bool32* antialias) {
  return ReadAngle(s, s ? &s->pending : nullptr, antialias);
}

CollisionMask* GetSpriteMask(PlayWindow* pw, Sprite* s, std::int32_t image, std::uint32_t maskFlags) {
  if (!s) return nullptr;
  // Tested before the image and window are looked at, so an owner-drawn sprite ignores both.
  if (s->flags & qvx::kSpriteOwnerDrawn) return OwnerMask(s, maskFlags);
  // An image of 0 asks for the mask of the sprite's present image.
  return ImageMask(pw, image ? image : static_cast<std::int32_t>(s->image), maskFlags);
}

// The image argument is ignored: the mask is that of the pending image, or the owner's.
CollisionMask* GetSpritePendingMask(PlayWindow* pw, Sprite* s, std::int32_t, std::uint32_t maskFlags) {
  if (!s) return nullptr;
  if (s->flags & qvx::kSpriteOwnerDrawn) return OwnerMask(s, maskFlags);
  return ImageMask(pw, s->pendingImage, maskFlags);
}
