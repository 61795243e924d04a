/*
 * Runs the fade-in and fade-out of objects. StartObjectTransition finds the stored record, gets a
 * surface with the object's picture and keeps a new instance in one of two slots of the motion
 * part. StepObjectTransition then answers the owner-draw codes on that instance: save the window
 * under the object, draw a step, put the background back. The deletion code or EndObjectTransition
 * frees the instance, and both clear the slot, so that it is not freed twice.
 */
#include "objects/object_transitions.h"

#include <cmath>

#include "objects/display/effects.h"
#include "objects/display_flags.h"
#include "objects/extension_slots.h"
#include "objects/object_display_support.h"
#include "qvx/application_record.h"
#include "qvx/extension_run_data.h"
#include "qvx/image_surfaces.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"
#include "qvx/surface_handle.h"
#include "runner/data/unaligned.h"
#include "runner/frames/transition_records.h"
#include "runner/transitions/transition_calls.h"
#include "runner/transitions/transition_instances.h"

namespace qvx::player {

namespace {

// Image requests: the image as it is, without its transparent colour
// made into a shape.
constexpr std::int32_t kRequestPlainImage = 2;

using transitions::kStepAppear;
using transitions::kStepDisappear;
using transitions::kStepFromBackground;
using transitions::kStepKeepsShape;

// The definition's stored record for the mode, checked to lie inside the
// property block, or null.
std::uint8_t* TransitionRecordOf(ObjectHeader& object, std::int32_t code) {
  auto* properties = reinterpret_cast<std::uint8_t*>(object.properties);
  if (!properties) return nullptr;
  const std::size_t size = GetMemorySize(properties);
  const std::size_t field = code == kAppearTransition ? kPropertyFadeIn : kPropertyFadeOut;
  // The block must hold the whole four-byte offset before it is read. An offset of 0, or one at or
  // past the end of the block, counts as no transition.
  if (size < field + 4) return nullptr;
  const std::uint32_t offset = Load<std::uint32_t>(properties + field);
  if (offset == 0 || offset >= size) return nullptr;
  const bool wide = object.runHeader->application && object.runHeader->application->wideStrings;
  std::uint8_t* record = properties + offset;
  if (!TransitionRecordFits(record, size - offset, wide)) return nullptr;
  // Sets the bit in the property block itself, so whoever reads the record later sees it; setting
  // it again on the next start changes nothing.
  if (wide) record[kTransitionFlagsAt] |= kTransitionWideName;
  return record;
}

// Gives 7 for a resampled sprite with transparent ink, 5 for a resampled one without it, and 4
// when the sprite is not resampled.
std::uint32_t StretchFlags(const Sprite& sprite, std::uint32_t ink) {
  if ((sprite.flags & kSpriteResample) && (ink & kSpriteInkTransparent)) return 7;
  return 4 + ((sprite.flags & kSpriteResample) ? 1 : 0);
}

// The object's image as its sprite shows it, rotated and scaled into a new
// memory surface, or null when it is shown as stored or cannot be made.
cSurfaceHandle* TransformedImage(ObjectHeader& object, std::uint32_t ink) {
  const ObjectMotion* motion = MotionOf(&object);
  const Sprite* sprite = motion->sprite;
  if (!sprite || (motion->angle == 0.0f && motion->scaleX == 1.0f && motion->scaleY == 1.0f)) return nullptr;
  cSurfaceHandle image;
  if (!GetImageSurface(object.runHeader->mediaApp, motion->image, &image, kImageSurfaceUncompressed) ||
      !image.IsValid()) {
    ReleaseImageSurface(&image);
    return nullptr;
  }
  // The pending rectangle, not the current one, gives the size: left 10 and right 74 make a
  // surface 64 wide.
  const RECT& rect = sprite->pending.rect;
  cSurfaceHandle* result = NewSurface(rect.right - rect.left, rect.bottom - rect.top, &image);
  if (result) {
    const COLORREF32 transparent = image.GetTransparentColor();
    result->SetTransparentColor(transparent);
    const std::uint32_t flags = StretchFlags(*sprite, ink);
    if (motion->angle == 0.0f) {
      image.StretchRect(*result, 0, 0, result->GetWidth(), result->GetHeight(), 0, 0, image.GetWidth(),
                        image.GetHeight(), 0, 0, 0, flags);
    } else {
      // A turned image does not cover the corners of its bounding rectangle, so they must already
      // hold the transparent colour.
      result->Fill(transparent);
      cSurfaceHandle* scaled = nullptr;
      cSurfaceHandle* source = &image;
      // Scaling comes before rotation and needs a surface of its own. Sizes are cut to whole
      // pixels: 25 wide at scale 1.5 gives 37. If that surface cannot be made, the unscaled image
      // is rotated.
      if (motion->scaleX != 1.0f || motion->scaleY != 1.0f) {
        scaled = NewSurface(static_cast<std::int32_t>(image.GetWidth() * motion->scaleX),
                            static_cast<std::int32_t>(image.GetHeight() * motion->scaleY), &image);
        if (scaled) {
          image.StretchRect(*scaled, 0, 0, scaled->GetWidth(), scaled->GetHeight(), 0, 0, image.GetWidth(),
                            image.GetHeight(), 0, 0, 0, flags);
          source = scaled;
        }
      }
      // The comparison is exact, so 90 and 270 take the quarter-turn routine, while an angle such
      // as 90.5 goes through the general one.
      if (motion->angle == 90.0f || motion->angle == 270.0f) {
        source->Rotate90(*result, motion->angle == 270.0f);
      } else {
        source->Rotate(*result, motion->angle, (sprite->flags & kSpriteAntialias) != 0, transparent, 1);
      }
      DeleteSurface(scaled);
    }
  }
  ReleaseImageSurface(&image);
  return result;
}

// Returns a reference into the motion part, so callers can store an instance there or clear it.
TransitionInstance*& InstanceSlot(ObjectMotion& motion, bool disappearing) {
  return reinterpret_cast<TransitionInstance*&>(disappearing ? motion.disappearTransition : motion.appearTransition);
}

// Prefers the sprite's current rectangle; without a sprite, the display rectangle must already be
// up to date.
RECT ObjectRect(ObjectHeader& object) {
  if (const Sprite* sprite = MotionOf(&object)->sprite) return sprite->current.rect;
  return {object.displayLeft, object.displayTop, object.displayRight, object.displayBottom};
}

void DrawStep(ObjectHeader& object, TransitionInstance& instance) {
  PlayWindow* window = WindowOf(object);
  cSurfaceHandle* windowSurface = GetWindowSurface(window, 0);
  if (!windowSurface) return;
  const ObjectSprite* part = SpriteOf(&object);
  const RECT rect = ObjectRect(object);
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  TransitionObject* transition = instance.object;
  const std::uint32_t flags = TransitionFlags(transition);
  // The background stands in for the state in which the object is not visible: the start when it
  // appears, the end when it disappears.
  const bool fromBackground = instance.mode == kTransitionAppears ? instance.startIsBackground : instance.endIsBackground;
  cSurfaceHandle* start = instance.start;
  cSurfaceHandle* end = instance.end;
  if (fromBackground && !DisplayDriverDraws() && !instance.drawsDirectly) {
    // Refers to the local start or end pointer. Pointing it at the saved background below leaves
    // the instance's own pointer alone, whereas the blit writes into the instance's surface.
    cSurfaceHandle*& state = instance.mode == kTransitionAppears ? start : end;
    if (flags & transitions::kWantsRealBackground) {
      windowSurface->BlitRect(*state, 0, 0, rect.left, rect.top, width, height, 0, 0, 0, 0);
    } else if (instance.background) {
      state = instance.background;
    }
  }
  std::uint32_t mode = instance.mode == kTransitionAppears ? kStepAppear : kStepDisappear;
  if (instance.keepShape) mode |= kStepKeepsShape;
  if (fromBackground) mode |= kStepFromBackground;
  const std::uint32_t ink = part ? part->ink & kSpriteInkEffect : 0;
  // The ink parameter is taken as an effect pointer for this one ink only; with other inks the
  // effect stays null.
  auto* effect = part && ink == kInkEffectObject ? reinterpret_cast<CEffectEx*>(part->inkParameter) : nullptr;
  RECT* changed = nullptr;
  // A direct transition draws on the window itself and so receives position, ink and effect.
  // Otherwise the step is rendered into the work surface, and the blit to the window applies them.
  if (instance.drawsDirectly) {
    TransitionSlotOf<transitions::StepDirectSlot>(transition, transitions::kSlotStepDirect)(
        transition, windowSurface, rect.left, rect.top, start, end, mode, &changed, instance.keepShape ? 1 : 0, ink,
        effect, 0);
  } else if (instance.work) {
    const bool clear = flags & transitions::kClearsWorkSurface;
    instance.work->BeginRendering(clear ? 1 : 0, 0);
    if (clear && !DisplayDriverDraws()) instance.work->Fill(0);
    TransitionSlotOf<transitions::StepSlot>(transition, transitions::kSlotStep)(transition, instance.work, start,
                                                                                 end, mode, &changed);
    instance.work->EndRendering();
    instance.work->Blit(*windowSurface, rect.left, rect.top, instance.keepShape ? 1 : 0, static_cast<std::int32_t>(ink),
                        reinterpret_cast<Word>(effect), 0);
  }
  AddUpdateRect(window, &rect);
}

void RestoreTransitionBackground(ObjectHeader& object, TransitionInstance& instance) {
  // Does nothing until SaveBackground has run once, since the background surface holds no window
  // pixels before that.
  if (DisplayDriverDraws() || !instance.backgroundSaved || !instance.background) return;
  PlayWindow* window = WindowOf(object);
  cSurfaceHandle* windowSurface = GetWindowSurface(window, 0);
  if (!windowSurface) return;
  // Uses the place recorded at saving, not the object's present rectangle, so the pixels go back
  // where they came from even if the object has moved.
  const RECT& saved = instance.saved;
  instance.background->BlitRect(*windowSurface, saved.left, saved.top, 0, 0, saved.right, saved.bottom, 0, 0, 0, 0);
  const RECT area{saved.left, saved.top, saved.left + saved.right, saved.top + saved.bottom};
  AddUpdateRect(window, &area);
}

void SaveBackground(ObjectHeader& object, TransitionInstance& instance) {
  if (DisplayDriverDraws() || !instance.background) return;
  cSurfaceHandle* windowSurface = GetWindowSurface(WindowOf(object), 0);
  if (!windowSurface) return;
  const RECT rect = ObjectRect(object);
  // Here right and bottom hold width and height, not edges: an object from 10 to 74 is saved with
  // left 10 and right 64. The restore adds them up again to get the edge 74.
  instance.saved = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  windowSurface->BlitRect(*instance.background, 0, 0, rect.left, rect.top, instance.saved.right,
                          instance.saved.bottom, 0, 0, 0, 0);
  instance.backgroundSaved = true;
}

}  // namespace

bool StartObjectTransition(ObjectHeader& object, std::int32_t code) {
  ObjectMotion* motion = MotionOf(&object);
  if (!motion || !object.runHeader) return false;
  const std::uint8_t* record = TransitionRecordOf(object, code);
  if (!record) return false;
  const ObjectSprite* part = SpriteOf(&object);
  const std::uint32_t ink = part ? part->ink : 0;
  const bool keepShape = ink & kSpriteInkTransparent;

  cSurfaceHandle* made = nullptr;
  cSurfaceHandle bank;
  bool fromBank = false;
  cSurfaceHandle* image = nullptr;
  // Without animations, only an extension that supplies a surface can fade. That surface is merely
  // borrowed, so it is not released below.
  if (!(object.flags & kObjectHasAnimations)) {
    const ExtensionRunRoutines* routines = object.kind >= kFirstExtensionKind ? ExtensionRoutinesOf(object) : nullptr;
    if (!routines || !routines->getRunObjectSurface) return false;
    image = routines->getRunObjectSurface(&object);
  } else {
    const bool hasColour = Load<std::uint32_t>(record + kTransitionFlagsAt) & kTransitionHasColour;
    // Request 0 is used only when the record has a colour and the ink is transparent; the other
    // combinations ask for the plain image.
    const std::int32_t request = !hasColour || !keepShape ? kRequestPlainImage : 0;
    made = TransformedImage(object, ink);
    if (made) {
      image = made;
    } else if (GetImageSurface(object.runHeader->mediaApp, motion->image, &bank, request) && bank.IsValid()) {
      fromBank = true;
      image = &bank;
    }
  }
  TransitionInstance* instance =
      image ? CreateTransitionInstance(record, *image, code == kAppearTransition ? kTransitionAppears
                                                                                 : kTransitionDisappears,
                                       keepShape)
            : nullptr;
  // The picture is given up as soon as the instance exists, so the instance must not go on relying
  // on this surface.
  if (fromBank) ReleaseImageSurface(&bank);
  DeleteSurface(made);
  if (!instance) return false;
  StartTransition(instance->object, Load<std::uint32_t>(record + kTransitionDurationAt));
  // Stored last, so a failed start leaves the slot as it was.
  InstanceSlot(*motion, code == kDisappearTransition) = instance;
  return true;
}

bool ObjectTransitionRunning(const void* transition) {
  const auto* instance = static_cast<const TransitionInstance*>(transition);
  return instance && !TransitionFinished(instance->object);
}

void EndObjectTransition(void*& transition) {
  FreeTransitionInstance(static_cast<TransitionInstance*>(transition));
  transition = nullptr;
}

Word StepObjectTransition(ObjectHeader& object, std::int32_t code, Word) {
  ObjectMotion* motion = MotionOf(&object);
  if (!motion) return 0;
  // The state bit picks the slot, so it must be set before the fade-out sprite gets its first
  // call; otherwise the appear slot is used.
  TransitionInstance*& slot = InstanceSlot(*motion, (object.state & kStateDisappearing) != 0);
  if (!slot) return 0;
  switch (code) {
    case kOwnerDraw:
      DrawStep(object, *slot);
      return 0;
    case kOwnerRestore:
      RestoreTransitionBackground(object, *slot);
      return 0;
    case kOwnerSave:
      SaveBackground(object, *slot);
      return 0;
    // The one code that returns 1. A call arriving afterwards finds the slot empty and returns 0
    // above.
    case kOwnerDeleted:
      FreeTransitionInstance(slot);
      slot = nullptr;
      return 1;
    default:
      return 0;
  }
}

}  // namespace qvx::player
