/*
 * Rebuilds a chain of events that holds 8-bit strings as one with UTF-16 strings, in a new block.
 * The checked walk reads the source and drives the visitor, which copies headers as they come and
 * converts each parameter behind them. Sizes of records and groups are written when they end,
 * since only then is their new length known. Group references are byte distances that the growth
 * changes, so they are collected on the way and aimed again after the walk. A frame gets the new
 * block only when all of this has succeeded.
 */
#include "events/records/event_widening.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "events/records/checked_walk.h"
#include "events/records/event_strings.h"
#include "events/records/growing_block.h"
#include "qvx/memory.h"
#include "runner/data/load_errors.h"

namespace qvx::player {

namespace {

constexpr std::size_t kLargestRecord = std::numeric_limits<std::int16_t>::max();
constexpr std::size_t kLargestGroup = kLargestRecord + 1;  // stored negated

class Widening : public CheckedWalkVisitor {
 public:
  Widening(std::span<const std::byte> source, std::uint32_t codePage)
      : source_(source), codePage_(codePage), out_(2 * source.size() + 1000) {}

  bool Group(std::size_t offset, const std::byte* group) {
    sourceGroup_ = offset;
    // Places in the output are kept as offsets, which stay right even if the block moves while it
    // grows.
    groupAt_ = out_.size();
    return out_.Append(group, kEventGroupHeaderSize);
  }

  bool Record(const std::byte* record, std::size_t size, bool condition) {
    recordAt_ = out_.size();
    return out_.Append(record, condition ? kConditionHeaderSize : kActionHeaderSize);
  }

  bool Parameter(const std::byte* parameter, std::size_t size, std::int16_t code) {
    const std::size_t at = out_.size();
    // The parameter is first copied as stored, which keeps its head and the words in front of its
    // strings. Convert then writes the wide strings over the copy, always reading from the source,
    // and the last Resize sets the exact length, cutting off any stored bytes left behind a
    // shorter result.
    if (!out_.Append(parameter, size)) return false;
    std::size_t widened = size;
    if (!Convert(parameter, size, code, at, widened) || widened > kLargestRecord || !out_.Resize(at + widened)) {
      return false;
    }
    Store(out_.at(at), static_cast<std::int16_t>(widened));
    return true;
  }

  bool RecordEnd() { return CloseSize(recordAt_, kLargestRecord, 1); }
  bool GroupEnd() { return CloseSize(groupAt_, kLargestGroup, -1); }
  bool ChainEnd(std::size_t) { return out_.Resize(out_.size() + sizeof(std::int16_t)); }

  // Group references aimed at a group with a definition aim at its copy;
  // the others stay as copied.
  void AimReferences() {
    for (const auto& [at, target] : references_) {
      // The search needs the source offsets in ascending order, which chain order gives. They are
      // compared as signed values because a target read from the file may be negative.
      const auto found = std::lower_bound(definitionGroups_.begin(), definitionGroups_.end(), target,
                                          [](const auto& pair, std::int64_t value) {
                                            return static_cast<std::int64_t>(pair.first) < value;
                                          });
      if (found == definitionGroups_.end() || static_cast<std::int64_t>(found->first) != target) continue;
      // The new distance runs from the copied parameter to the copied group: with the parameter at
      // 500 and its group now at 180, -320 is stored.
      const auto offset = static_cast<std::int64_t>(found->second) - static_cast<std::int64_t>(at);
      Store(out_.at(at + kParameterHeaderSize), static_cast<std::int32_t>(offset));
    }
  }

  bool outOfMemory() const { return !out_.ok(); }
  GrowingBlock& widened() { return out_; }

 private:
  bool CloseSize(std::size_t start, std::size_t largest, int sign) {
    const std::size_t size = out_.size() - start;
    if (size > largest) return false;
    // A group of 32768 bytes is stored as -32768, which 16 bits still hold; a record that long has
    // been refused above, as its size is stored positive.
    Store(out_.at(start), static_cast<std::int16_t>(sign * static_cast<std::int32_t>(size)));
    return true;
  }

  // Writes the 8-bit string of `bytes` bytes at most, which must end
  // there, into `units` UTF-16 units at the copy's `at`, zero-filled.
  bool WidenField(const std::byte* source, std::size_t bytes, std::size_t at, std::size_t units) {
    const std::size_t length = NarrowStringLength(source, bytes);
    // A length equal to the limit means no zero was found. The maximum keeps Resize from cutting
    // the block when the raw copy already reaches further than this field.
    if (length == bytes || !out_.Resize(std::max(out_.size(), at + 2 * units))) return false;
    // Wipes the stored bytes copied here before. As Widen may fill only units - 1 units, the last
    // one stays zero and ends the string.
    std::memset(out_.at(at), 0, 2 * units);
    const int written = Widen(source, length, out_.at(at), units - 1);
    return written >= 0;
  }

