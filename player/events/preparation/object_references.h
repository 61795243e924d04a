// What the object references of a frame's event records stand for, as
// preparation resolves them: an object-info number becomes the index of its
// ObjectInfo, a qualifier number the offset of its object list with bit 15
// set. A reference that names nothing is -1, which selects nothing.
#pragma once

#include <cstdint>

#include "events/selection/object_lists.h"
#include "qvx/run_header.h"

namespace qvx::player {

inline constexpr std::int16_t kUnresolvedReference = -1;

// For a plain number, the index of the first ObjectInfo numbered so; for a
// number with bit 15, the list offset of the frame's qualifier entry of
// that number and kind, with bit 15 set.
std::int16_t ResolveObjectReference(RunHeader& header, std::uint16_t number, std::int16_t kind);

// Calls visit(index) for each ObjectInfo a resolved reference stands for:
// the index itself, or the members of its qualifier's list in list order.
// Walks nest freely: each call keeps its own place.
template <typename Visit>
void ForEachReferenceMember(RunHeader& header, std::int16_t reference, Visit&& visit) {
  const ObjectList list = ResolveObjectList(header, reference);
  if (list.info) {
    visit(static_cast<std::int16_t>(list.info - header.state->objectInfos));
    return;
  }
  for (const QualifierMember* member = list.first; member != list.last; ++member) visit(member->index);
}

// The object flags of the ObjectInfo's definition (its property block's,
// which its objects take at creation); 0 while the block is not loaded.
std::uint32_t ObjectFlagsOf(RunHeader& header, const ObjectInfo& info);

// Whether objects of the kind are drawn as plain library sprites (so that
// their sprites answer collision and point tests): the first ObjectInfo of
// the kind has a library sprite and is not drawn by the runtime; true when
// no ObjectInfo has the kind.
bool KindUsesLibrarySprites(RunHeader& header, std::int16_t kind);

}  // namespace qvx::player
