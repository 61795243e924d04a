// The walkers declared in event_groups.h.
#pragma once

#include "runner/data/unaligned.h"

namespace qvx::player {

// Steps through variable-sized items by offset, from groups to the records of a group to the
// parameters of a record, and hands a callback views or pointers into the buffer itself. A size
// must cover at least the item's header and end within what encloses it before the callback sees
// the item, which also means that the offset moves forward on every step.
template <typename Visit>
void ForEachEventGroup(std::span<std::byte> buffer, Visit&& visit) {
  std::size_t offset = 0;
  while (offset + kEventGroupHeaderSize <= buffer.size()) {
    const std::int16_t stored = Load<std::int16_t>(buffer.data() + offset);
    // Sizes are stored negated; 0 ends the chain.
    const std::int32_t size = -static_cast<std::int32_t>(stored);
    if (size < static_cast<std::int32_t>(kEventGroupHeaderSize) || offset + size > buffer.size()) return;
    visit(EventGroupView{buffer.data() + offset, static_cast<std::size_t>(size)});
    offset += static_cast<std::size_t>(size);
  }
}

// `offset` has to be the start of a group, since any other position would have unrelated bytes
// read as a size.
template <typename Visit>
void ForEachEventGroupFrom(std::span<std::byte> buffer, std::size_t offset, Visit&& visit) {
  while (offset + kEventGroupHeaderSize <= buffer.size()) {
    const std::int32_t size = -static_cast<std::int32_t>(Load<std::int16_t>(buffer.data() + offset));
    if (size < static_cast<std::int32_t>(kEventGroupHeaderSize) || offset + size > buffer.size()) return;
    if (!visit(EventGroupView{buffer.data() + offset, static_cast<std::size_t>(size)})) return;
    offset += static_cast<std::size_t>(size);
  }
}

template <typename Visit>
void ForEachEventRecord(const EventGroupView& group, Visit&& visit) {
  // Both counts are unsigned, so a stored byte of 200 means 200 records and not -56.
  const auto conditions = static_cast<std::uint8_t>(group.at[kGroupConditionCount]);
  const auto actions = static_cast<std::uint8_t>(group.at[kGroupActionCount]);
  std::size_t offset = kEventGroupHeaderSize;
  for (int i = 0; i < conditions + actions; ++i) {
    if (offset + kActionHeaderSize > group.size) return;
    const std::int16_t size = Load<std::int16_t>(group.at + offset);
    // A negative size becomes 0 and fails the next test; converted directly to std::size_t it
    // would be huge and could wrap the sum.
    EventRecordView record{group.at + offset, static_cast<std::size_t>(size < 0 ? 0 : size), false};
    if (record.size < kActionHeaderSize || offset + record.size > group.size) return;
    // The code's sign tells the two kinds apart, not the position: 0xFFF9FFFA is negative, so a
    // condition. The shorter action header is checked first because the code must be read before
    // the larger minimum can apply.
    record.condition = static_cast<std::int32_t>(record.Code()) < 0;
    if (record.condition && record.size < kConditionHeaderSize) return;
    visit(record);
    offset += record.size;
  }
}

template <typename Visit>
void ForEachEventParameter(const EventRecordView& record, Visit&& visit) {
  // This count is signed, so a byte of 0x80 or more visits no parameters.
  const auto count = static_cast<std::int8_t>(record.at[kRecordParameterCount]);
  std::size_t offset = record.condition ? kConditionHeaderSize : kActionHeaderSize;
  for (int i = 0; i < count; ++i) {
    if (offset + kParameterHeaderSize > record.size) return;
    const std::int16_t size = Load<std::int16_t>(record.at + offset);
    if (size < static_cast<std::int16_t>(kParameterHeaderSize) || offset + size > record.size) return;
    const std::int16_t code = Load<std::int16_t>(record.at + offset + 2);
    // The stored size includes the header, so the data size may be 0 and callbacks have to test it
    // before reading.
    visit(code, record.at + offset + kParameterHeaderSize, static_cast<std::size_t>(size) - kParameterHeaderSize);
    offset += static_cast<std::size_t>(size);
  }
}

}  // namespace qvx::player
