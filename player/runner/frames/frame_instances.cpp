/*
 * Turns the stored list of a frame's starting instances into an array plus a lookup table from
 * instance number to array index, and answers questions about them. ReadFrameInstances fills both
 * and has to run before the lookups can find anything; FreeFrameInstances puts the frame back to
 * an empty list. FirstFrameInstance and NextFrameInstance walk the objects through one cursor kept
 * in the frame, so two walks of the same frame cannot be interleaved.
 */
#include <algorithm>

#include "qvx/memory.h"
#include "qvx/media_app.h"
#include "objects/display/backdrop_record.h"
#include "runner/data/block_reader.h"
#include "runner/frames/frame_loader.h"
#include "runner/frames/frame_parts.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::size_t kCheckValueSize = 4;
// Of a backdrop's property block: the obstacle type, after a u32.
constexpr std::size_t kObstacleTypeAt = 4;
constexpr std::uint32_t kObstacleCollisions = 0x1;
constexpr std::uint32_t kPlatformCollisions = 0x2;

bool IsObject(const FrameInstance& instance) { return instance.kind >= static_cast<std::int16_t>(kKindActive); }

// 0 stands for a definition that is not found. IsObject turns it away, so the object walk skips
// such an instance.
std::int16_t KindOf(ApplicationRecord& application, std::uint16_t handle) {
  const ObjectDefinition* definition = FindDefinitionByHandle(application, handle);
  return definition ? static_cast<std::int16_t>(definition->stored.kind) : 0;
}

// The table is as long as the highest number plus one: numbers 3, 7 and 5 give eight slots, of
// which three are filled. An empty list still gets one slot. When two instances share a number,
// the later one in the list takes the slot.
std::int32_t BuildInstanceMap(FrameRecord& frame) {
  std::uint16_t highest = 0;
  for (std::int32_t i = 0; i < frame.instanceCount; ++i) highest = std::max(highest, frame.instances[i].number);
  const std::uint32_t size = std::uint32_t{highest} + 1;
  if (!AllocateBlock(size, frame.instanceMap, false)) return kErrorNotEnoughMemory;
  std::fill_n(frame.instanceMap, size, kNoFrameInstance);
  for (std::int32_t i = 0; i < frame.instanceCount; ++i) {
    frame.instanceMap[frame.instances[i].number] = static_cast<std::uint16_t>(i);
  }
  frame.instanceMapSize = size;
  return 0;
}

// The cursor is left one past the instance returned. With kinds 1, 2, 0, 2 the first step returns
// index 1 and leaves 2, the next returns index 3 and leaves 4, and further steps give null.
FrameInstance* NextObjectFrom(FrameRecord& frame, std::int32_t start) {
  for (std::int32_t i = std::max(start, 0); i < frame.instanceCount; ++i) {
    if (IsObject(frame.instances[i])) {
      frame.instanceIterator = i + 1;
      return &frame.instances[i];
    }
  }
  frame.instanceIterator = frame.instanceCount;
  return nullptr;
}

std::uint32_t CollisionKindOf(ApplicationRecord& application, const FrameInstance& instance) {
  if (instance.kind != kKindBackdrop && instance.kind != kKindQuickBackdrop) return 0;
  const ObjectDefinition* definition = FindDefinitionByHandle(application, instance.definitionHandle);
  if (!definition || !definition->properties) return 0;
  BlockReader block(definition->properties, GetMemorySize(definition->properties));
  block.Seek(kObstacleTypeAt);
  switch (block.U16()) {
    case kObstacle:
      return block.ok() ? kObstacleCollisions : 0;
    case kObstaclePlatform:
      return block.ok() ? kPlatformCollisions : 0;
    default:
      return 0;
  }
}

}  // namespace

std::int32_t ReadFrameInstances(ApplicationRecord& application, FrameRecord& frame,
                                std::span<const std::uint8_t> body) {
  FreeFrameInstances(frame);
  BlockReader reader(body);
  const std::uint16_t stored = reader.U16();
  // The position is subtracted only after ok(), so the difference cannot wrap. Three records of 20
  // bytes need 60 bytes plus 4 for the check value after the count.
  if (!reader.ok() || body.size() - reader.position() < std::size_t{stored} * sizeof(StoredFrameInstance) +
                                                           kCheckValueSize) {
    return kErrorFile;
  }
  const std::size_t records = reader.position();
  reader.Skip(std::size_t{stored} * sizeof(StoredFrameInstance));
  const std::uint32_t check = reader.U32();
  const bool signedByAuthor =
      kSignedInstanceBuilds.Holds(application.fileHeader.authoringBuild) && check == application.headerChecksum;
  // A failed check counts as an empty list and not as an error: the load goes on with no instances
  // and a one-slot map.
  const std::uint16_t count = signedByAuthor ? stored : 0;

  if (!AllocateBlock(std::size_t{count} + 1, frame.instances)) return kErrorNotEnoughMemory;
  reader.Seek(records);
  for (std::uint16_t i = 0; i < count; ++i) {
    FrameInstance& instance = frame.instances[i];
    instance.number = reader.U16();
    instance.definitionHandle = reader.U16();
    instance.x = reader.Read<std::int32_t>();
    instance.y = reader.Read<std::int32_t>();
    instance.parentType = reader.U16();
    instance.parentHandle = reader.U16();
    instance.layer = reader.U16();
    // Read to stay in step: the reads of one pass come to 20 bytes, and the next record is taken
    // from wherever they end.
    reader.U16();
    instance.kind = KindOf(application, instance.definitionHandle);
  }
  frame.instanceCount = count;
  return BuildInstanceMap(frame);
}

void FreeFrameInstances(FrameRecord& frame) {
  FreeBlock(frame.instances);
  FreeBlock(frame.instanceMap);
  frame.instanceCount = 0;
  frame.instanceMapSize = 0;
  frame.instanceIterator = 0;
}

FrameInstance* FindFrameInstance(FrameRecord& frame, std::int32_t number) {
  if (number < 0 || static_cast<std::uint32_t>(number) >= frame.instanceMapSize || !frame.instanceMap) return nullptr;
  // Empty slots are told apart by the comparison below, so kNoFrameInstance must not be smaller
  // than the instance count.
  const std::uint16_t index = frame.instanceMap[number];
  return index < frame.instanceCount ? &frame.instances[index] : nullptr;
}

FrameInstance* FirstFrameInstance(FrameRecord& frame) { return NextObjectFrom(frame, 0); }

FrameInstance* NextFrameInstance(FrameRecord& frame) { return NextObjectFrom(frame, frame.instanceIterator); }

std::uint32_t GetFrameCollisionKinds(ApplicationRecord& application, const FrameRecord& frame) {
  std::uint32_t kinds = frame.collisionKinds;
  for (std::int32_t i = 0; i < frame.instanceCount; ++i) {
    const FrameInstance& instance = frame.instances[i];
    // The bits are combined, so one obstacle and one platform on this layer give 3, however many
    // more there are.
    if (instance.layer == 0) kinds |= CollisionKindOf(application, instance);
  }
  return kinds;
}

bool DisplayIs8Bit() { return Globals().displayModePrivate == kMode8Bit; }

}  // namespace qvx::player
