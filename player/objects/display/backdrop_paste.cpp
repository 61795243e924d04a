/*
 * Adds images to the frame's background, taken from an object or from a surface. A paste can leave
 * two traces: a backdrop record in its layer, and, for the first layer when it shows, a deferred
 * call. Both entry points reach the latter through QueueDeferredPaste, and DeferredPasteImage
 * later stamps the collision, draws the image and releases the call. Queued positions are frame
 * coordinates of the hot spot, turned into window coordinates only when the call runs. An effect
 * object is copied on queueing, so each call owns and deletes its own.
 */
#include "objects/display/backdrop_paste.h"

#include "objects/display/backdrop_record.h"
#include "objects/display/collision_stamps.h"
#include "objects/display/effects.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_backdrops.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_zones.h"
#include "objects/display/physics_backdrops.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/memory.h"
#include "qvx/object_parts.h"
#include "qvx/playfield_images.h"
#include "runner/banks/bank_items.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Indexes into a deferred call's values; the order must match the array built in
// QueueDeferredPaste.
enum PasteValue { kPasteImage, kPasteX, kPasteY, kPasteObstacle, kPasteInk, kPasteParameter };

// Room beyond the size the library reports for the copied pixels.
constexpr std::uint32_t kCopySlack = 1024;

bool FirstLayerShows(const FrameRecord& frame) {
  return frame.layers && frame.layerCount > 0 && LayerIsVisible(frame.layers[0]);
}

// Pastes into the first layer change what lies under every sprite of the
// layers above.
void RefreshSpritesAbove(RunHeader& header) {
  // With a single layer there are no sprites above to redraw.
  if (header.frame->layerCount > 1) ChangeSpriteState(header.framePlayWindow, nullptr, kStateRedraw);
}

void StampPaste(RunHeader& header, FrameRecord& frame, std::int32_t image, const RECT& rect, std::uint16_t type) {
  PlayWindow* window = header.framePlayWindow;
  switch (type) {
    case kObstacleNone:
      // Pasting a non-obstacle also removes what was there: the image's pixels are cleared from
      // the collision and zones in its rectangle are dropped.
      StampImageInPlayfield(window, image, rect.left, rect.top, kStampClear);
      RemoveLayerZones(frame, 0, rect.left, rect.top, rect.right, rect.bottom);
      break;
    case kObstacle:
      StampImageInPlayfield(window, image, rect.left, rect.top, kStampSet);
      break;
    case kObstaclePlatform:
      // The clearing must come first, or it would wipe the platform top stamped next.
      StampImageInPlayfield(window, image, rect.left, rect.top, kStampClear);
      StampImagePlatformTop(window, image, rect.left, rect.top);
      break;
    case kObstacleZone:
      AddLayerZone(frame, 0, rect.left, rect.top, rect.right, rect.bottom);
      // A zone lives in the layer's list, not in the stamped collision, so the whole rectangle is
      // cleared there, not just the image's pixels.
      StampRect(window, rect, kStampClear);
      break;
    default:
      break;
  }
}

