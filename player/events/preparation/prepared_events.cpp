/*
 * Turns a frame's event records into tables that lead from a condition to the groups registered
 * for it. PrepareFrameEvents runs the passes over a shared Preparation: it resolves object
 * references inside the records, gathers flags and partners, counts the registrations in each
 * trigger table entry, turns the counts into list offsets, and writes the lists. Each pass reads
 * what the one before it left, so their order is fixed. PublishLists hands the finished blocks to
 * the frame record and the event state, and FreeBlocks takes them back. A failed pass ends in
 * Fail, which leaves the frame unprepared.
 */
#include "events/preparation/prepared_events.h"

#include <algorithm>
#include <cstring>

#include "events/event_groups.h"
#include "events/preparation/named_loops.h"
#include "events/preparation/object_references.h"
#include "events/preparation/partner_lists.h"
#include "events/records/object_event_codes.h"
#include "objects/extension_slots.h"
#include "objects/object_instances.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"
#include "qvx/memory.h"
#include "runner/data/unaligned.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

inline constexpr std::int16_t kFirstExtensionKind = 32;

// Conditions of object kinds that ask for collision, play-area and point tests.
inline constexpr std::int16_t kConditionOverlap = -4;
inline constexpr std::int16_t kConditionInPlayArea = -11;
// Of the keyboard and mouse: the mouse over an object, a click on one.
inline constexpr std::int16_t kConditionMouseOver = -4;
inline constexpr std::int16_t kConditionClickOnObject = -7;
// Of the special object: the group runs its actions once.
inline constexpr std::int16_t kConditionOnce = -6;
inline constexpr std::int16_t kConditionTimer = -3;
// Object actions.
inline constexpr std::int16_t kActionSwapPositions = 25;
inline constexpr std::int16_t kActionWrap = 8;

// Group flags recomputed from the records.
inline constexpr std::uint16_t kGroupRecomputed =
    kGroupRanOnce | kGroupOnceWhileTrue | kGroupRepeatCount | kGroupEveryInterval | kGroupSwapsPositions |
    kGroupStopsOrBounces;

// A pair is two 32-bit offsets into the event buffer, the group's and then the condition's. A list
// ends with a single word of -1 where the next group offset would stand.
inline constexpr std::size_t kPairBytes = 8;
inline constexpr std::size_t kListEndBytes = 4;

// Working state of one preparation. The blocks it points to belong to it until PublishLists hands
// them to the frame, which is why Fail frees them here as well as through the frame. The member
// partners is built from header, so header must stay declared before it.
struct Preparation {
  RunHeader& header;
  FrameRecord& frame;
  std::span<std::byte> events;
  std::byte* qualifierBlock = nullptr;
  std::int32_t* tables = nullptr;
  std::size_t tableEntries = 0;
  std::uint32_t systemStart[kSystemKinds]{};  // entries into the block, kind -1 first
  std::uint32_t systemEntries[kSystemKinds]{};
  std::int32_t* lists = nullptr;
  std::int32_t* cursors = nullptr;  // a copy of the tables while the lists are written
  std::int32_t everyCycleCount = 0;
  std::int32_t everyCycleCursor = 0;
  PartnerLists partners{header};
};

std::int16_t RecordKind(const EventRecordView& record) { return Load<std::int16_t>(record.at + kRecordKind); }
std::int16_t RecordNumber(const EventRecordView& record) { return Load<std::int16_t>(record.at + kRecordNumber); }
std::int16_t RecordReference(const EventRecordView& record) {
  return Load<std::int16_t>(record.at + kRecordObjectReference);
}
bool IsOrSeparator(std::uint32_t code) { return code == kOrSeparatorCode || code == kOrFirstFalseSeparatorCode; }

// The resolved reference of the record's object parameter at that
// position, or -1 when it has none there.
std::int16_t ObjectParameterReference(const EventRecordView& record, int position) {
  std::int16_t reference = kUnresolvedReference;
  int at = 0;
  ForEachEventParameter(record, [&](std::int16_t code, std::byte* data, std::size_t size) {
    // The position counts parameters of each code, so a parameter of another code at that place
    // gives -1. The word read is the reference ResolveRecord stored there, which makes this valid
    // only after that pass.
    if (at++ == position && code == kParameterObject && size >= 6) reference = Load<std::int16_t>(data);
  });
  return reference;
}

