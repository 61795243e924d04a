// Walking a chain of event groups that nothing has checked yet: each group,
// record and parameter is checked against what holds it (the buffer, its
// group, its record) before anything in it is read, and the first one that
// does not fit ends the walk with a refusal. The rules are those every
// later walker relies on:
// - the chain ends with a group size of 0 inside the buffer; every other
//   group is at least its 16-byte header and lies inside the buffer;
// - a group's records fill it exactly: first as many conditions (negative
//   codes, 16-byte headers) as it counts, then as many actions (14 bytes);
// - a record counts no negative number of parameters, and each parameter
//   is at least its 4-byte head and lies inside the record.
// The widening reads its 8-bit source this way, and the validator the
// events that are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "events/records/event_layout.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

// What a walk tells its visitor, in chain order; each step may refuse
// (false), which ends the walk. Visitors hide the steps they use.
struct CheckedWalkVisitor {
  bool Group(std::size_t offset, const std::byte* group) { return true; }
  bool Record(const std::byte* record, std::size_t size, bool condition) { return true; }
  bool Parameter(const std::byte* parameter, std::size_t size, std::int16_t code) { return true; }
  bool RecordEnd() { return true; }
  bool GroupEnd() { return true; }
  // The offset of the size word that ends the chain.
  bool ChainEnd(std::size_t offset) { return true; }
};

namespace checked_walk {

template <typename Visitor>
bool WalkParameters(const std::byte* record, std::size_t size, bool condition, Visitor& visitor) {
  const auto count = static_cast<std::int8_t>(record[kRecordParameterCount]);
  if (count < 0) return false;
  std::size_t at = condition ? kConditionHeaderSize : kActionHeaderSize;
  for (int i = 0; i < count; ++i) {
    if (size - at < kParameterHeaderSize) return false;
    const std::int16_t parameterSize = Load<std::int16_t>(record + at);
    if (parameterSize < static_cast<std::int16_t>(kParameterHeaderSize) ||
        static_cast<std::size_t>(parameterSize) > size - at) {
      return false;
    }
    const auto code = Load<std::int16_t>(record + at + kParameterCode);
    if (!visitor.Parameter(record + at, static_cast<std::size_t>(parameterSize), code)) return false;
    at += static_cast<std::size_t>(parameterSize);
  }
  return true;
}

template <typename Visitor>
bool WalkRecords(const std::byte* group, std::size_t size, Visitor& visitor) {
  const auto conditions = static_cast<std::uint8_t>(group[kGroupConditionCount]);
  const auto actions = static_cast<std::uint8_t>(group[kGroupActionCount]);
  std::size_t at = kEventGroupHeaderSize;
  for (int i = 0; i < conditions + actions; ++i) {
    const bool condition = i < conditions;
    const std::size_t header = condition ? kConditionHeaderSize : kActionHeaderSize;
    if (size - at < header) return false;
    const std::int16_t recordSize = Load<std::int16_t>(group + at);
    if (recordSize < static_cast<std::int16_t>(header) || static_cast<std::size_t>(recordSize) > size - at) {
      return false;
    }
    if (IsConditionCode(Load<std::uint32_t>(group + at + kRecordCode)) != condition) return false;
    const std::byte* record = group + at;
    if (!visitor.Record(record, static_cast<std::size_t>(recordSize), condition) ||
        !WalkParameters(record, static_cast<std::size_t>(recordSize), condition, visitor) || !visitor.RecordEnd()) {
      return false;
    }
    at += static_cast<std::size_t>(recordSize);
  }
  return at == size;
}

}  // namespace checked_walk

template <typename Visitor>
bool WalkCheckedEvents(std::span<const std::byte> buffer, Visitor& visitor) {
  std::size_t at = 0;
  for (;;) {
    if (buffer.size() - at < sizeof(std::int16_t)) return false;
    const std::int32_t size = -static_cast<std::int32_t>(Load<std::int16_t>(buffer.data() + at));
    if (size == 0) return visitor.ChainEnd(at);
    if (size < static_cast<std::int32_t>(kEventGroupHeaderSize) || static_cast<std::size_t>(size) > buffer.size() - at) {
      return false;
    }
    const std::byte* group = buffer.data() + at;
    if (!visitor.Group(at, group) || !checked_walk::WalkRecords(group, static_cast<std::size_t>(size), visitor) ||
        !visitor.GroupEnd()) {
      return false;
    }
    at += static_cast<std::size_t>(size);
  }
}

}  // namespace qvx::player