  bool WidenFixed(const std::byte* parameter, std::size_t size, std::size_t at, const StringField& field) {
    if (size <= field.narrowAt) return false;
    // The stored parameter may end before the field does, and then the string has to end within
    // what is left.
    const std::size_t bytes = std::min(field.units, size - field.narrowAt);
    return WidenField(parameter + field.narrowAt, bytes, at + field.at, field.units);
  }

  // A string of its own length from `from` to the parameter's end, put at
  // the copy's `to`; its units through `units`.
  bool WidenOwnLength(const std::byte* parameter, std::size_t size, std::size_t from, std::size_t at, std::size_t to,
                      std::size_t& units) {
    if (size <= from) return false;
    const std::size_t bytes = size - from;
    const std::size_t length = NarrowStringLength(parameter + from, bytes);
    if (length == bytes) return false;
    // The first call only counts the units, so the block can be sized before the second one writes
    // them. An empty string counts 0 and becomes a lone zero unit.
    const int counted = Widen(parameter + from, length, nullptr, 0);
    if (counted < 0 || static_cast<std::size_t>(counted) >= kLargestRecord) return false;
    units = static_cast<std::size_t>(counted);
    if (!out_.Resize(std::max(out_.size(), at + to + 2 * (units + 1)))) return false;
    Widen(parameter + from, length, out_.at(at + to), units);
    Store(out_.at(at + to + 2 * units), wchar_t{0});
    return true;
  }

  // The tokens from the stored parameter's data +2 copied one by one,
  // string constants widened, then the end token.
  bool WidenTokens(const std::byte* parameter, std::size_t size, std::size_t at, std::size_t& widened) {
    // Keeps only the head and the 16-bit word of the raw copy; the tokens are appended again one
    // by one, since a widened string moves all that follow.
    if (!out_.Resize(at + kExpressionTokens)) return false;
    for (std::size_t from = kExpressionTokens;;) {
      if (size - from < kTokenHeaderSize) return false;
      const std::byte* token = parameter + from;
      const auto code = Load<std::uint32_t>(token);
      if (code == kTokenEnd) break;
      const std::int16_t tokenSize = Load<std::int16_t>(token + kTokenSize);
      if (tokenSize < static_cast<std::int16_t>(kTokenHeaderSize) || static_cast<std::size_t>(tokenSize) > size - from) {
        return false;
      }
      const std::size_t tokenAt = out_.size();
      if (code == kTokenStringConstant) {
        std::size_t units = 0;
        // The token is treated like a small parameter whose string starts right after its 6-byte
        // head.
        if (!out_.Append(token, kTokenHeaderSize) ||
            !WidenOwnLength(token, static_cast<std::size_t>(tokenSize), kTokenHeaderSize, tokenAt, kTokenHeaderSize,
                            units)) {
          return false;
        }
        // Head, units and zero unit: "ab" gives 2 * 2 + 8 = 12. A string too long for this 16-bit
        // size also makes the parameter longer than kLargestRecord, and Parameter refuses it.
        Store(out_.at(tokenAt + kTokenSize), static_cast<std::int16_t>(2 * units + 8));
      } else if (!out_.Append(token, static_cast<std::size_t>(tokenSize))) {
        return false;
      }
      from += static_cast<std::size_t>(tokenSize);
    }
    // The end token is written anew with size 6, so whatever followed it in the stored parameter
    // is dropped.
    const StoredTokenHead end{static_cast<std::int32_t>(kTokenEnd), static_cast<std::int16_t>(kTokenHeaderSize)};
    if (!out_.Append(&end, sizeof end)) return false;
    widened = out_.size() - at;
    return true;
  }

