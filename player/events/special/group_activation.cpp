/*
 * Switches nested event groups on and off by rewriting flags inside the frame's event data.
 * ReferencedGroup turns an action's parameter into a start marker, whose byte offset goes to
 * ActivateNestedGroup or DeactivateNestedGroup. These change the marker's own kDefinitionInactive
 * flag and, when that changes whether the group is in force, have SpreadState carry the change to
 * the groups inside. The definition flags are the only memory of why a group is off, so the
 * decision to spread rests on their values before the change.
 */
#include "events/special/group_activation.h"

#include <cstdint>

#include "events/common/common_records.h"
#include "events/event_groups.h"
#include "events/special/special_object.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kOnceAfterActivationCode = EventCode(-23, kSpecialKind);

std::span<std::byte> FrameEvents(RunHeader& header) {
  // With an empty span ReferencedGroup finds nothing, so no offset is ever computed from a null
  // start.
  if (!header.frame || !header.frame->events) return {};
  return {header.frame->events, header.frame->eventsSize};
}

void MarkGroup(EventGroupView& group, bool disable) {
  const std::uint16_t flags = group.Flags();
  group.SetFlags(static_cast<std::uint16_t>(disable ? flags | kGroupInactive : flags & ~kGroupInactive));
}

// Disables or enables the group that starts at `offset` and what it holds.
// A nested group is entered when its own state lets it follow (it is
// walked with the same rules), else passed over to its end.
void SpreadState(std::span<std::byte> events, std::size_t offset, bool disable) {
  int depth = 0;
  int passing = 0;  // the depth of the nested group passed over, or 0
  ForEachEventGroupFrom(events, offset, [&](EventGroupView group) {
    const std::uint32_t code = group.FirstCode();
    // The first group visited is the start marker itself, whose definition flags the caller has
    // already updated.
    if (depth == 0) {
      MarkGroup(group, disable);
      depth = 1;
      return true;
    }
    if (code == kGroupStartCode) {
      ++depth;
      if (passing) return true;
      std::byte* definition = group.DefinitionFlags();
      const std::uint16_t flags = definition ? Load<std::uint16_t>(definition) : 0;
      bool enters = !(flags & kDefinitionInactive);
      // When disabling, a nested group already marked as inside an inactive one needs no second
      // walk. When enabling, that mark is expected, so only the group's own flag counts.
      if (disable) enters = enters && !(flags & kDefinitionInsideInactive);
      // Updated even for a group that is not entered: one deactivated itself stays off now, but
      // can be enabled later by its own activation.
      if (definition) {
        Store(definition, static_cast<std::uint16_t>(disable ? flags | kDefinitionInsideInactive
                                                             : flags & ~kDefinitionInsideInactive));
      }
      if (enters) {
        MarkGroup(group, disable);
      } else {
        // With the outer group at depth 1, a nested start makes depth 2 and passing 2. A group
        // inside that one goes to 3 and back to 2, still passed over; the end that brings 1 clears
        // passing.
        passing = depth;
      }
      return true;
    }
    if (code == kGroupEndCode) {
      --depth;
      if (passing) {
        if (depth < passing) passing = 0;
        return true;
      }
      MarkGroup(group, disable);
      // False at the outer group's own end marker, once it is marked, which stops the walk before
      // the groups that follow.
      return depth > 0;
    }
    if (passing) return true;
    MarkGroup(group, disable);
    // Groups passed over keep their mark, as they are not being activated.
    if (!disable && code == kOnceAfterActivationCode) group.SetFlags(group.Flags() & ~kGroupRanOnce);
    return true;
  });
}

// The definition flags of the start marker at `offset`, or null.
std::byte* DefinitionAt(std::span<std::byte> events, std::size_t offset) {
  std::byte* flags = nullptr;
  ForEachEventGroupFrom(events, offset, [&](const EventGroupView& group) {
    if (group.FirstCode() == kGroupStartCode) flags = group.DefinitionFlags();
    return false;
  });
  return flags;
}

void SwitchReferencedGroup(RunHeader& header, std::byte* record, bool activate) {
  const std::span<std::byte> events = FrameEvents(header);
  const std::byte* group = ReferencedGroup(header, ActionParameter(record, 0));
  if (!group) return;
  const auto offset = static_cast<std::size_t>(group - events.data());
  if (activate) {
    ActivateNestedGroup(events, offset);
  } else {
    DeactivateNestedGroup(events, offset);
  }
}

}  // namespace

std::byte* ReferencedGroup(RunHeader& header, const std::byte* parameter) {
  const std::span<std::byte> events = FrameEvents(header);
  // The range tests come before the loads, so the size and code are read only from bytes within
  // the events.
  if (!parameter || events.empty() || parameter < events.data() ||
      parameter + kGroupReferenceParameterSize > events.data() + events.size() ||
      Load<std::int16_t>(parameter) < static_cast<std::int16_t>(kGroupReferenceParameterSize) ||
      Load<std::int16_t>(parameter + kParameterCode) != kParameterGroupReference) {
    return nullptr;
  }
  // The stored distance counts from the parameter's head and may be negative: a parameter at 500
  // holding -300 aims at 200. The sum is 64 bits wide so that it cannot wrap.
  const std::int64_t target = (parameter - events.data()) + std::int64_t{Load<std::int32_t>(parameter + kParameterHeaderSize)};
  if (target < 0 || static_cast<std::uint64_t>(target) + kEventGroupHeaderSize > events.size()) return nullptr;
  std::byte* found = nullptr;
  ForEachEventGroupFrom(events, static_cast<std::size_t>(target), [&](const EventGroupView& group) {
    if (group.FirstCode() == kGroupStartCode) found = group.at;
    return false;
  });
  return found;
}

void DeactivateNestedGroup(std::span<std::byte> events, std::size_t offset) {
  std::byte* definition = DefinitionAt(events, offset);
  if (!definition) return;
  const auto flags = Load<std::uint16_t>(definition);
  Store(definition, static_cast<std::uint16_t>(flags | kDefinitionInactive));
  // Tests the old flags: if the group was already off, by itself or through an enclosing one, its
  // contents are marked and only its own flag is recorded.
  if (!(flags & (kDefinitionInactive | kDefinitionInsideInactive))) SpreadState(events, offset, true);
}

void ActivateNestedGroup(std::span<std::byte> events, std::size_t offset) {
  std::byte* definition = DefinitionAt(events, offset);
  if (!definition) return;
  const auto flags = Load<std::uint16_t>(definition);
  Store(definition, static_cast<std::uint16_t>(flags & ~kDefinitionInactive));
  // While an enclosing group is off only the flag is cleared, which lets that group's later
  // activation enter this one.
  if ((flags & kDefinitionInactive) && !(flags & kDefinitionInsideInactive)) SpreadState(events, offset, false);
}

void ActionActivateGroup(RunHeader& header, std::byte* record) { SwitchReferencedGroup(header, record, true); }
void ActionDeactivateGroup(RunHeader& header, std::byte* record) { SwitchReferencedGroup(header, record, false); }

}  // namespace qvx::player
