/*
 * Builds event buffers byte by byte in memory, runs ResetEventGroupsForRun on them in place and
 * reads the same bytes back to see which flags and values changed. Small builders describe
 * conditions, actions and group markers. The encoder turns these into records, and the buffer type
 * joins them into groups while noting where each starts, so the checks can find a field again by
 * group index plus header offsets. A buffer needs its end mark added after the last group and
 * before the reset. The last test damages such a buffer at random and relies on guarded memory
 * instead of expected values.
 */
#include "events/event_groups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "support/guarded_memory.h"

namespace qvx::player {
namespace {

using Bytes = std::vector<std::byte>;

// Copies through memcpy because records and parameters follow one another without padding, so a
// field may lie at an unaligned offset. The vector must already reach past the field, as nothing
// here grows it.
void Put16(Bytes& out, std::size_t at, std::uint16_t value) { std::memcpy(out.data() + at, &value, 2); }
void Put32(Bytes& out, std::size_t at, std::uint32_t value) { std::memcpy(out.data() + at, &value, 4); }
std::uint16_t Get16(const Bytes& in, std::size_t at) {
  std::uint16_t value;
  std::memcpy(&value, in.data() + at, 2);
  return value;
}
std::uint32_t Get32(const Bytes& in, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, in.data() + at, 4);
  return value;
}

// Holds the data without its header; EncodeRecord puts the size and code words in front.
struct RawParameter {
  std::int16_t code;
  Bytes data;
};

struct RawRecord {
  std::uint32_t code;  // negative as a 32-bit word for conditions
  std::uint8_t flags;
  std::vector<RawParameter> parameters;
};

// The sign of the code picks the header size: 0xFFFFFFEF is -17 and gets a condition header,
// 0x00010002 is positive and gets an action header.
Bytes EncodeRecord(const RawRecord& record) {
  const bool condition = static_cast<std::int32_t>(record.code) < 0;
  Bytes out(condition ? kConditionHeaderSize : kActionHeaderSize);
  Put32(out, kRecordCode, record.code);
  out[kRecordFlags] = std::byte{record.flags};
  out[kRecordParameterCount] = std::byte(record.parameters.size());
  for (const RawParameter& parameter : record.parameters) {
    const std::size_t at = out.size();
    out.resize(at + kParameterHeaderSize + parameter.data.size());
    // A parameter's size word counts its own header as well as its data.
    Put16(out, at, static_cast<std::uint16_t>(kParameterHeaderSize + parameter.data.size()));
    Put16(out, at + 2, static_cast<std::uint16_t>(parameter.code));
    std::memcpy(out.data() + at + kParameterHeaderSize, parameter.data.data(), parameter.data.size());
  }
  // Written last, since the record's total size is known only once every parameter has been
  // appended.
  Put16(out, 0, static_cast<std::uint16_t>(out.size()));
  return out;
}

// Groups of the event buffer, with where each begins.
struct Buffer {
  Bytes bytes;
  // Offsets, not pointers, because each added group may reallocate the bytes.
  std::vector<std::size_t> groups;

