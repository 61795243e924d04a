/*
 * Event references and sprite questions are answered here by linear scans of the frame's
 * qualifiers and of the object infos. ObjectFlagsOf supplies the definition flags by which
 * KindUsesLibrarySprites judges a kind.
 */
#include "events/preparation/object_references.h"

#include "qvx/application_record.h"
#include "qvx/object_definition.h"
#include "runner/data/unaligned.h"
#include "runner/definitions/object_definitions.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

namespace {

inline constexpr std::uint32_t kHasLibrarySprite = 0x0200;
inline constexpr std::uint32_t kDrawnByRuntime = 0x1000;

}  // namespace

std::int16_t ResolveObjectReference(RunHeader& header, std::uint16_t number, std::int16_t kind) {
  // A qualifier must match in both number and kind, and its result keeps the list bit, which marks
  // it as a list offset. A plain object number is matched without regard to kind.
  if (number & kQualifierListBit) {
    const FrameRecord* frame = header.frame;
    if (!frame) return kUnresolvedReference;
    for (std::int32_t i = 0; i < frame->qualifierCount; ++i) {
      const QualifierEntry& entry = frame->qualifiers[i];
      if (entry.qualifier == number && static_cast<std::int16_t>(entry.kind) == kind) {
        return static_cast<std::int16_t>(entry.listOffset | kQualifierListBit);
      }
    }
    return kUnresolvedReference;
  }
  std::int16_t found = kUnresolvedReference;
  std::int16_t index = 0;
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    if (info.number == static_cast<std::int16_t>(number)) {
      // The result is the position in the walk, not the number: among 7, 3, 9 the number 3 gives
      // 1.
      found = index;
      return false;
    }
    ++index;
    return true;
  });
  return found;
}

std::uint32_t ObjectFlagsOf(RunHeader& header, const ObjectInfo& info) {
  if (!header.application) return 0;
  const ObjectDefinition* definition =
      FindDefinitionByHandle(*header.application, static_cast<std::uint16_t>(info.number));
  return definition && definition->properties ? Load<std::uint32_t>(definition->properties + kPropertyObjectFlags) : 0;
}

bool KindUsesLibrarySprites(RunHeader& header, std::int16_t kind) {
  // Stays true when no object has this kind.
  bool uses = true;
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    if (info.kind != kind) return true;
    const std::uint32_t flags = ObjectFlagsOf(header, info);
    // The first object of the kind decides for all of them; a missing definition reads as flags 0
    // and gives false.
    uses = (flags & kHasLibrarySprite) && !(flags & kDrawnByRuntime);
    return false;
  });
  return uses;
}

}  // namespace qvx::player
