/*
 * LinkNamedLoops goes over the event data twice, because a start-loop action and the groups
 * answering it may come in either order. The first pass clears the link of each start-loop action
 * and collects the constant loop names; the second gathers the groups with an on-loop condition by
 * name and writes each gathering's number into the matching actions. Loop names are copied into
 * the event state, while a NamedLoopGroups borrows its name from the event data, which must
 * therefore stay in place as long as the links are used.
 */
#include "events/preparation/named_loops.h"

#include <cwchar>
#include <new>
#include <vector>

#include "events/event_groups.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

inline constexpr std::int16_t kActionStartLoop = 14;
inline constexpr std::int16_t kActionStopLoop = 15;
inline constexpr std::int16_t kActionSetLoopIndex = 16;
inline constexpr std::int16_t kConditionOnLoop = -16;
inline constexpr std::int32_t kLoopGroupsGrowth = 4;

// Both pointers reach into the event data, so a StartLoop is good only while that data stays put.
struct StartLoop {
  std::byte* data;  // its first parameter's: the record number goes there
  const wchar_t* name;
};

// The first parameter of the record: its data and size, or null.
std::byte* FirstParameter(const EventRecordView& record, std::size_t& size) {
  std::byte* found = nullptr;
  // Later parameters are visited but ignored. Without a parameter, size keeps the caller's value,
  // so callers set it to 0 first.
  ForEachEventParameter(record, [&](std::int16_t, std::byte* data, std::size_t dataSize) {
    if (!found) {
      found = data;
      size = dataSize;
    }
  });
  return found;
}

NamedLoopGroups* FindOrAddGroups(EventState& state, const wchar_t* name) {
  for (std::int32_t i = 0; i < state.loopGroups.count; ++i) {
    auto* groups = static_cast<NamedLoopGroups*>(PointerVectorGet(state.loopGroups, i));
    if (_wcsicmp(groups->name, name) == 0) return groups;
  }
  auto* groups = new (std::nothrow) NamedLoopGroups{};
  if (!groups) return nullptr;
  groups->name = name;
  // Stays -1 when the name cannot be added to the loop list.
  groups->loopIndex = -1;
  std::int32_t index = 0;
  if (FindOrAddLoopName(state, name, index)) groups->loopIndex = index;
  if (!PointerVectorPush(state.loopGroups, groups)) {
    // No group has been appended yet, so there is no array to free along with it.
    delete groups;
    return nullptr;
  }
  return groups;
}

bool AppendGroup(NamedLoopGroups& groups, std::int32_t offset, bool hasOr) {
  // One pair is kept spare for the closing -1. A capacity of 4 thus holds three groups, and the
  // fourth grows it to 8. The old -1 is not copied, as it is written afresh after the new pair.
  if (groups.count + 1 >= groups.capacity) {
    const std::int32_t capacity = groups.capacity + kLoopGroupsGrowth;
    auto* grown = new (std::nothrow) std::int32_t[2 * static_cast<std::size_t>(capacity)];
    if (!grown) return false;
    for (std::int32_t i = 0; i < 2 * groups.count; ++i) grown[i] = groups.groups[i];
    delete[] groups.groups;
    groups.groups = grown;
    groups.capacity = capacity;
  }
  groups.groups[2 * groups.count] = offset;
  groups.groups[2 * groups.count + 1] = hasOr;
  ++groups.count;
  groups.groups[2 * groups.count] = -1;
  // Once one group has an OR separator, the mark stays for the whole loop.
  groups.slowPath = groups.slowPath || hasOr;
  return true;
}

}  // namespace

bool FindOrAddLoopName(EventState& state, const wchar_t* name, std::int32_t& index) {
  if (!name) return false;
  for (std::int32_t i = 0; i < state.loopCount; ++i) {
    if (_wcsicmp(state.loops[i].name, name) == 0) {
      index = i;
      return true;
    }
  }
  if (state.loopCount == state.loopCapacity) {
    const std::int32_t capacity = state.loopCapacity + 8;
    auto* grown = new (std::nothrow) NamedLoop[static_cast<std::size_t>(capacity)];
    if (!grown) return false;
    // Copying an entry hands its name pointer to the new array, so only the old array is deleted
    // and not the names.
    for (std::int32_t i = 0; i < state.loopCount; ++i) grown[i] = state.loops[i];
    delete[] state.loops;
    state.loops = grown;
    state.loopCapacity = capacity;
  }
  const std::size_t length = std::wcslen(name);
  auto* copy = new (std::nothrow) wchar_t[length + 1];
  // A failure here leaves the count as it was, so the list stays valid even if it has just grown.
  if (!copy) return false;
  std::wmemcpy(copy, name, length + 1);
  state.loops[state.loopCount] = NamedLoop{copy, 0, 0};
  index = state.loopCount++;
  return true;
}

void FreeLoopNames(EventState& state) {
  for (std::int32_t i = 0; i < state.loopCount; ++i) delete[] state.loops[i].name;
  delete[] state.loops;
  state.loops = nullptr;
  state.loopCount = 0;
  state.loopCapacity = 0;
  // Cleared too, so that it cannot go on pointing at a name freed above.
  state.currentLoopName = nullptr;
}