bool IsMember(RunHeader& header, std::int16_t reference, std::int16_t index) {
  bool member = false;
  ForEachReferenceMember(header, reference, [&](std::int16_t at) { member = member || at == index; });
  return member;
}

// Extension kinds take the count from their routines and the others from the frame's array, where
// kind -7 is at 0 and kind 2 at 9. A kind without routines, a kind outside the array and a
// negative stored count all give 0.
std::uint32_t ConditionCount(const Preparation& p, std::int16_t kind) {
  if (kind >= kFirstExtensionKind) {
    const ExtensionRunRoutines* routines =
        p.header.application ? ExtensionRoutinesOfKind(*p.header.application, kind) : nullptr;
    return routines ? routines->infos.conditionCount : 0;
  }
  const int at = kind + 7;
  if (at < 0 || at >= kConditionCountKinds) return 0;
  return static_cast<std::uint32_t>(std::max<std::int16_t>(p.frame.conditionCounts[at], 0));
}

// Allocation failures end preparation; the blocks are freed by the caller.
template <typename T>
bool Allocate(std::size_t count, T*& block, bool zeroed = true) {
  // A count of 0 is raised to 1, so the request is never for an empty block, and a failed request
  // is repeated once.
  return AllocateBlock(std::max<std::size_t>(count, 1), block, zeroed) || AllocateBlock(std::max<std::size_t>(count, 1), block, zeroed);
}

// Qualifier lists: one per entry, a header then its members, each list on
// an aligned boundary. A qualifier without members gets a list of its own
// that holds only the end member, so that it selects nothing.
bool HoldsQualifier(const ObjectInfo& info, std::uint16_t qualifier) {
  for (const std::uint16_t held : info.qualifiers) {
    // 0xFFFF ends the held qualifiers early. It must be tested before the masking below, which
    // would turn it into 0x7FFF and let it match a qualifier of that number.
    if (held == 0xFFFF) return false;
    if ((held & 0x7FFF) == (qualifier & 0x7FFF)) return true;
  }
  return false;
}

// The index advances for each ObjectInfo, matching or not, so it is the position in the ObjectInfo
// table. BuildQualifierLists walks this twice, to measure and to fill, and relies on both walks
// finding the same members.
template <typename Visit>
void ForEachQualifierMember(Preparation& p, const QualifierEntry& entry, Visit&& visit) {
  std::int16_t index = 0;
  ForEachObjectInfo(p.header, [&](ObjectInfo& info) {
    if (info.kind == static_cast<std::int16_t>(entry.kind) && HoldsQualifier(info, entry.qualifier)) visit(info, index);
    ++index;
    return true;
  });
}

// Rounds up to a whole multiple: were the alignment 4, a list of 10 bytes would take 12.
constexpr std::size_t AlignedListBytes(std::size_t members) {
  return (QualifierListBytes(members) + kQualifierListAlignment - 1) / kQualifierListAlignment * kQualifierListAlignment;
}

// The first loop gives each entry its offset and adds up the size, the second fills the lists. The
// offsets are what ResolveObjectReference returns for qualifiers, so this must be done before any
// record is resolved.
bool BuildQualifierLists(Preparation& p) {
  EventState& state = p.header.state->events;
  std::size_t total = 0;
  for (std::int32_t i = 0; i < p.frame.qualifierCount; ++i) {
    QualifierEntry& entry = p.frame.qualifiers[i];
    // References keep a list's offset in 15 bits: a longer block would alias.
    if (total > 0x7FFF) return false;
    entry.listOffset = static_cast<std::uint16_t>(total);
    std::size_t members = 0;
    ForEachQualifierMember(p, entry, [&](ObjectInfo&, std::int16_t) { ++members; });
    total += AlignedListBytes(members);
  }
  // Without qualifier entries no block is made, and the state keeps the null pointer and zero size
  // FreeBlocks gave it.
  if (total == 0) return true;
  if (!Allocate(total, p.qualifierBlock)) return false;
  for (std::int32_t i = 0; i < p.frame.qualifierCount; ++i) {
    const QualifierEntry& entry = p.frame.qualifiers[i];
    auto* list = reinterpret_cast<QualifierListHeader*>(p.qualifierBlock + entry.listOffset);
    // The action run counter starts at 0, so -1 does not match it.
    list->actionRunStamp = -1;
    auto* member = reinterpret_cast<QualifierMember*>(list + 1);
    // The end member goes right after the last real one, in room QualifierListBytes has to
    // include.
    ForEachQualifierMember(p, entry, [&](ObjectInfo& info, std::int16_t index) { *member++ = {info.number, index}; });
    *member = {-1, -1};
  }
  state.qualifierLists = p.qualifierBlock;
  state.qualifierListsSize = total;
  return true;
}