  void AddGroup(std::uint16_t flags, const std::vector<RawRecord>& conditions, const std::vector<RawRecord>& actions,
                std::uint32_t wordA = 0, std::uint32_t wordB = 0) {
    Bytes group(kEventGroupHeaderSize);
    group[kGroupConditionCount] = std::byte(conditions.size());
    group[kGroupActionCount] = std::byte(actions.size());
    Put16(group, kGroupFlags, flags);
    Put32(group, kGroupWordA, wordA);
    Put32(group, kGroupWordB, wordB);
    // Conditions go in before actions; the two counts in the header are what tells the lists
    // apart.
    for (const auto* list : {&conditions, &actions}) {
      for (const RawRecord& record : *list) {
        const Bytes encoded = EncodeRecord(record);
        group.insert(group.end(), encoded.begin(), encoded.end());
      }
    }
    // The group's size is stored negated in 16 bits, so a group of 40 bytes begins with -40, or
    // 0xFFD8.
    Put16(group, 0, static_cast<std::uint16_t>(-static_cast<std::int32_t>(group.size())));
    groups.push_back(bytes.size());
    bytes.insert(bytes.end(), group.begin(), group.end());
  }
  // Appends two zero bytes and then 0xFFFF, so the word where another group's size would stand
  // reads 0.
  void End() {
    bytes.resize(bytes.size() + 4);
    Put16(bytes, bytes.size() - 2, 0xFFFF);
  }
  std::uint16_t Flags(std::size_t group) const { return Get16(bytes, groups[group] + kGroupFlags); }
};

// Only the first word carries flags; the rest of the data stays zero.
RawParameter Definition(std::uint16_t flags) {
  Bytes data(204);
  std::memcpy(data.data(), &flags, 2);
  return {kParameterGroupDefinition, data};
}
RawRecord Start(std::uint16_t definition) { return {kGroupStartCode, 0, {Definition(definition)}}; }
RawRecord End() { return {kGroupEndCode, 0, {}}; }
// Flags start with every bit set so that a test can see exactly which ones the reset clears.
RawRecord Always() { return {0xFFFFFFEFu, 0xFF, {}}; }
RawRecord Act(std::uint8_t flags = 0xFF) { return {0x00010002u, flags, {}}; }

// The definition flags of a group-start marker: the first word of its
// definition parameter's data.
std::uint16_t DefinitionFlags(const Buffer& buffer, std::size_t group) {
  // The marker is the group's first condition and the definition its first parameter, so the
  // headers are skipped in turn; the final 4 covers the parameter's size and code words.
  return Get16(buffer.bytes, buffer.groups[group] + kEventGroupHeaderSize + kConditionHeaderSize + 4);
}

// Group 5 closes only the nested level, so group 6 must still come out inactive, and group 7 is
// the first one outside.
TEST(EventGroupsTest, InactiveNestedGroupDisablesItsContentsThroughItsEnd) {
  Buffer buffer;
  buffer.AddGroup(0x4000 | 0x0002, {Always()}, {Act()});        // 0 active, stale inactive bit
  buffer.AddGroup(0, {Start(kDefinitionInactiveAtStart)}, {});  // 1 inactive at start
  buffer.AddGroup(0x0100, {Always()}, {Act()});                 // 2 inside
  buffer.AddGroup(0, {Start(kDefinitionInsideInactive)}, {});   // 3 nested start
  buffer.AddGroup(0, {Always()}, {Act()});                      // 4 inside the nested group
  buffer.AddGroup(0, {End()}, {});                              // 5 nested end
  buffer.AddGroup(0, {End()}, {});                              // 6 end of group 1
  buffer.AddGroup(0x0008, {Always()}, {Act()});                 // 7 after
  buffer.End();
  ResetEventGroupsForRun(buffer.bytes);

  EXPECT_EQ(buffer.Flags(0), 0);
  for (std::size_t group = 1; group <= 6; ++group) {
    EXPECT_EQ(buffer.Flags(group) & kGroupInactive, kGroupInactive) << group;
  }
  // Disabling a group adds the inactive bit without wiping unrelated flags such as 0x0100.
  EXPECT_EQ(buffer.Flags(2), kGroupInactive | 0x0100);
  EXPECT_EQ(DefinitionFlags(buffer, 1), kDefinitionInactiveAtStart | kDefinitionInactive);
  // The nested start keeps its inside-inactive bit but does not gain the inactive bit that group 1
  // receives, as it is disabled only through its parent.
  EXPECT_EQ(DefinitionFlags(buffer, 3), kDefinitionInsideInactive);
  EXPECT_EQ(buffer.Flags(7), 0);
}

// Without the inactive-at-start bit the group begins active, so both leftover bits must go and its
// contents stay enabled.
TEST(EventGroupsTest, ActiveNestedGroupLosesStaleDefinitionBits) {
  Buffer buffer;
  buffer.AddGroup(0, {Start(kDefinitionInsideInactive | kDefinitionInactive)}, {});
  buffer.AddGroup(0, {Always()}, {Act()});
  buffer.AddGroup(0, {End()}, {});
  buffer.End();
  ResetEventGroupsForRun(buffer.bytes);
  EXPECT_EQ(DefinitionFlags(buffer, 0), 0);
  EXPECT_EQ(buffer.Flags(1), 0);
}

// The parameter's data is two 32-bit words, the initial value 7 and then the running value 99; the
// reset must copy the first over the second.
TEST(EventGroupsTest, RecordsLoseRunFlagsAndRunningValuesRestart) {
  Bytes running(8);
  const std::uint32_t initial = 7;
  const std::uint32_t stale = 99;
  std::memcpy(running.data(), &initial, 4);
  std::memcpy(running.data() + 4, &stale, 4);
  Buffer buffer;
  buffer.AddGroup(0, {Always()}, {RawRecord{0x00010002u, 0xFF, {RawParameter{13, running}}}}, 1234, 5678);
  buffer.End();
  ResetEventGroupsForRun(buffer.bytes);

  const std::size_t group = buffer.groups[0];
  EXPECT_EQ(Get32(buffer.bytes, group + kGroupWordA), 0u);
  EXPECT_EQ(Get32(buffer.bytes, group + kGroupWordB), 0u);
  const std::size_t condition = group + kEventGroupHeaderSize;
  const std::size_t action = condition + kConditionHeaderSize;
  // From 0xFF, a condition loses the bits 0xC2 and an action the bits 0x11, so the two kinds of
  // record are cleared with different masks.
  EXPECT_EQ(static_cast<std::uint8_t>(buffer.bytes[condition + kRecordFlags]), 0x3D);
  EXPECT_EQ(static_cast<std::uint8_t>(buffer.bytes[action + kRecordFlags]), 0xEE);
  EXPECT_EQ(Get32(buffer.bytes, action + kActionHeaderSize + kParameterHeaderSize + 4), initial);
}

// Damaged chains and records end the walk inside the buffer: each runs on a
// buffer that ends where a no-access page begins, so a walk that reads or
// writes one byte past it faults.
TEST(EventGroupsTest, DamagedBuffersAreWalkedWithinTheirBounds) {
  Buffer model;
  model.AddGroup(0, {Start(kDefinitionInactiveAtStart)}, {});
  model.AddGroup(0, {Always()}, {RawRecord{0x00010002u, 0, {RawParameter{13, Bytes(8)}}}});
  model.AddGroup(0, {End()}, {});
  model.End();
  // A fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = model.bytes;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) damaged[random() % damaged.size()] = std::byte(random());
    // Cuts the buffer to any length from 0 to its full size, so the end mark is often lost and the
    // empty buffer is tried too.
    damaged.resize(random() % (damaged.size() + 1));
    test::GuardedBlock guarded(damaged.size());
    ASSERT_NE(guarded.data(), nullptr);
    std::memcpy(guarded.data(), damaged.data(), damaged.size());
    ResetEventGroupsForRun(std::span<std::byte>(reinterpret_cast<std::byte*>(guarded.data()), guarded.size()));
  }
}

}  // namespace
}  // namespace qvx::player