  bool Convert(const std::byte* parameter, std::size_t size, std::int16_t code, std::size_t at, std::size_t& widened) {
    if (IsExpressionParameter(code)) return WidenTokens(parameter, size, at, widened);
    if (IsSoundParameter(code)) {
      widened = kSampleParameterSize;
      return WidenFixed(parameter, size, at, kSampleName);
    }
    if (IsFileNameParameter(code)) {
      widened = kFileNameParameterSize;
      return WidenFixed(parameter, size, at, kFileName);
    }
    std::size_t units = 0;
    switch (code) {
      case kParameterShortString:
        if (!WidenOwnLength(parameter, size, kShortStringAt, at, kShortStringAt, units)) return false;
        // Six bytes in front, the units and a zero unit: "abc" gives 2 * 3 + 8 = 14.
        widened = 2 * units + 8;
        return true;
      case kParameterString:
        if (!WidenOwnLength(parameter, size, kStringAt, at, kStringAt, units)) return false;
        widened = 2 * units + 6;
        return true;
      case kParameterProgram:
        widened = kProgramParameterSize;
        return WidenFixed(parameter, size, at, kProgramPath) && WidenFixed(parameter, size, at, kProgramText);
      case kParameterGroupDefinition:
        widened = kGroupDefinitionParameterSize;
        if (size < kNarrowGroupWord + 4 || !WidenFixed(parameter, size, at, kGroupName) ||
            !WidenFixed(parameter, size, at, kGroupText) || !out_.Resize(std::max(out_.size(), at + widened))) {
          return false;
        }
        // The word moves from 104 to 200 because the fields in front of it double. It is taken
        // from the source, since the wide name now covers its old place in the copy.
        std::memcpy(out_.at(at + kGroupWord), parameter + kNarrowGroupWord, 4);
        // One entry per group, however many definitions it holds, keeps the offsets strictly
        // ascending for AimReferences.
        if (definitionGroups_.empty() || definitionGroups_.back().first != sourceGroup_) {
          definitionGroups_.emplace_back(sourceGroup_, groupAt_);
        }
        return true;
      case kParameterText:
        widened = kTextParameterSize;
        return WidenFixed(parameter, size, at, kTextField);
      case kParameterGroupReference:
        if (size >= kGroupReferenceParameterSize) {
          const auto from = static_cast<std::int64_t>(parameter - source_.data());
          // The target is noted as a source offset, because a group further on has no place in the
          // output yet.
          references_.emplace_back(at, from + Load<std::int32_t>(parameter + kParameterHeaderSize));
        }
        return true;
      default:
        return true;
    }
  }

  // Units written (or, without an output, needed) for `length` bytes; -1
  // when the code page refuses them.
  int Widen(const std::byte* text, std::size_t length, std::byte* out, std::size_t units) {
    // MultiByteToWideChar fails on a length of 0, and a result of 0 counts as a failure below, so
    // empty text is answered here.
    if (length == 0) return 0;
    const auto* bytes = reinterpret_cast<const char*>(text);
    wchar_t* wide = reinterpret_cast<wchar_t*>(out);
    const int capacity = static_cast<int>(units);
    int written = MultiByteToWideChar(codePage_, MB_PRECOMPOSED, bytes, static_cast<int>(length), wide, capacity);
    // Code pages such as UTF-8 take no flags.
    if (written == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
      written = MultiByteToWideChar(codePage_, 0, bytes, static_cast<int>(length), wide, capacity);
    }
    return written > 0 ? written : -1;
  }

  std::span<const std::byte> source_;
  std::uint32_t codePage_;
  GrowingBlock out_;
  std::size_t sourceGroup_ = 0;
  std::size_t groupAt_ = 0;
  std::size_t recordAt_ = 0;
  // {source group, widened group} of the groups holding a group
  // definition, in chain order; {widened parameter, source target} of
  // every group reference.
  std::vector<std::pair<std::size_t, std::size_t>> definitionGroups_;
  std::vector<std::pair<std::size_t, std::int64_t>> references_;
};

}  // namespace

std::int32_t WidenEvents(std::span<const std::byte> stored, std::uint32_t codePage, std::byte*& widened,
                         std::uint32_t& widenedSize) {
  Widening widening(stored, codePage);
  // The walk ends the same way for events that do not fit and for a block that could not grow; the
  // block's state tells which error to return.
  if (!WalkCheckedEvents(stored, widening)) return widening.outOfMemory() ? kErrorNotEnoughMemory : kErrorFile;
  widening.AimReferences();
  GrowingBlock& chain = widening.widened();
  // The frame's size counts two bytes more than the chain, whose own end word is already included.
  const std::size_t size = chain.size() + 2;
  if (size > std::numeric_limits<std::uint32_t>::max()) return kErrorFile;
  // The block the chain was built in is handed over as it is: a copy
  // would touch as much fresh memory again.
  widened = chain.Release(size);
  if (!widened) return kErrorNotEnoughMemory;
  widenedSize = static_cast<std::uint32_t>(size);
  return 0;
}

std::int32_t WidenEventStrings(FrameRecord& frame, std::uint32_t storedSize, std::uint32_t codePage) {
  if (!frame.events) return 0;
  std::byte* widened = nullptr;
  std::uint32_t size = 0;
  const std::span<const std::byte> stored(frame.events, std::min(storedSize, frame.eventsSize));
  if (const std::int32_t code = WidenEvents(stored, codePage, widened, size)) return code;
  // The old block is given back only after the conversion has succeeded; on an error the frame
  // keeps its stored events and their size.
  FreeBlock(frame.events);
  frame.events = widened;
  frame.eventsSize = size;
  return 0;
}

}  // namespace qvx::player
