// The draw pass on a display driver's surface: every active sprite is
// drawn every frame, grouped by layer; a layer with an ink of its own is
// rendered into the window's layer surface first and composed onto the
// window surface with that ink.
#include <bit>

#include "app/media_app.h"
#include "qvx/effect.h"
#include "qvx/image_surfaces.h"
#include "qvx/media_app.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "sprites/sprite_display.h"
#include "sprites/sprite_lifetime.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"
#include "windows/window_surfaces.h"

namespace qvx::lib {

namespace {

// Ink word bits of a layer: an RGBA coefficient in the parameter.
constexpr std::uint32_t kInkRGBACoefficient = 0x1000;
constexpr std::uint32_t kInkEffectObject = 0xFFFF0000;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;
// Blit flag of driver blits at a sprite's rectangle.
constexpr std::uint32_t kDriverSpriteBlit = 0x10;

std::uint32_t CoefficientOf(const WindowLayer& layer) {
  if (layer.ink & kInkEffectObject) {
    auto* effect = reinterpret_cast<CEffectEx*>(layer.inkParameter);
    return effect ? effect->GetRGBACoefficient() : kAllOnes;
  }
  if (layer.ink & kInkRGBACoefficient) return static_cast<std::uint32_t>(layer.inkParameter);
  return kAllOnes;
}

Word FloatWord(float value) { return static_cast<Word>(std::bit_cast<std::uint32_t>(value)); }

// How the sprites of the current layer reach surface 0.
class LayerComposer {
 public:
  LayerComposer(PlayWindow* pw, cSurfaceImplementation* surface) : pw_(pw), surface_(surface) {}
  ~LayerComposer() { Finish(); }
  LayerComposer(const LayerComposer&) = delete;
  LayerComposer& operator=(const LayerComposer&) = delete;

  // Starts a layer; false when its sprites are hidden.
  bool Begin(std::int32_t layer) {
    Finish();
    const WindowLayer* record = layer >= 0 && layer < pw_->layerCount ? &pw_->layers[layer] : nullptr;
    if (!record) return true;
    const std::uint32_t coefficient = CoefficientOf(*record);
    if (IsInvisibleInk(record->ink, record->inkParameter) || (coefficient >> 24) == 0) return false;
    if ((record->options & 1) || record->ink == 0 || (record->ink == kInkRGBACoefficient && coefficient == kAllOnes)) {
      return true;
    }
    cSurfaceImplementation* layerSurface = LayerSurface();
    if (layerSurface && layerSurface->BeginRendering(1, 0)) {
      rendering_ = record;
      target_ = layerSurface;
    }
    return true;
  }
  cSurfaceImplementation* Target() const { return target_; }
  // Ends a layer rendering and composes it onto surface 0.
  void Finish() {
    if (!rendering_) return;
    cSurfaceHandle* layerSurface = pw_->layerSurface;
    layerSurface->EndRendering();
    layerSurface->BlitRect(*pw_->surface0, 0, 0, 0, 0, layerSurface->GetWidth(), layerSurface->GetHeight(), 1,
                           EffectOf(rendering_->ink), rendering_->inkParameter, 0);
    rendering_ = nullptr;
    target_ = surface_;
  }

 private:
  // The window's layer surface: a render target of the driver in use at
  // surface 0's size, made on first need.
  cSurfaceImplementation* LayerSurface() {
    if (!pw_->layerSurface) {
      const std::int32_t driver = (pw_->mode & kModeDirect3D8) ? kDriverDirect3D8 : kDriverDirect3D9;
      cSurfaceHandle* prototype = nullptr;
      if (!GetSurfacePrototype(&prototype, surface_->depth, kTypeDriverRender, driver) || !prototype) return nullptr;
      cSurfaceHandle* made = NewSurfaceHandle();
      if (!made) return nullptr;
      if (!made->Create(surface_->width, surface_->height, prototype)) {
        DeleteSurfaceHandle(made);
        return nullptr;
      }
      pw_->layerSurface = made;
    }
    return pw_->layerSurface->implementation;
  }

  PlayWindow* pw_;
  cSurfaceImplementation* surface_;
  cSurfaceImplementation* target_ = surface_;
  const WindowLayer* rendering_ = nullptr;
};

void DrawOnDriver(PlayWindow* pw, cSurfaceImplementation* target, const Sprite* s) {
  if (OwnerDrawCallback callback = CallbackOf(s)) {
    callback(const_cast<Sprite*>(s), kOwnerDraw, 0);
    return;
  }
  if (s->flags & kSpriteOwnerDrawn) return;
  cSurfaceImplementation* texture = s->transformed;
  if (!texture && pw->app) texture = GetCachedImageTexture(pw->app, static_cast<std::int32_t>(s->image), 0);
  if (!texture) return;
  const SpriteGeometry& g = s->current;
  if (s->transformed || (g.angle == 0.0f && g.scaleX == 1.0f && g.scaleY == 1.0f)) {
    BlitSprite(texture, target, s, kDriverSpriteBlit);
    return;
  }
  const Word quality = (s->flags & (kSpriteAntialias | kSpriteResample)) ? 1 : 0;
  texture->BlitEx(target, static_cast<float>(g.x), static_cast<float>(g.y), FloatWord(g.scaleX), FloatWord(g.scaleY),
                  0, 0, g.hotSpotX, g.hotSpotY, FloatWord(g.angle), BlitModeOf(s->ink), EffectOf(s->ink),
                  s->inkParameter, static_cast<Word>(BlitFlagsOf(s->ink)), quality);
}

}  // namespace

void DrawDriverSprites(PlayWindow* pw, cSurfaceImplementation* surface) {
  const RECT clip = ClipRectOf(surface);
  LayerComposer composer(pw, surface);
  std::int32_t layer = -1;
  bool hidden = false;
  for (Sprite* s = SpritePoolOf(pw)->firstSprite; s; s = s->next) {
    if ((s->flags & (kSpriteInactive | kSpriteExcluded)) || !StrictlyOverlap(s->current.rect, clip)) continue;
    if (const std::int32_t own = s->layerKey >> 1; own != layer) {
      layer = own;
      hidden = !composer.Begin(layer);
    }
    if (hidden) continue;
    DrawOnDriver(pw, composer.Target(), s);
    s->flags &= ~(kSpriteChanged | kSpriteMarked);
  }
}

}  // namespace qvx::lib