void ResolveTokens(RunHeader& header, std::byte* at, const std::byte* end) {
  while (at + kTokenHeaderSize <= end) {
    const auto code = Load<std::uint32_t>(at);
    const auto size = Load<std::int16_t>(at + kTokenSize);
    // A size below the header's would stall the walk or move it backwards, and one that passes the
    // end would lead outside the parameter. Either stops the walk, leaving the remaining tokens as
    // they are.
    if (code == kTokenEnd || size < static_cast<std::int16_t>(kTokenHeaderSize) || at + size > end) return;
    const std::int16_t kind = EventKind(code);
    if (kind >= kFirstObjectKind && size >= static_cast<std::int16_t>(kObjectTokenSize)) {
      Store(at + offsetof(StoredObjectToken, objectIndex),
            ResolveObjectReference(header, Load<std::uint16_t>(at + offsetof(StoredObjectToken, objectInfo)), kind));
    }
    at += size;
  }
}

// Position parameters: the parent's number at 0, its kind at 16 and its
// index at 18; code 21 keeps a frame instance's number at 22.
inline constexpr std::size_t kPositionParentKind = 16;
inline constexpr std::size_t kPositionParentIndex = 18;
inline constexpr std::size_t kPositionFrameInstance = 22;

// Takes the number of the first instance in frame order that was made from the definition. A
// qualifier names no single definition, so it gives -1, as does a definition without instances.
std::int16_t FirstFrameInstanceOf(const FrameRecord& frame, std::uint16_t objectInfo) {
  if (objectInfo & kQualifierListBit) return -1;
  for (std::int32_t i = 0; i < frame.instanceCount; ++i) {
    if (frame.instances[i].definitionHandle == objectInfo) return static_cast<std::int16_t>(frame.instances[i].number);
  }
  return -1;
}

// Results go into other fields than the numbers and kinds they come from: an object parameter is
// read at 2 and 4 and written at 0, a position's parent is read at 0 and 16 and written at 18. The
// sources stay intact, so the same buffer can be prepared again, for example after the object
// infos have changed.
void ResolveRecord(Preparation& p, const EventRecordView& record) {
  record.at[kRecordFlags] &= static_cast<std::byte>(~kRecordClearedAtPreparation);
  const std::int16_t kind = RecordKind(record);
  const auto objectInfo = Load<std::uint16_t>(record.at + kRecordObjectInfo);
  if (kind >= 0) Store(record.at + kRecordObjectReference, ResolveObjectReference(p.header, objectInfo, kind));
  ForEachEventParameter(record, [&](std::int16_t code, std::byte* data, std::size_t size) {
    if (code == kParameterObject && size >= 6) {
      Store(data, ResolveObjectReference(p.header, Load<std::uint16_t>(data + 2), Load<std::int16_t>(data + 4)));
    } else if (IsPositionParameter(code) && size >= kPositionParentIndex + 2) {
      if (code == 21 && size >= kPositionFrameInstance + 2) {
        // The instance is looked up from the record's own object info, not from the parent number
        // in the parameter.
        Store(data + kPositionFrameInstance, FirstFrameInstanceOf(p.frame, objectInfo));
      }
      const auto parent = Load<std::int16_t>(data);
      if (parent != -1) {
        Store(data + kPositionParentIndex, ResolveObjectReference(p.header, static_cast<std::uint16_t>(parent),
                                                                  Load<std::int16_t>(data + kPositionParentKind)));
      }
    } else if (IsExpressionParameter(code) && size >= 2) {
      // The tokens begin after the parameter's first two bytes.
      ResolveTokens(p.header, data + 2, data + size);
    } else if (code == kParameterSwapSlice && size >= 4) {
      Store<std::int32_t>(data, 0);
    }
  });
}

