/*
 * Turns a frame instance into one uniform item, whether it is a shape, an image backdrop or a live
 * object acting as a backdrop. ReadBackdropItem checks the index and sends the instance by its
 * kind to one of two readers, which test the property block's size before loading from it and
 * return nothing when it cannot be used. The item keeps pointers to the instance, definition and
 * object instead of copies, so it must not outlive them. Its methods then work out place, ink and
 * mask on demand, and ItemsOf gives the index range to read for a layer.
 */
#include "objects/display/backdrop_items.h"

#include <algorithm>
#include <span>

#include "objects/display/backdrop_record.h"
#include "objects/display/effects.h"
#include "objects/object_display_support.h"
#include "objects/object_instances.h"
#include "objects/object_walk.h"
#include "qvx/collision_mask.h"
#include "qvx/images.h"
#include "qvx/memory.h"
#include "runner/data/unaligned.h"
#include "runner/definitions/object_definitions.h"

namespace qvx::player {

namespace {

// The property block of kinds 0 and 1.
constexpr std::size_t kObstacleTypeAt = 4;
constexpr std::size_t kBoxCollisionAt = 6;
constexpr std::size_t kWidthAt = 8;
constexpr std::size_t kHeightAt = 12;
// Image number and shape record share offset 16; the instance's kind decides which is there.
constexpr std::size_t kImageAt = 16;
constexpr std::size_t kShapeAt = 16;
constexpr std::size_t kImageBlockSize = kImageAt + 2;
constexpr std::size_t kShapeBlockSize = kShapeAt;

// Objects: the property flag byte's backdrop bit, and the second flag
// word's obstacle type (bits 4-5) and rectangle bit.
constexpr std::uint8_t kPropertiesBackdrop = 0x02;
// A second flag word of 0x24 gives obstacle type 2 (0x24 >> 4, low two bits) and has the rectangle
// bit set.
constexpr std::uint16_t kSecondObstacleShift = 4;
constexpr std::uint16_t kSecondRectangle = 0x04;

std::span<const std::uint8_t> PropertiesOf(const ObjectDefinition& definition) {
  // A missing block becomes an empty span, which then fails the readers' size tests.
  if (!definition.properties) return {};
  return {definition.properties, GetMemorySize(definition.properties)};
}

std::optional<BackdropItem> ReadFrameItem(ApplicationRecord& application, FrameInstance& instance) {
  ObjectDefinition* definition = FindDefinitionByHandle(application, instance.definitionHandle);
  if (!definition) return std::nullopt;
  const std::span<const std::uint8_t> block = PropertiesOf(*definition);
  // An image backdrop needs 18 bytes, up to the end of its image number. A shape needs only 16,
  // enough for the height at 12, so its shape record may be absent.
  if (block.size() < (instance.kind == kKindQuickBackdrop ? kImageBlockSize : kShapeBlockSize)) return std::nullopt;
  BackdropItem item;
  item.instance = &instance;
  item.definition = definition;
  item.kind = instance.kind;
  item.obstacleType = Load<std::uint16_t>(block.data() + kObstacleTypeAt);
  item.width = Load<std::int32_t>(block.data() + kWidthAt);
  item.height = Load<std::int32_t>(block.data() + kHeightAt);
  if (instance.kind == kKindQuickBackdrop) {
    item.image = Load<std::uint16_t>(block.data() + kImageAt);
    item.byRectangle = Load<std::uint16_t>(block.data() + kBoxCollisionAt) != 0;
  } else {
    item.shape = ReadShapeRecord(block, kShapeAt);
    // Shapes have no mask: they collide by their rectangle, whatever
    // their box flag says.
    item.byRectangle = true;
  }
  // A zone is kept as a rectangle, so an image's mask plays no part in it.
  if (item.obstacleType == kObstacleZone) item.byRectangle = true;
  return item;
}

std::optional<BackdropItem> ReadObjectItem(ApplicationRecord& application, RunHeader* header,
                                           FrameInstance& instance) {
  if (!header) return std::nullopt;
  ObjectDefinition* definition = FindDefinitionByHandle(application, instance.definitionHandle);
  if (!definition) return std::nullopt;
  const std::span<const std::uint8_t> block = PropertiesOf(*definition);
  // The size must cover both bytes of the second flag word, which is loaded whole below.
  if (block.size() <= kPropertySecondFlags + 1 || !(block[kPropertyObjectFlags] & kPropertiesBackdrop)) {
    return std::nullopt;
  }
  ObjectHeader* object = FindObjectByFrameInstance(*header, instance.number);
  if (!object || !IsAlive(*object)) return std::nullopt;
  const std::uint16_t second = Load<std::uint16_t>(block.data() + kPropertySecondFlags);
  BackdropItem item;
  item.instance = &instance;
  item.definition = definition;
  item.object = object;
  item.kind = instance.kind;
  const std::uint16_t obstacle = (second >> kSecondObstacleShift) & 3;
  // The two bits can hold values that do not collide; those are folded into kObstacleNone.
  item.obstacleType = Collides(obstacle) ? obstacle : kObstacleNone;
  item.byRectangle = second & kSecondRectangle;
  // Size comes from the running object, not its definition, so it is the size at the time of
  // reading.
  item.width = object->width;
  item.height = object->height;
  return item;
}

}  // namespace

POINT BackdropItem::FramePosition() const {
  // An object's position is that of its hot spot: x 200 with hot spot 16 puts the left edge at
  // 184. Instances already store their corner.
  if (object) return {object->x - object->hotSpotX, object->y - object->hotSpotY};
  return {instance->x, instance->y};
}

RECT BackdropItem::WindowRect(const FrameRecord& frame, POINT layerOffset) const {
  const POINT position = FramePosition();
  const POINT offset = object ? POINT{frame.scrollX, frame.scrollY} : layerOffset;
  const std::int32_t left = position.x - offset.x;
  const std::int32_t top = position.y - offset.y;
  return {left, top, left + width, top + height};
}

std::uint32_t BackdropItem::InkWord() const { return definition->stored.inkEffect; }

Word BackdropItem::InkParameter(const ApplicationRecord& application) const {
  // For an effect object ink the word carries a pointer, otherwise a plain number, so callers must
  // check the ink before using it.
  if (IsEffectObjectInk(InkWord())) return reinterpret_cast<Word>(DefinitionEffect(application, *definition));
  return static_cast<Word>(definition->stored.unread12);
}

const CollisionMask* BackdropItem::Mask(const ApplicationRecord& application, bool platform, bool* hasRoutine) const {
  // Stays true for shapes and images too. Only an object whose extension lacks the routine gives
  // false, which lets a caller tell that case from a routine that returned no mask.
  if (hasRoutine) *hasRoutine = true;
  if (object) {
    const ExtensionRunRoutines* routines = ExtensionRoutinesOf(*object);
    if (!routines || !routines->getRunObjectCollisionMask) {
      if (hasRoutine) *hasRoutine = false;
      return nullptr;
    }
    return reinterpret_cast<const CollisionMask*>(routines->getRunObjectCollisionMask(object, platform ? 1 : 0));
  }
  if (kind != kKindQuickBackdrop) return nullptr;
  return GetImageMask(application.mediaApp, image, platform ? kImageMaskPlatform : 0);
}

std::optional<BackdropItem> ReadBackdropItem(ApplicationRecord& application, RunHeader* header, FrameRecord& frame,
                                             std::int32_t index) {
  if (!frame.instances || index < 0 || index >= frame.instanceCount) return std::nullopt;
  FrameInstance& instance = frame.instances[index];
  if (instance.kind == kKindBackdrop || instance.kind == kKindQuickBackdrop) return ReadFrameItem(application, instance);
  if (instance.kind >= kKindActive) return ReadObjectItem(application, header, instance);
  return std::nullopt;
}

LayerItems ItemsOf(const FrameRecord& frame, const FrameLayer& layer) {
  // Clamped to 0 or more so that the unsigned comparisons below cannot see a negative count as a
  // huge one.
  const std::int32_t instances = frame.instances ? std::max(frame.instanceCount, 0) : 0;
  const auto first = static_cast<std::int32_t>(std::min<std::uint32_t>(layer.stored.firstBackdrop, instances));
  // With 10 instances, a layer starting at 8 with 5 items gets 2; one starting at 12 is moved to
  // 10 and gets 0.
  const auto count = static_cast<std::int32_t>(std::min<std::uint32_t>(layer.stored.backdropCount, instances - first));
  return {first, count};
}

}  // namespace qvx::player
