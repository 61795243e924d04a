// Walking a frame's event buffer in place: the chain of groups, each with
// its conditions then its actions, each record with its parameters. Every
// step is checked against the buffer's end and the enclosing record, so a
// damaged chain ends the walk instead of leading it out of the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "events/records/event_layout.h"

namespace qvx::player {

// Group-definition flags (the first word of a kParameterGroupDefinition's data).
inline constexpr std::uint16_t kDefinitionInactiveAtStart = 0x01;
inline constexpr std::uint16_t kDefinitionInsideInactive = 0x04;
inline constexpr std::uint16_t kDefinitionInactive = 0x08;

struct EventRecordView {
  std::byte* at;
  std::size_t size;
  bool condition;

  std::uint32_t Code() const;
};

struct EventGroupView {
  std::byte* at;
  std::size_t size;

  std::uint16_t Flags() const;
  void SetFlags(std::uint16_t flags);
  // The group's first condition's code, 0 when it has none.
  std::uint32_t FirstCode() const;
  // The group-definition flags word of a group-start marker, or null.
  std::byte* DefinitionFlags() const;
};

// Calls `visit` for each group of the chain that starts at the buffer's
// start, until a group of size 0 or one that does not fit.
template <typename Visit>
void ForEachEventGroup(std::span<std::byte> buffer, Visit&& visit);

// The same from the group at `offset` on, while `visit` returns true.
template <typename Visit>
void ForEachEventGroupFrom(std::span<std::byte> buffer, std::size_t offset, Visit&& visit);

// Calls `visit` for each condition then action of the group that fits it.
template <typename Visit>
void ForEachEventRecord(const EventGroupView& group, Visit&& visit);

// Calls `visit(code, data, dataSize)` for each parameter of the record.
template <typename Visit>
void ForEachEventParameter(const EventRecordView& record, Visit&& visit);

// The groups as they must be when a frame's run starts: restriction bits
// and repeat words cleared, groups inside inactive nested groups disabled,
// record flags trimmed and running values back at their initial values.
void ResetEventGroupsForRun(std::span<std::byte> buffer);

}  // namespace qvx::player

#include "events/event_groups_walk.h"