// The event flags of every ObjectInfo a reference stands for; the box
// tests' bit joins the collision bits where the kind's sprites are not
// the library's.
void AddEventFlags(Preparation& p, std::int16_t reference, std::uint16_t flags) {
  ForEachReferenceMember(p.header, reference, [&](std::int16_t index) {
    ObjectInfo& info = p.header.state->objectInfos[index];
    std::uint16_t added = flags;
    if ((flags & (kInfoCollides | kInfoSpriteTests)) && !KindUsesLibrarySprites(p.header, info.kind)) {
      added |= kInfoBoxTests;
    }
    // Flags gather over all records of the frame, starting from the 0 that PrepareFrameEvents
    // sets, so no record may assign them outright.
    info.eventFlags |= added;
  });
}

// Derives the group's flags from its records, and on the way adds event flags and partners to the
// objects they name. Each record of the group must be resolved first, because a stop or bounce
// action makes CollectStopBouncePairs read the whole group again, conditions and all.
void ComputeGroupFlags(Preparation& p, EventGroupView group) {
  std::uint16_t found = 0;
  bool once = false;
  ForEachEventRecord(group, [&](const EventRecordView& record) {
    const std::int16_t kind = RecordKind(record);
    const std::int16_t number = RecordNumber(record);
    if (!record.condition) {
      if (kind < 0) return;
      if (number == kActionStop || number == kActionBounce) {
        found |= kGroupStopsOrBounces;
        ForEachReferenceMember(p.header, RecordReference(record),
                               [&](std::int16_t index) { p.partners.CollectStopBouncePairs(group, index); });
      }
      if (number == kActionSwapPositions) found |= kGroupSwapsPositions;
      return;
    }
    if (kind == kSpecialKind && number == kConditionOnce) once = true;
    // Numbers repeat between kinds: -4 is the mouse over an object here and an overlap for object
    // kinds. This branch therefore returns before the switch below.
    if (kind == kKeyboardMouseKind) {
      if (number == kConditionClickOnObject) AddEventFlags(p, ObjectParameterReference(record, 1), kInfoSpriteTests);
      if (number == kConditionMouseOver) AddEventFlags(p, ObjectParameterReference(record, 0), kInfoSpriteTests);
      return;
    }
    if (kind < 0) return;
    const std::int16_t reference = RecordReference(record);
    switch (number) {
      case kConditionBackgroundCollision:
        AddEventFlags(p, reference, kInfoBackgroundCollision);
        break;
      case kConditionInPlayArea:
      case kConditionLeavesPlayArea:
        AddEventFlags(p, reference, kInfoPlayArea);
        break;
      case kConditionCollision: {
        const std::int16_t other = ObjectParameterReference(record, 0);
        AddEventFlags(p, reference, kInfoCollides | kInfoSpriteTests);
        AddEventFlags(p, other, kInfoCollides | kInfoSpriteTests);
        // While the run is fading in, the event flags above are still added but no partners are
        // registered.
        if (!(p.header.state->flags & kRunFadingIn)) {
          // RegisterCollisionPartners fills one direction, so the second call gives the other side
          // its partners.
          p.partners.RegisterCollisionPartners(reference, other);
          p.partners.RegisterCollisionPartners(other, reference);
        }
        break;
      }
      case kConditionOverlap:
        AddEventFlags(p, reference, kInfoSpriteTests);
        AddEventFlags(p, ObjectParameterReference(record, 0), kInfoSpriteTests);
        break;
      default:
        break;
    }
  });
  // Recomputed bits are dropped and only those found in the records come back. The ran-once bit is
  // the exception: it survives if the group holds the once condition, so preparing again does not
  // forget that the group has run.
  std::uint16_t kept = group.Flags() & ~kGroupRecomputed;
  if (once) kept |= group.Flags() & kGroupRanOnce;
  group.SetFlags(kept | found);
}

// The OR separators: the group becomes an OR group, every separator takes
// the first one's code, and the first-false form marks the group.
void MarkOrSeparators(EventGroupView group) {
  // Zero stands for no separator seen yet. If a plain separator comes first and a first-false one
  // follows, both end with the plain code and the group is not marked as stopping at false.
  std::uint32_t first = 0;
  ForEachEventRecord(group, [&](const EventRecordView& record) {
    if (!record.condition || !IsOrSeparator(record.Code())) return;
    if (!first) first = record.Code();
    Store(record.at + kRecordCode, first);
  });
  std::uint16_t flags = group.Flags() & ~(kGroupIsOr | kGroupOrStopsAtFalse);
  if (first) flags |= kGroupIsOr;
  if (first == kOrFirstFalseSeparatorCode) flags |= kGroupOrStopsAtFalse;
  group.SetFlags(flags);
}

