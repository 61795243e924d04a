/*
 * Accepts or refuses a frame's event buffer without changing it. The checked walk itself refuses
 * sizes and counts that do not fit, and tells a visitor of each group and parameter it passes. The
 * visitor judges a parameter's length, strings and tokens at once, but only collects group
 * references, because one may aim at a group further along the chain. Once the walk has reached
 * the end of the chain, the collected targets are looked up among the offsets of the groups that
 * start a nested group.
 */
#include "events/records/event_validation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "events/records/checked_walk.h"
#include "events/records/event_strings.h"

namespace qvx::player {

namespace {

// The smallest size, head included, of the layouts the engine reads in
// place whatever the routine; 0 for the rest.
std::size_t MinimumSize(std::int16_t code) {
  if (IsSoundParameter(code)) return kSampleParameterSize;
  if (IsFileNameParameter(code)) return kFileNameParameterSize;
  if (IsPositionParameter(code)) return kPositionParameterSize;
  switch (code) {
    case kParameterProgram:
      return kProgramParameterSize;
    case kParameterGroupDefinition:
      return kGroupDefinitionParameterSize;
    case kParameterGroupReference:
      return kGroupReferenceParameterSize;
    case kParameterText:
      return kTextParameterSize;
    case kParameterCounter:
      return kCounterParameterSize;
    case kParameterValueComparison:
      return kValueComparisonParameterSize;
    default:
      return 0;
  }
}

bool FieldEnds(const std::byte* parameter, const StringField& field) {
  return WideStringEnds(parameter + field.at, field.units);
}

bool StringsEnd(const std::byte* parameter, std::size_t size, std::int16_t code) {
  if (IsSoundParameter(code)) return FieldEnds(parameter, kSampleName);
  if (IsFileNameParameter(code)) return FieldEnds(parameter, kFileName);
  switch (code) {
    case kParameterProgram:
      return FieldEnds(parameter, kProgramPath) && FieldEnds(parameter, kProgramText);
    case kParameterGroupDefinition:
      return FieldEnds(parameter, kGroupName) && FieldEnds(parameter, kGroupText);
    case kParameterText:
      return FieldEnds(parameter, kTextField);
    case kParameterShortString:
      // The walk lets a parameter of 4 or 5 bytes through, and for those the subtraction would
      // wrap to a huge count, so the size is tested first.
      return size >= kShortStringAt && WideStringEnds(parameter + kShortStringAt, (size - kShortStringAt) / 2);
    case kParameterString:
      return WideStringEnds(parameter + kStringAt, (size - kStringAt) / 2);
    default:
      return true;
  }
}

class Validation : public CheckedWalkVisitor {
 public:
  explicit Validation(std::span<const std::byte> buffer) : buffer_(buffer) {}

  bool Group(std::size_t offset, const std::byte* group) {
    if (group[kGroupConditionCount] != std::byte{0} &&
        Load<std::uint32_t>(group + kEventGroupHeaderSize + kRecordCode) == kGroupStartCode) {
      nestedGroups_.push_back(offset);
    }
    return true;
  }

  bool Parameter(const std::byte* parameter, std::size_t size, std::int16_t code) {
    // The length comes first because StringsEnd reads the fixed fields without looking at the
    // size: a sample of 100 bytes is refused before its 128-byte name is read.
    if (size < MinimumSize(code) || !StringsEnd(parameter, size, code)) return false;
    if (IsExpressionParameter(code)) {
      return size >= kExpressionTokens && ValidateTokenStream(parameter + kExpressionTokens, parameter + size);
    }
    if (code == kParameterGroupReference) {
      const auto offset = static_cast<std::int64_t>(parameter - buffer_.data());
      // The stored distance counts from the reference parameter's own start: at offset 300, a
      // value of -200 aims at the group at 100. The sum is kept in 64 bits, so a target in front
      // of the buffer stays negative and can be refused.
      references_.push_back(offset + Load<std::int32_t>(parameter + kParameterHeaderSize));
    }
    return true;
  }

  // Every reference aims at a nested group's header.
  bool ReferencesHold() const {
    return std::all_of(references_.begin(), references_.end(), [&](std::int64_t target) {
      return target >= 0 && std::binary_search(nestedGroups_.begin(), nestedGroups_.end(),
                                                static_cast<std::size_t>(target));
    });
  }

 private:
  std::span<const std::byte> buffer_;
  std::vector<std::size_t> nestedGroups_;  // in chain order, so sorted
  std::vector<std::int64_t> references_;
};

}  // namespace

bool ValidateTokenStream(const std::byte* tokens, const std::byte* end) {
  int depth = 0;
  for (const std::byte* token = tokens;;) {
    const auto left = static_cast<std::size_t>(end - token);
    // Even the end token needs its full 6-byte head, so a stream that stops after four zero bytes
    // is refused.
    if (left < kTokenHeaderSize) return false;
    const auto code = Load<std::uint32_t>(token);
    if (code == kTokenEnd) return true;
    const std::int16_t size = Load<std::int16_t>(token + kTokenSize);
    // The kind is the low half of the code: an addition, 0x20000, has kind 0 and needs 6 bytes,
    // while a token of kind 2 needs 10.
    const std::size_t minimum = EventKind(code) >= kFirstObjectKind ? kObjectTokenSize : kTokenHeaderSize;
    if (size < static_cast<std::int16_t>(minimum) || static_cast<std::size_t>(size) > left) return false;
    if (code == kTokenStringConstant &&
        !WideStringEnds(token + kTokenHeaderSize, (static_cast<std::size_t>(size) - kTokenHeaderSize) / 2)) {
      return false;
    }
    // Openings count up and closing parentheses down; operands and
    // operators between them leave the count as it is.
    if (code == kTokenOpenParenthesis) {
      // With a limit of 256, 255 open parentheses pass and the next one is refused.
      if (++depth >= kTokenNestingLimit) return false;
    } else if (code == kTokenCloseParenthesis && depth > 0) {
      // A closing parenthesis with none open leaves the count at 0, so a surplus of them cannot
      // make room for deeper nesting later.
      --depth;
    }
    token += size;
  }
}

bool ValidateEvents(std::span<const std::byte> buffer) {
  Validation validation(buffer);
  return WalkCheckedEvents(buffer, validation) && validation.ReferencesHold();
}

}  // namespace qvx::player