// The image of a surface, stored again in the bank's own form; 0 when it
// cannot be made or filled.
std::int32_t ImageOfSurface(MediaApp* mediaApp, cSurfaceHandle& surface) {
  const std::uint32_t alpha = surface.HasAlphaChannel() ? kAddAlpha : 0;
  const std::uint32_t mode = Globals().displayMode & kAddSourceModeMask;
  const std::int32_t width = surface.GetWidth();
  const std::int32_t height = surface.GetHeight();
  const COLORREF32 transparent = surface.GetTransparentColor();
  // Made without pixels first; the surface is then copied into the image's own surface.
  std::int32_t image = AddImage(mediaApp, width, height, 0, 0, 0, 0, transparent, mode | alpha, nullptr, nullptr);
  if (!image) return 0;
  cSurfaceHandle target;
  if (!GetImageSurface(mediaApp, image, &target, kImageSurfaceAsStored) || !target.IsValid()) {
    DeleteImage(mediaApp, image);
    return 0;
  }
  surface.CopyTo(target);
  // Released before the pixels are read back and the image is deleted.
  ReleaseImageSurface(&target);

  ImageInfo info{};
  // Without a buffer this call only reports the size needed.
  const std::uint32_t size = CopyImagePixels(mediaApp, image, 0, nullptr);
  // From here a failure is not fatal: the first image is already filled and is returned as it is.
  if (!size || !GetImageInfo(mediaApp, image, &info)) return image;
  std::uint8_t* pixels = nullptr;
  if (!AllocateBlock(std::size_t{size} + kCopySlack, pixels, false)) return image;
  std::int32_t stored = image;
  if (CopyImagePixels(mediaApp, image, 0, pixels)) {
    const bool hasAlpha = info.flags & kImageHasAlpha;
    std::uint32_t flags = (info.depthMode & kAddSourceModeMask) | kAddShare;
    // Either alpha or the run form is asked for, never both.
    flags |= hasAlpha ? kAddAlpha : kAddStoreRunForm;
    // The first number is given up before the second is made, so the result may differ from it,
    // and is 0 if the second cannot be added. The pixels survive because they are a separate copy.
    DeleteImage(mediaApp, image);
    stored = AddImage(mediaApp, info.width, info.height, 0, 0, 0, 0, info.transparentColor, flags, pixels, nullptr);
  }
  FreeBlock(pixels);
  return stored;
}

}  // namespace

void QueueDeferredPaste(RunHeader& header, std::int32_t image, std::int32_t x, std::int32_t y,
                        std::uint16_t obstacleType, std::uint32_t ink, Word parameter) {
  if (IsEffectObjectInk(ink) && parameter) {
    // The call runs later, when the caller's effect may have changed or gone, so it gets a copy.
    parameter = reinterpret_cast<Word>(CopyEffect(*reinterpret_cast<CEffectEx*>(parameter)));
  }
  const Word values[kDeferredValues] = {image, x, y, obstacleType, static_cast<Word>(ink), parameter};
  AddDeferredCall(header, DeferredPasteImage, values);
}

void ReleaseDeferredPaste(DeferredCall* call) {
  const auto ink = static_cast<std::uint32_t>(call->values[kPasteInk]);
  // Tests the same ink condition as the queueing, so only a copied effect is deleted and a plain
  // number is never taken for a pointer.
  if (IsEffectObjectInk(ink) && call->values[kPasteParameter]) {
    DeleteEffect(reinterpret_cast<CEffectEx*>(call->values[kPasteParameter]));
  }
  // Cleared so that releasing the call again deletes nothing.
  call->values[kPasteParameter] = 0;
}

void DeferredPasteImage(DeferredCall* call) {
  RunHeader* header = Globals().runHeader;
  if (header && header->frame) {
    const auto image = static_cast<std::int32_t>(call->values[kPasteImage]);
    ImageInfo info{};
    if (GetImageInfo(header->mediaApp, image, &info)) {
      const std::int32_t left =
          static_cast<std::int32_t>(call->values[kPasteX]) - header->displayOriginX - info.hotSpotX;
      const std::int32_t top =
          static_cast<std::int32_t>(call->values[kPasteY]) - header->displayOriginY - info.hotSpotY;
      const RECT rect{left, top, left + info.width, top + info.height};
      StampPaste(*header, *header->frame, image, rect, static_cast<std::uint16_t>(call->values[kPasteObstacle]));
      // With a driver display only the collision is stamped here; PasteObjectIntoBackground adds a
      // layer record in that case.
      if (!DisplayUsesDriver()) {
        DrawImageInWindowInk(header->framePlayWindow, image, left, top, 0,
                             static_cast<std::uint32_t>(call->values[kPasteInk]), call->values[kPasteParameter]);
      }
    }
  }
  // Reached on every path, even with no frame or no image info, so the effect copy does not leak.
  ReleaseDeferredPaste(call);
}

