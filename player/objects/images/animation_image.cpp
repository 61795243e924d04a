// An image file loaded into one frame of a definition's animation: the
// frame's image slot in the property block takes the new image, and every
// instance that showed the old one shows the new.
#include <cstring>

#include "objects/animations/animation_block.h"
#include "objects/images/image_replacement.h"
#include "objects/images/instance_images.h"
#include "runner/definitions/object_definitions.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// The property block offset of the frame's image number, 0 when the
// animation, direction or frame is not there. Borrowed animations and
// directions without their own record have no slot of their own.
std::size_t FrameImageSlot(const std::uint8_t* properties, const AnimationImageReplacement& replacement) {
  const AnimationBlock block(properties);
  if (replacement.animation < 0 || replacement.animation >= block.count()) return 0;
  if (block.StoredOffset(replacement.animation) <= 0) return 0;
  const std::int32_t animation = block.AnimationAt(replacement.animation);
  if (!animation) return 0;
  const std::int16_t entry = block.DirectionEntry(animation, replacement.direction);
  if (entry < 1) return 0;
  const std::int32_t record = block.RecordAt(animation, entry);
  if (!record || replacement.frame >= block.FramesIn(record)) return 0;
  return static_cast<std::size_t>(record) + kDirectionRecordHead + static_cast<std::size_t>(replacement.frame) * 2;
}

}  // namespace

void ReplaceAnimationImage(ObjectHeader& object, const AnimationImageReplacement& replacement) {
  if (!replacement.fileName || !*replacement.fileName) return;
  if (replacement.direction < 0 || replacement.direction >= kAnimationDirections || replacement.frame < 0) return;
  RunHeader* header = object.runHeader;
  if (!header || !header->application) return;
  ApplicationRecord& application = *header->application;
  ObjectDefinition* definition =
      FindDefinitionByHandle(application, static_cast<std::uint16_t>(object.definitionHandle));
  if (!definition) return;
  if (header->state && (header->state->flags & kRunStarting)) EnsureDefinitionResources(application, *definition);
  if (!definition->properties) return;

  const std::size_t at = FrameImageSlot(definition->properties, replacement);
  if (!at) return;
  // The slot lies in read data at any byte: it is copied out and back.
  std::uint16_t slot = 0;
  std::memcpy(&slot, definition->properties + at, sizeof slot);
  const std::uint16_t old = slot;
  ImageFileParameters parameters{kImageFileParametersSize, replacement.hotSpotX,     replacement.hotSpotY,
                                 replacement.actionPointX, replacement.actionPointY, replacement.transparent};
  if (!ReplaceImageFromFile(&slot, replacement.fileName, &parameters)) return;
  std::memcpy(definition->properties + at, &slot, sizeof slot);

  ForEachInstanceImages(*header, object.definitionHandle, [&](ObjectHeader& instance, ObjectMotion& motion) {
    bool changed = false;
    for (std::int32_t* image : {&motion.image, &motion.previousImage}) {
      if (*image == old) {
        *image = slot;
        changed = true;
      }
    }
    if (changed) ShowInstanceImage(*header, instance, motion);
  });
  definition->runFlags |= kDefinitionReload;
}

}  // namespace qvx::player