// The conditions a group registers: its first, and the first after each
// OR separator.
template <typename Visit>
void ForEachRegisteredCondition(const EventGroupView& group, Visit&& visit) {
  // For conditions A, B, a separator, C and D, this visits A and C. Counting and writing both use
  // this walk, which keeps their totals equal.
  bool registers = true;
  ForEachEventRecord(group, [&](const EventRecordView& record) {
    if (!record.condition) return;
    if (IsOrSeparator(record.Code())) {
      registers = true;
      return;
    }
    if (registers) visit(record);
    registers = false;
  });
}

// The entry of condition -n in a table; null past the table's end.
std::int32_t* SystemEntry(Preparation& p, std::int16_t kind, std::int32_t n) {
  // Kind -1 uses table 0 and kind -7 table 6, and condition -4 is entry 4 of its table. Entry 0 is
  // never handed out, since n must be positive.
  if (kind < -kSystemKinds || kind > -1 || n <= 0) return nullptr;
  const int table = -kind - 1;
  if (static_cast<std::uint32_t>(n) >= p.systemEntries[table]) return nullptr;
  return p.tables + p.systemStart[table] + n;
}
// The table offset is kept in bytes and divided into entries here: with an offset of 48, condition
// -14 is entry 12 + 14 = 26 of the block. The index itself is not checked and must come from a
// resolved reference.
std::int32_t* InfoEntry(Preparation& p, std::int16_t index, std::int32_t n) {
  const ObjectInfo& info = p.header.state->objectInfos[index];
  if (n <= 0 || static_cast<std::uint32_t>(n) >= info.triggerTableEntries) return nullptr;
  return p.tables + info.triggerTableOffset / sizeof(std::int32_t) + n;
}

// Calls visit(entry) for each trigger-table entry the condition is
// registered at: its kind's, or each of its objects' (a collision's
// parameter objects too, when not among the record's own).
template <typename Visit>
void ForEachTriggerEntry(Preparation& p, const EventRecordView& record, Visit&& visit) {
  const std::int16_t kind = RecordKind(record);
  const std::int16_t number = RecordNumber(record);
  const std::int32_t n = -static_cast<std::int32_t>(number);
  if (kind < 0) {
    if (std::int32_t* entry = SystemEntry(p, kind, n)) visit(*entry);
    return;
  }
  const std::int16_t reference = RecordReference(record);
  ForEachReferenceMember(p.header, reference, [&](std::int16_t index) {
    if (std::int32_t* entry = InfoEntry(p, index, n)) visit(*entry);
  });
  if (number != kConditionCollision) return;
  ForEachReferenceMember(p.header, ObjectParameterReference(record, 0), [&](std::int16_t index) {
    // Without this test, an object on both sides would get the group twice in one list. For a
    // collision of a qualifier holding infos 1 and 2 with info 2, the entries visited are those of
    // 1 and 2, once each.
    if (IsMember(p.header, reference, index)) return;
    if (std::int32_t* entry = InfoEntry(p, index, n)) visit(*entry);
  });
}

// Lays all tables end to end in one block, the system kinds from -7 up to -1 and then one table
// for each ObjectInfo in order. The block must start zeroed, because CountRegistrations increments
// its entries.
bool BuildTriggerTables(Preparation& p) {
  std::size_t entries = 0;
  for (int k = kSystemKinds; k >= 1; --k) {  // kind -7 first
    const int table = k - 1;
    p.systemStart[table] = static_cast<std::uint32_t>(entries);
    // One entry more than the count: the highest condition stays inside.
    p.systemEntries[table] = ConditionCount(p, static_cast<std::int16_t>(-k)) + 1;
    entries += p.systemEntries[table];
  }
  ForEachObjectInfo(p.header, [&](ObjectInfo& info) {
    info.triggerTableOffset = static_cast<std::uint32_t>(entries * sizeof(std::int32_t));
    // Even a kind with a condition count of 0 gets kObjectConditionBase entries, which hold the
    // conditions common to InfoEntry's lookups below that number.
    info.triggerTableEntries = ConditionCount(p, info.kind) + kObjectConditionBase;
    entries += info.triggerTableEntries;
    return true;
  });
  p.tableEntries = entries;
  return Allocate(entries, p.tables);
}

