/*
 * Answers draw requests for the sprites of backdrop items. Both callbacks first trace the sprite
 * back to its frame instance; a sprite that no instance claims gets 0, the others get 1 even when
 * nothing could be drawn. The shape callback then reads the item afresh and paints into the
 * window's surface, while the object callback hands over to DrawObject.
 */
#include "objects/display/backdrop_sprites.h"

#include <algorithm>
#include <iterator>

#include "objects/display/backdrop_items.h"
#include "objects/display/frame_shape.h"
#include "objects/display/layer_geometry.h"
#include "objects/object_display_support.h"
#include "objects/object_instances.h"
#include "qvx/frame_instance.h"
#include "qvx/play_windows.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr Word kHandled = 1;
constexpr Word kNotOurs = 0;

// The item whose sprite it is, and which of its copies it shows (-1: none).
FrameInstance* ItemOf(Sprite* sprite, std::int32_t& slot) {
  auto* instance = reinterpret_cast<FrameInstance*>(sprite->userData);
  slot = -1;
  if (!instance) return nullptr;
  // The sprite's user data is not enough: the instance must also list the sprite among its own.
  // The place in that list is the copy's slot, so the second entry gives slot 1.
  const auto found = std::find(std::begin(instance->sprites), std::end(instance->sprites), sprite);
  if (found == std::end(instance->sprites)) return nullptr;
  slot = static_cast<std::int32_t>(found - std::begin(instance->sprites));
  return instance;
}

}  // namespace

Word WINAPI ShapeSpriteCallback(Sprite* sprite, std::int32_t code, Word) {
  std::int32_t slot = -1;
  FrameInstance* instance = ItemOf(sprite, slot);
  if (!instance) return kNotOurs;
  ApplicationRecord* application = Globals().application;
  if (code != kOwnerDraw || !application || !application->currentFrame) return kHandled;
  FrameRecord& frame = *application->currentFrame;
  cSurfaceHandle* surface = GetWindowSurface(application->framePlayWindow, 0);
  const FrameLayer* layer = LayerAt(frame, instance->layer);
  if (!surface || !layer || !frame.instances) return kHandled;
  // Pointer distance gives the item's index, so the instance has to be an element of the frame's
  // array.
  const auto index = static_cast<std::int32_t>(instance - frame.instances);
  const std::optional<BackdropItem> item = ReadBackdropItem(*application, frame.runHeader, frame, index);
  if (!item || !item->shape) return kHandled;
  // The slot moves the item's rectangle to the copy that this sprite stands for.
  const RECT rect = CopyRect(item->WindowRect(frame, DisplayOffsetOf(frame, *layer)), slot, frame);
  const std::uint32_t ink = item->InkWord();
  DrawFrameShape(*surface, *item->shape, rect.left, rect.top, item->width, item->height, 0,
                 static_cast<std::uint16_t>(ink), item->InkParameter(*application), ink & kSpriteInkSmoothing);
  AddUpdateRect(application->framePlayWindow, &rect);
  return kHandled;
}

Word WINAPI ObjectBackdropSpriteCallback(Sprite* sprite, std::int32_t code, Word) {
  std::int32_t slot = -1;
  FrameInstance* instance = ItemOf(sprite, slot);
  if (!instance) return kNotOurs;
  const ApplicationRecord* application = Globals().application;
  if (code != kOwnerDraw || !application || !application->currentFrame) return kHandled;
  RunHeader* header = application->currentFrame->runHeader;
  if (!header) return kHandled;
  // The slot plays no part here: the object is looked up by its instance number.
  if (ObjectHeader* object = FindObjectByFrameInstance(*header, instance->number)) DrawObject(*object);
  return kHandled;
}

}  // namespace qvx::player
