/*
 * Gathers two lists for each ObjectInfo, without duplicates, in vectors indexed like the
 * ObjectInfo table, then flattens them into one block of 16-bit words. Both collecting methods
 * expand references through ForEachReferenceMember, so the records they read must already hold
 * resolved references. Publish comes after the collecting: it measures the block, writes the
 * stop-and-bounce lists and then the collision lists, and points each ObjectInfo at its own.
 */
#include "events/preparation/partner_lists.h"

#include <algorithm>

#include "events/preparation/object_references.h"
#include "events/records/object_event_codes.h"
#include "qvx/memory.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {


void AddOnce(std::vector<std::uint16_t>& list, std::uint16_t value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

void AddOnce(std::vector<QualifierMember>& list, QualifierMember member) {
  const bool held = std::any_of(list.begin(), list.end(), [&](const QualifierMember& at) {
    return at.number == member.number && at.index == member.index;
  });
  if (!held) list.push_back(member);
}

}  // namespace

// Only the first parameter is looked at: when it is shorter than two bytes the result stays -1,
// and later parameters are not tried.
std::int16_t FirstParameterWord(const EventRecordView& record) {
  std::int16_t word = -1;
  bool first = true;
  ForEachEventParameter(record, [&](std::int16_t, std::byte* data, std::size_t size) {
    if (first && size >= 2) word = Load<std::int16_t>(data);
    first = false;
  });
  return word;
}


// Both vectors get their final size here and are later indexed without a check, so the ObjectInfo
// table must not grow after construction.
PartnerLists::PartnerLists(RunHeader& header) : header_(header) {
  std::size_t count = 0;
  ForEachObjectInfo(header, [&](ObjectInfo&) {
    ++count;
    return true;
  });
  partners_.resize(count);
  pairs_.resize(count);
}

// Works in one direction only. With a standing for infos 1 and 2 and b for info 5, both 1 and 2
// gain 5, while 5 gains nothing until the call is made with the references swapped.
void PartnerLists::RegisterCollisionPartners(std::int16_t a, std::int16_t b) {
  ForEachReferenceMember(header_, a, [&](std::int16_t own) {
    ForEachReferenceMember(header_, b, [&](std::int16_t other) {
      AddOnce(partners_[static_cast<std::size_t>(own)], QualifierMember{header_.state->objectInfos[other].number, other});
    });
  });
}

void PartnerLists::CollectStopBouncePairs(const EventGroupView& group, std::int16_t index) {
  auto& pairs = pairs_[static_cast<std::size_t>(index)];
  auto addNumbers = [&](std::int16_t reference) {
    ForEachReferenceMember(header_, reference, [&](std::int16_t other) {
      AddOnce(pairs, static_cast<std::uint16_t>(header_.state->objectInfos[other].number));
    });
  };
  ForEachEventRecord(group, [&](const EventRecordView& record) {
    if (!record.condition || Load<std::int16_t>(record.at + kRecordKind) < 0) return;
    const std::int16_t own = Load<std::int16_t>(record.at + kRecordObjectReference);
    bool isOwn = false;
    ForEachReferenceMember(header_, own, [&](std::int16_t at) { isOwn = isOwn || at == index; });
    switch (Load<std::int16_t>(record.at + kRecordNumber)) {
      case kConditionCollision: {
        const std::int16_t other = FirstParameterWord(record);
        bool isOther = false;
        ForEachReferenceMember(header_, other, [&](std::int16_t at) { isOther = isOther || at == index; });
        // Both tests can hold when the object is on both sides of the condition, so neither
        // excludes the other.
        if (isOwn) addNumbers(other);
        if (isOther) addNumbers(own);
        break;
      }
      case kConditionBackgroundCollision:
        if (isOwn) AddOnce(pairs, kStopBounceBackground);
        break;
      case kConditionLeavesPlayArea:
        if (isOwn) {
          // The low four bits of the word join bit 15: a word of 3 is stored as 0x8003.
          AddOnce(pairs, static_cast<std::uint16_t>(kStopBounceFlagsBit | (FirstParameterWord(record) & 0x0F)));
        }
        break;
      default:
        break;
    }
  });
}

bool PartnerLists::Publish(FrameRecord& frame) {
  std::size_t words = 0;
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    // This sum must match what the loops below write. Two numbers and one flag value take 3 words
    // (the flag value takes none), and two collision partners take 6, counting the closing pair.
    const auto numbers = std::count_if(pairs_[i].begin(), pairs_[i].end(), [](std::uint16_t v) { return !(v & kStopBounceFlagsBit); });
    if (numbers) words += static_cast<std::size_t>(numbers) + 1;
    if (!partners_[i].empty()) words += 2 * (partners_[i].size() + 1);
  }
  std::uint16_t* block = nullptr;
  if (words && !AllocateBlock(words, block) && !AllocateBlock(words, block)) return false;
  frame.partnerListBlock = block;
  header_.state->partnerLists = block;
  std::size_t at = 0;
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    ObjectInfo& info = header_.state->objectInfos[i];
    const std::size_t start = at;
    for (const std::uint16_t value : pairs_[i]) {
      if (value & kStopBounceFlagsBit) {
        // Flag values go into the event flags, so this has to happen before the flags are copied
        // to existing objects.
        info.eventFlags |= value;
      } else {
        block[at++] = value;
      }
    }
    if (at != start) {
      block[at++] = 0xFFFF;
      // Named by a 16-bit index: lists past it are left unnamed.
      if (start <= 0x7FFF) info.stopBouncePartners = static_cast<std::int16_t>(start);
    }
  }
  for (std::size_t i = 0; i < partners_.size(); ++i) {
    if (partners_[i].empty()) continue;
    // A pointer rather than a 16-bit index, so these lists have no limit on where they start.
    header_.state->objectInfos[i].collisionPartners = block + at;
    for (const QualifierMember& member : partners_[i]) {
      block[at++] = static_cast<std::uint16_t>(member.number);
      block[at++] = static_cast<std::uint16_t>(member.index);
    }
    block[at++] = 0xFFFF;
    block[at++] = 0xFFFF;
  }
  return true;
}

}  // namespace qvx::player