// At this stage a table entry is a plain count of registrations. A condition flagged for every
// cycle is counted for that list as well as for its trigger entry, not instead of it.
void CountRegistrations(Preparation& p, const EventGroupView& group) {
  ForEachRegisteredCondition(group, [&](const EventRecordView& record) {
    if (static_cast<std::uint8_t>(record.at[kRecordFlags]) & kConditionEveryCycle) ++p.everyCycleCount;
    ForEachTriggerEntry(p, record, [](std::int32_t& entry) { ++entry; });
  });
}

// Replaces each count with the byte offset of its list. The every-cycle list comes first and has
// its end word even when empty, so no trigger list starts at 0 and an entry of 0 can mean that
// there is none. With one every-cycle pair, the first trigger list starts at 8 + 4 = 12; if it
// holds two pairs, the next starts at 12 + 16 + 4 = 32.
bool LayOutEventLists(Preparation& p) {
  std::size_t offset = kPairBytes * static_cast<std::size_t>(p.everyCycleCount) + kListEndBytes;
  for (std::size_t i = 0; i < p.tableEntries; ++i) {
    if (!p.tables[i]) continue;
    const std::size_t count = static_cast<std::uint32_t>(p.tables[i]);
    p.tables[i] = static_cast<std::int32_t>(offset);
    offset += kPairBytes * count + kListEndBytes;
    // Offsets are stored as signed 32-bit values, so the total has to stay within that range.
    if (offset > 0x7FFFFFFF) return false;
  }
  if (!Allocate(offset / sizeof(std::int32_t), p.lists, false)) return false;
  // Filling with 0xFF makes each word -1, so every list is already ended and the pairs only have
  // to overwrite the words before its end.
  std::memset(p.lists, 0xFF, offset);
  if (!Allocate(p.tableEntries, p.cursors, false)) return false;
  // Writing moves the cursors forward while the tables keep the start of each list.
  std::memcpy(p.cursors, p.tables, p.tableEntries * sizeof(std::int32_t));
  return true;
}

// The cursor is a byte offset and moves on by one pair with each call. Nothing checks the end of
// the list: the room is exactly what CountRegistrations counted.
void WritePair(Preparation& p, std::int32_t& cursor, std::int32_t group, std::int32_t condition) {
  std::int32_t* pair = p.lists + cursor / static_cast<std::int32_t>(sizeof(std::int32_t));
  pair[0] = group;
  pair[1] = condition;
  cursor += static_cast<std::int32_t>(kPairBytes);
}

// Walks the same registrations as CountRegistrations. Records and tables must not change between
// the two in a way that alters which entries are visited, or a list would overrun its end word.
// Pairs land in group order within each list.
void WriteRegistrations(Preparation& p, const EventGroupView& group) {
  const auto groupOffset = static_cast<std::int32_t>(group.at - p.events.data());
  ForEachRegisteredCondition(group, [&](const EventRecordView& record) {
    const auto conditionOffset = static_cast<std::int32_t>(record.at - p.events.data());
    if (static_cast<std::uint8_t>(record.at[kRecordFlags]) & kConditionEveryCycle) {
      WritePair(p, p.everyCycleCursor, groupOffset, conditionOffset);
    }
    ForEachTriggerEntry(p, record, [&](std::int32_t& entry) {
      // The entry's position in the tables is also the position of its cursor.
      WritePair(p, p.cursors[&entry - p.tables], groupOffset, conditionOffset);
    });
  });
}

const std::int32_t* ListAt(const Preparation& p, std::int32_t offset) {
  return p.lists + offset / static_cast<std::int32_t>(sizeof(std::int32_t));
}

// From here on the frame and the working state name the same blocks, so no step after this one may
// end in Fail, which would free them through both.
void PublishLists(Preparation& p) {
  EventState& state = p.header.state->events;
  state.eventBuffer = p.events.data();
  state.eventLists = reinterpret_cast<const std::byte*>(p.lists);
  for (int table = 0; table < kSystemKinds; ++table) {
    state.systemTables[table] = p.tables + p.systemStart[table];
    state.systemTableEntries[table] = p.systemEntries[table];
  }
  // An empty list is published as null, although its end word exists at offset 0. The timer list
  // below likewise becomes null when its entry is 0.
  state.everyCycleList = p.everyCycleCount ? ListAt(p, 0) : nullptr;
  const std::int32_t* timer = SystemEntry(p, kTimerObjectKind, -kConditionTimer);
  state.timerList = timer && *timer ? ListAt(p, *timer) : nullptr;
  p.frame.qualifierListBlock = p.qualifierBlock;
  p.frame.triggerTableBlock = p.tables;
  p.frame.eventListBlock = p.lists;
}