void PasteObjectIntoBackground(ObjectHeader& object, std::uint16_t obstacleType, bool keep) {
  RunHeader& header = *object.runHeader;
  if (!header.frame || !(object.flags & kObjectHasMotion)) return;
  FrameRecord& frame = *header.frame;
  const ObjectMotion* motion = MotionOf(&object);
  const ObjectSprite* part = SpriteOf(&object);
  ImageInfo info{};
  // If this fails the info stays zero and the hot spot counts as 0.
  GetImageInfo(header.mediaApp, motion->image, &info);
  BackdropRecord record{};
  record.image = static_cast<std::uint16_t>(motion->image);
  // The record holds the top-left corner, while the queued paste gets the object's plain x and y
  // because DeferredPasteImage subtracts the hot spot itself. Passing the record's position there
  // would subtract it twice.
  record.x = object.x - info.hotSpotX;
  record.y = object.y - info.hotSpotY;
  record.layer = static_cast<std::uint16_t>(object.layer);
  record.obstacleType = obstacleType;
  // Mask collision is the default, also for an object without a sprite part; only the rectangle
  // flag turns it off.
  record.maskCollision = part && (part->spriteFlags & kSpriteRectCollision) ? 0 : 1;
  record.inkEffect = part ? part->ink : 0;
  record.effect = part ? static_cast<Word>(part->inkParameter) : 0;
  const bool driver = DisplayUsesDriver();
  // A record is needed when the paste must be kept, when it lies above the first layer, or when a
  // driver draws. Otherwise the paste goes straight into the playfield.
  if (keep || object.layer != 0 || driver) {
    AddLayerBackdrop(header, record);
    // Upper layers exist only as records; the playfield paste below is for the first layer.
    if (object.layer != 0) return;
    if (FirstLayerShows(frame))
      QueueDeferredPaste(header, record.image, object.x, object.y, obstacleType, record.inkEffect, record.effect);
  } else {
    if (frame.layers && frame.layerCount > 0 && (frame.layers[0].stored.flags & kLayerShown))
      QueueDeferredPaste(header, record.image, object.x, object.y, obstacleType, record.inkEffect, record.effect);
    // Registered even when the layer is hidden and nothing was queued.
    RegisterPhysicsBackdrop(header, object.x, object.y, record.image, obstacleType);
  }
  RefreshSpritesAbove(header);
}

void QVX_STDCALL AddBackdropFromSurface(cSurfaceHandle* surface, std::int32_t x, std::int32_t y, std::uint32_t ink,
                                        void* effect, std::int32_t obstacleType, std::int32_t layer) {
  RunHeader* header = Globals().runHeader;
  ApplicationRecord* application = Globals().application;
  if (!surface || !surface->IsValid() || !header || !header->frame || !application) return;
  const std::int32_t image = ImageOfSurface(header->mediaApp, *surface);
  if (!image) return;
  RecordBackdropImage(*application, static_cast<std::uint16_t>(image));
  BackdropRecord record{};
  record.x = x;
  record.y = y;
  record.image = static_cast<std::uint16_t>(image);
  record.layer = static_cast<std::uint16_t>(layer);
  record.obstacleType = static_cast<std::uint16_t>(obstacleType);
  record.inkEffect = ink;
  record.effect = reinterpret_cast<Word>(effect);
  // Only a transparent ink collides by the image's mask.
  record.maskCollision = ink & kSpriteInkTransparent ? 1 : 0;
  AddLayerBackdrop(*header, record);
  if (layer != 0 || !FirstLayerShows(*header->frame)) return;
  QueueDeferredPaste(*header, image, x, y, record.obstacleType, ink, record.effect);
  const SIZE size = BackdropImageSize(header->mediaApp, image);
  RECT area{x - header->displayOriginX, y - header->displayOriginY, 0, 0};
  area.right = area.left + size.cx;
  area.bottom = area.top + size.cy;
  // With this state the sprite argument carries a rectangle in window coordinates: x 250, origin
  // 50 and width 64 mark 200 to 264.
  ChangeSpriteState(header->framePlayWindow, reinterpret_cast<Sprite*>(&area), kStateMarkRect);
}

}  // namespace qvx::player
