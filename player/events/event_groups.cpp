/*
 * Reads and rewrites event groups directly in the buffer, through views that hold just a pointer
 * and a size. A reset makes three passes whose order matters. The first gives every group
 * definition its starting state, the second reads that state to disable whatever lies in inactive
 * nested groups, and the third resets the records of the groups that are not markers.
 */
#include "events/event_groups.h"

#include <cstring>
#include <vector>

namespace qvx::player {

namespace {

// As masks these clear bits 0x02, 0x40 and 0x80 of a condition's flags, and bits 0x01 and 0x10 of
// an action's.
constexpr std::uint8_t kConditionFlagsKeptAtStart = 0x3D;
constexpr std::uint8_t kActionFlagsKeptAtStart = 0xEE;

bool IsMarker(const EventGroupView& group) {
  const std::uint32_t code = group.FirstCode();
  return code == kGroupStartCode || code == kGroupEndCode;
}

// Clearing comes before setting, so a bit named in both ends up set; ResetEventGroupsForRun relies
// on this. A group without a definition is left as it is.
void UpdateDefinition(const EventGroupView& group, std::uint16_t clear, std::uint16_t set) {
  if (std::byte* flags = group.DefinitionFlags()) {
    Store(flags, static_cast<std::uint16_t>((Load<std::uint16_t>(flags) & ~clear) | set));
  }
}

std::uint16_t DefinitionOf(const EventGroupView& group) {
  const std::byte* flags = group.DefinitionFlags();
  return flags ? Load<std::uint16_t>(flags) : 0;
}

void KeepStartFlags(EventGroupView& group, std::uint16_t extra = 0) {
  group.SetFlags(static_cast<std::uint16_t>((group.Flags() & kGroupFlagsKeptAtStart) | extra));
}

// Disables the nested group that starts at `first` through its matching end
// marker, nested groups inside it included; the index after that end.
std::size_t DisableNestedGroup(std::vector<EventGroupView>& groups, std::size_t first) {
  // `depth` counts open start markers. For start, start, end, event, end it runs 1, 2, 1, 1, 0,
  // and the result is first + 5. Without a matching end, everything to the last group is disabled.
  int depth = 0;
  for (std::size_t i = first; i < groups.size(); ++i) {
    EventGroupView& group = groups[i];
    KeepStartFlags(group, kGroupInactive);
    const std::uint32_t code = group.FirstCode();
    if (code == kGroupStartCode) {
      // The outermost group is inactive by its own definition; only those nested in it are marked
      // as inside an inactive one.
      if (i != first) UpdateDefinition(group, 0, kDefinitionInsideInactive);
      ++depth;
    } else if (code == kGroupEndCode && --depth == 0) {
      return i + 1;
    }
  }
  return groups.size();
}

void ResetRecords(const EventGroupView& group) {
  std::memset(group.at + kGroupWordA, 0, 8);
  ForEachEventRecord(group, [](const EventRecordView& record) {
    auto& flags = record.at[kRecordFlags];
    flags &= std::byte{record.condition ? kConditionFlagsKeptAtStart : kActionFlagsKeptAtStart};
    ForEachEventParameter(record, [](std::int16_t code, std::byte* data, std::size_t size) {
      // The first four bytes of the data hold the initial value and the next four the running one.
      if (code == kParameterCounter && size >= 8) std::memcpy(data + 4, data, 4);
    });
  });
}

}  // namespace

std::uint32_t EventRecordView::Code() const { return Load<std::uint32_t>(at + kRecordCode); }

std::uint16_t EventGroupView::Flags() const { return Load<std::uint16_t>(at + kGroupFlags); }

void EventGroupView::SetFlags(std::uint16_t flags) { Store(at + kGroupFlags, flags); }

std::uint32_t EventGroupView::FirstCode() const {
  std::uint32_t code = 0;
  bool first = true;
  ForEachEventRecord(*this, [&](const EventRecordView& record) {
    if (first && record.condition) code = record.Code();
    // Cleared after the first record whatever its kind, so a group that opens with an action gives
    // 0.
    first = false;
  });
  return code;
}

std::byte* EventGroupView::DefinitionFlags() const {
  std::byte* flags = nullptr;
  bool first = true;
  ForEachEventRecord(*this, [&](const EventRecordView& record) {
    if (first && record.condition && record.Code() == kGroupStartCode) {
      ForEachEventParameter(record, [&](std::int16_t code, std::byte* data, std::size_t size) {
        // At least two bytes are required because callers read and write a 16-bit word here.
        if (!flags && code == kParameterGroupDefinition && size >= 2) flags = data;
      });
    }
    first = false;
  });
  return flags;
}

void ResetEventGroupsForRun(std::span<std::byte> buffer) {
  std::vector<EventGroupView> groups;
  ForEachEventGroup(buffer, [&](const EventGroupView& group) { groups.push_back(group); });

  for (EventGroupView& group : groups) {
    KeepStartFlags(group);
    if (group.FirstCode() != kGroupStartCode) continue;
    const bool inactive = DefinitionOf(group) & kDefinitionInactiveAtStart;
    // Flags 0x05 become 0x09, as the group starts inactive; flags 0x0C become 0.
    UpdateDefinition(group, kDefinitionInsideInactive | kDefinitionInactive, inactive ? kDefinitionInactive : 0);
  }

  for (std::size_t i = 0; i < groups.size();) {
    EventGroupView& group = groups[i];
    KeepStartFlags(group);
    if (group.FirstCode() == kGroupStartCode) {
      UpdateDefinition(group, kDefinitionInsideInactive, 0);
      if (DefinitionOf(group) & kDefinitionInactive) {
        // Resuming after the end marker matters: visiting the nested start markers here would
        // clear the kDefinitionInsideInactive bits just set.
        i = DisableNestedGroup(groups, i);
        continue;
      }
    }
    ++i;
  }

  for (const EventGroupView& group : groups) {
    if (!IsMarker(group)) ResetRecords(group);
  }
}

}  // namespace qvx::player