bool GroupHoldsAction(const EventGroupView& group, std::int16_t kind, std::int16_t number) {
  bool holds = false;
  ForEachEventRecord(group, [&](const EventRecordView& record) {
    holds = holds || (!record.condition && RecordKind(record) == kind && RecordNumber(record) == number);
  });
  return holds;
}

// The sides objects of a moving definition wrap at: those of its
// play-area-leaving conditions whose group also wraps an object of its kind.
void ComputeWrapSides(Preparation& p) {
  // Reads the written lists through the working state, so it can run before PublishLists, but it
  // must run before UpdateExistingObjects copies the wrap sides.
  ForEachObjectInfo(p.header, [&](ObjectInfo& info) {
    info.wrapSides = 0;
    if (!(ObjectFlagsOf(p.header, info) & kObjectHasMovement)) return true;
    const std::int16_t index = static_cast<std::int16_t>(&info - p.header.state->objectInfos);
    const std::int32_t* entry = InfoEntry(p, index, -kConditionLeavesPlayArea);
    // The entry holds a list offset by now, and 0 means no group registered the condition.
    if (!entry || !*entry) return true;
    for (const std::int32_t* pair = ListAt(p, *entry); pair[0] != -1; pair += 2) {
      std::byte* at = p.events.data() + pair[0];
      // A group's first 16 bits hold its size negated: a word of -120 gives a view of 120 bytes.
      const EventGroupView group{at, static_cast<std::size_t>(-static_cast<std::int32_t>(Load<std::int16_t>(at)))};
      if (!GroupHoldsAction(group, info.kind, kActionWrap)) continue;
      std::byte* record = p.events.data() + pair[1];
      const EventRecordView condition{record, static_cast<std::size_t>(Load<std::uint16_t>(record)), true};
      // Sides add up over the groups: masks of 1 and 4 give 5.
      info.wrapSides |= static_cast<std::uint8_t>(FirstParameterWord(condition) & 0x0F);
    }
    return true;
  });
}

// Objects that exist already (the frame's first objects, a restart, a
// loaded position) take what their definition's events ask of them; every
// instance count is made again.
void UpdateExistingObjects(Preparation& p) {
  // Walks each ObjectInfo's chain of instances and copies the results into the objects. It needs
  // the final event flags, including those Publish adds, and the final wrap sides.
  RunHeader& header = p.header;
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    std::int32_t count = 0;
    for (ObjectHeader* object = ObjectInSlot(header, info.firstInstance); object;
         object = ObjectInSlot(header, object->nextInstance)) {
      // Points at the table of the object's definition, so instances of one ObjectInfo share it.
      object->eventLists = p.tables + info.triggerTableOffset / sizeof(std::int32_t);
      object->objectInfo = &info;
      object->infoFlags = info.eventFlags;
      if (ObjectMovement* movement = MovementOf(object)) movement->wrapSides = info.wrapSides;
      // Sprites made before the flags were known follow them now, both ways.
      if ((object->flags & kObjectHasSprite) && MotionOf(object)->sprite) {
        EnableSpriteCollision(header.framePlayWindow, MotionOf(object)->sprite, (info.eventFlags & kInfoSpriteTests) ? 1 : 0);
      }
      ChooseObjectActivation(*object, header.frame);
      if (++count > header.objectCapacity) break;  // a damaged chain ends here
    }
    info.instanceCount = count;
    return true;
  });
}

// Frees the frame's event blocks and clears the pointers into them in the state and the
// ObjectInfos, so that later lookups find null instead of freed memory. The frame and the state
// must both exist; callers check this. It also runs at the start of each preparation, which
// therefore never leaks an earlier one's blocks.
void FreeBlocks(RunHeader& header) {
  FrameRecord& frame = *header.frame;
  EventState& state = header.state->events;
  header.state->partnerLists = nullptr;
  ForEachObjectInfo(header, [](ObjectInfo& info) {
    info.stopBouncePartners = -1;
    info.collisionPartners = nullptr;
    return true;
  });
  FreeBlock(frame.qualifierListBlock);
  FreeBlock(frame.triggerTableBlock);
  FreeBlock(frame.eventListBlock);
  FreeBlock(frame.partnerListBlock);
  state.qualifierLists = nullptr;
  state.qualifierListsSize = 0;
  state.eventBuffer = nullptr;
  state.eventLists = nullptr;
  for (int table = 0; table < kSystemKinds; ++table) {
    state.systemTables[table] = nullptr;
    state.systemTableEntries[table] = 0;
  }
  state.everyCycleList = nullptr;
  state.timerList = nullptr;
  FreeNamedLoopGroups(state);
  frame.eventsPrepared = 0;
}