void FreeNamedLoopGroups(EventState& state) {
  for (std::int32_t i = 0; i < state.loopGroups.count; ++i) {
    auto* groups = static_cast<NamedLoopGroups*>(PointerVectorGet(state.loopGroups, i));
    // Only the array and the struct are owned here; the name belongs to the event data.
    delete[] groups->groups;
    delete groups;
  }
  FreePointerVector(state.loopGroups);
}

const wchar_t* ConstantName(std::byte* data, std::size_t size) {
  if (!data || size < 2 + kTokenHeaderSize) return nullptr;
  std::byte* token = data + 2;
  const std::byte* end = data + size;
  if (Load<std::uint32_t>(token) != kTokenStringConstant) return nullptr;
  const auto tokenSize = Load<std::int16_t>(token + kTokenSize);
  // The text needs room for at least its terminator, and a negative size fails the signed
  // comparison. The extra header size keeps the read of the following token inside the data.
  if (tokenSize < static_cast<std::int16_t>(kTokenHeaderSize + 2) || token + tokenSize + kTokenHeaderSize > end) return nullptr;
  // The text must end inside its token, and the stream right after it.
  const auto* text = reinterpret_cast<const wchar_t*>(token + kTokenHeaderSize);
  const std::size_t units = (static_cast<std::size_t>(tokenSize) - kTokenHeaderSize) / sizeof(wchar_t);
  if (wmemchr(text, L'\0', units) == nullptr) return nullptr;
  // Any other token after the constant means the name is computed, so it is not taken as a
  // constant.
  return Load<std::uint32_t>(token + tokenSize) == kTokenEnd ? text : nullptr;
}

bool LinkNamedLoops(RunHeader& header, std::span<std::byte> events) {
  EventState& state = header.state->events;
  // Groups and the unresolved flag are rebuilt at each call, but the loop names already listed are
  // kept.
  FreeNamedLoopGroups(state);
  state.loopsUnresolved = 0;
  bool ok = true;
  std::vector<StartLoop> starts;
  std::int32_t index = 0;
  ForEachEventGroup(events, [&](const EventGroupView& group) {
    ForEachEventRecord(group, [&](const EventRecordView& record) {
      if (record.condition || Load<std::int16_t>(record.at + kRecordKind) != kSpecialKind) return;
      const std::int16_t number = Load<std::int16_t>(record.at + kRecordNumber);
      if (number != kActionStartLoop && number != kActionStopLoop && number != kActionSetLoopIndex) return;
      std::size_t size = 0;
      std::byte* data = FirstParameter(record, size);
      if (!data || size < 2) return;
      // Zeroed before the name is examined, so an action with a computed name, or one no group
      // answers, carries 0 instead of an old number.
      if (number == kActionStartLoop) Store<std::uint16_t>(data, 0);
      const wchar_t* name = ConstantName(data, size);
      if (!name) return;
      if (number == kActionStartLoop) starts.push_back({data, name});
      // The call stands before ok, or one failure would short-circuit it and skip the remaining
      // names.
      ok = FindOrAddLoopName(state, name, index) && ok;
    });
  });
  ForEachEventGroup(events, [&](const EventGroupView& group) {
    std::vector<EventRecordView> conditions;
    ForEachEventRecord(group, [&](const EventRecordView& record) {
      if (record.condition) conditions.push_back(record);
    });
    // Whether an OR separator follows each condition in its group.
    std::vector<bool> orAfter(conditions.size(), false);
    // Walks backwards so that each condition inherits what follows it. For A, OR, B the separator
    // at index 1 marks only A; B and the separator itself stay false.
    for (std::size_t i = conditions.size(); i-- > 1;) {
      const std::uint32_t code = conditions[i].Code();
      orAfter[i - 1] = orAfter[i] || code == kOrSeparatorCode || code == kOrFirstFalseSeparatorCode;
    }
    for (std::size_t i = 0; i < conditions.size(); ++i) {
      if (conditions[i].Code() != EventCode(kConditionOnLoop, kSpecialKind)) continue;
      std::size_t size = 0;
      std::byte* data = FirstParameter(conditions[i], size);
      const wchar_t* name = ConstantName(data, size);
      if (!name) {
        // A condition without a parameter ends up here as well, since ConstantName gives null for
        // null data.
        state.loopsUnresolved = 1;
        continue;
      }
      ok = FindOrAddLoopName(state, name, index) && ok;
      bool started = false;
      for (const StartLoop& start : starts) started = started || _wcsicmp(start.name, name) == 0;
      // The name has its entry in the loop list by now, but groups are gathered only for loops
      // that some constant start-loop action names.
      if (!started) continue;
      NamedLoopGroups* groups = FindOrAddGroups(state, name);
      if (!groups || !AppendGroup(*groups, static_cast<std::int32_t>(group.at - events.data()), orAfter[i])) {
        ok = false;
        continue;
      }
      // The number is the position in loopGroups plus 1, which leaves 0 to mean no link: the first
      // loop linked gets 1. Further groups of the same loop store the same number again.
      for (std::int32_t at = 0; at < state.loopGroups.count; ++at) {
        if (PointerVectorGet(state.loopGroups, at) != groups) continue;
        for (const StartLoop& start : starts) {
          if (_wcsicmp(start.name, name) == 0) Store<std::uint16_t>(start.data, static_cast<std::uint16_t>(at + 1));
        }
      }
    }
  });
  return ok;
}

}  // namespace qvx::player