// FreeBlocks alone would miss the working blocks, because the frame learns of them only in
// PublishLists. It is still needed for the partner block and the state that earlier steps have
// already set.
std::int16_t Fail(Preparation& p) {
  FreeBlock(p.qualifierBlock);
  FreeBlock(p.tables);
  FreeBlock(p.lists);
  FreeBlock(p.cursors);
  FreeBlocks(p.header);
  return -1;
}

}  // namespace

// Returns 0 when the frame is prepared and -1 when the frame or state is missing or a step fails.
// A frame without events goes through the same passes with an empty span, so its objects still get
// trigger tables, with all entries 0.
std::int16_t PrepareFrameEvents(RunHeader& header) {
  if (!header.frame || !header.state) return -1;
  FrameRecord& frame = *header.frame;
  EventState& state = header.state->events;
  FreeBlocks(header);
  Preparation p{header, frame, frame.events ? std::span<std::byte>(frame.events, frame.eventsSize) : std::span<std::byte>()};

  state.actionRunCounter = 0;
  // Nothing counts as touched before the first event stamps it.
  state.selectionStamp = 0;
  // Event flags and partners are rebuilt by adding to them, so what an earlier preparation left
  // must go first. The stamps of -1 differ from the counters just set to 0.
  ForEachObjectInfo(header, [](ObjectInfo& info) {
    info.eventFlags = 0;
    info.actionRunStamp = -1;
    info.selectionStamp = -1;
    info.stopBouncePartners = -1;
    info.collisionPartners = nullptr;
    return true;
  });

  if (!BuildQualifierLists(p)) return Fail(p);
  ForEachEventGroup(p.events, [&](const EventGroupView& group) {
    // The whole group is resolved before its flags are computed, since those look back and forth
    // between its records.
    ForEachEventRecord(group, [&](const EventRecordView& record) { ResolveRecord(p, record); });
    ComputeGroupFlags(p, group);
  });
  if (!BuildTriggerTables(p)) return Fail(p);
  // Counting needs tables for all object infos and resolved references in all groups, which is why
  // it is a second walk and not part of the first.
  ForEachEventGroup(p.events, [&](const EventGroupView& group) {
    MarkOrSeparators(group);
    CountRegistrations(p, group);
  });
  if (!LayOutEventLists(p)) return Fail(p);
  ForEachEventGroup(p.events, [&](const EventGroupView& group) { WriteRegistrations(p, group); });
  FreeBlock(p.cursors);
  // Publish runs once all groups have added their partners; it also adds the stop-and-bounce bits
  // to the event flags.
  if (!p.partners.Publish(frame) || !LinkNamedLoops(header, p.events)) return Fail(p);

  ComputeWrapSides(p);
  PublishLists(p);
  UpdateExistingObjects(p);
  // Set last, because TriggerTableOf and ResetPreparedEvents take it as the sign that the blocks
  // are in place.
  frame.eventsPrepared = 1;
  return 0;
}

// Frees whether or not the frame is marked as prepared, unlike ResetPreparedEvents, which does
// nothing for an unprepared frame.
void FreeEventLists(RunHeader& header) {
  if (header.frame && header.state) FreeBlocks(header);
}

void ResetPreparedEvents(RunHeader& header) {
  if (header.frame && header.frame->eventsPrepared) FreeEventLists(header);
}

// Gives null until a preparation has succeeded and again after its blocks are freed. The pointer
// is into the frame's block, so it must not be kept across another preparation.
std::int32_t* TriggerTableOf(RunHeader& header, const ObjectInfo& info) {
  if (!header.frame || !header.frame->eventsPrepared || !header.frame->triggerTableBlock) return nullptr;
  return header.frame->triggerTableBlock + info.triggerTableOffset / sizeof(std::int32_t);
}

}  // namespace qvx::player
