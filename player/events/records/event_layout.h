// A frame's events as they lie in memory, exactly as stored (strings
// widened to UTF-16): a chain of groups, each a header, its conditions,
// then its actions; each record a header and its parameters; expression
// parameters a stream of tokens. Every record is packed and little-endian
// and the same on every target. Records stay where they were loaded and
// are never decoded into a tree: readers copy a field out with memcpy at
// the offsets below (the stored records need not be aligned), and the
// writer of application data lays records out from the same names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"

namespace qvx::player {

#pragma pack(push, 1)

// Group header, followed by its conditions and then its actions.
struct StoredEventGroup {
  std::int16_t size;  // negated: the next group starts `-size` bytes on; 0 ends the chain
  std::uint8_t conditions;
  std::uint8_t actions;
  std::uint16_t flags;  // kGroup*
  std::int16_t kept;
  std::int32_t wordA;  // last cycle (kGroupOnceWhileTrue) or interval (kGroupEveryInterval)
  std::int32_t wordB;  // repeats left (kGroupRepeatCount) or next due time (kGroupEveryInterval)
};

// One condition or action. Actions end after `parameterCount` (14 bytes);
// conditions carry the handled-list key as well (16 bytes).
struct StoredEventRecord {
  std::int16_t size;  // of the whole record, its parameters included
  std::int16_t kind;
  std::int16_t number;  // negative for conditions
  std::uint16_t objectInfo;  // bit 15: a qualifier
  std::int16_t objectReference;  // written by preparation for kinds 0 and above; -1 none
  std::uint8_t flags;  // kRecord*, kAction*, kCondition*
  std::uint8_t negated;  // bit 0
  std::int8_t parameterCount;
  std::uint8_t kept;
  std::int16_t handledKey;  // conditions only
};

struct StoredParameterHead {
  std::int16_t size;  // of the whole parameter, this head included
  std::int16_t code;  // kParameter*, which names the layout of the data
};

struct StoredTokenHead {
  std::int32_t code;  // number in the high half, kind in the low half
  std::int16_t size;  // of the whole token, this head included
};

// The token of an expression of an object (kind 2 and above).
struct StoredObjectToken {
  std::int32_t code;
  std::int16_t size;
  std::uint16_t objectInfo;  // bit 15: a qualifier
  std::int16_t objectIndex;  // written by preparation
};

#pragma pack(pop)

// Sizes and offsets, by the names the code uses.
inline constexpr std::size_t kEventGroupHeaderSize = 16;
inline constexpr std::size_t kGroupConditionCount = 2;
inline constexpr std::size_t kGroupActionCount = 3;
inline constexpr std::size_t kGroupFlags = 4;
inline constexpr std::size_t kGroupWordA = 8;
inline constexpr std::size_t kGroupWordB = 12;

inline constexpr std::size_t kConditionHeaderSize = 16;
inline constexpr std::size_t kActionHeaderSize = 14;
inline constexpr std::size_t kRecordKind = 2;
inline constexpr std::size_t kRecordCode = 2;  // kind and number read as one 32-bit word
inline constexpr std::size_t kRecordNumber = 4;
inline constexpr std::size_t kRecordObjectInfo = 6;
inline constexpr std::size_t kRecordObjectReference = 8;
inline constexpr std::size_t kRecordFlags = 10;
inline constexpr std::size_t kRecordNegated = 11;
inline constexpr std::size_t kRecordParameterCount = 12;
inline constexpr std::size_t kRecordHandledKey = 14;

inline constexpr std::size_t kParameterHeaderSize = 4;
inline constexpr std::size_t kParameterCode = 2;
// The first parameter of a condition: its comparison code and its tokens
// when it is a comparison (code 23).
inline constexpr std::size_t kConditionComparisonCode = kConditionHeaderSize + kParameterHeaderSize;
inline constexpr std::size_t kConditionComparisonTokens = kConditionComparisonCode + 2;

inline constexpr std::size_t kTokenHeaderSize = 6;
inline constexpr std::size_t kTokenSize = 4;
inline constexpr std::size_t kObjectTokenSize = 10;
// Where the tokens of an expression parameter start: after the head and the
// 16-bit word in front of every stream.
inline constexpr std::size_t kExpressionTokens = kParameterHeaderSize + 2;

QVX_ASSERT_SIZE(StoredEventGroup, kEventGroupHeaderSize);
QVX_ASSERT_OFFSET(StoredEventGroup, conditions, kGroupConditionCount);
QVX_ASSERT_OFFSET(StoredEventGroup, actions, kGroupActionCount);
QVX_ASSERT_OFFSET(StoredEventGroup, flags, kGroupFlags);
QVX_ASSERT_OFFSET(StoredEventGroup, kept, 6);
QVX_ASSERT_OFFSET(StoredEventGroup, wordA, kGroupWordA);
QVX_ASSERT_OFFSET(StoredEventGroup, wordB, kGroupWordB);
QVX_ASSERT_SIZE(StoredEventRecord, kConditionHeaderSize);
QVX_ASSERT_OFFSET(StoredEventRecord, kind, kRecordKind);
QVX_ASSERT_OFFSET(StoredEventRecord, number, kRecordNumber);
QVX_ASSERT_OFFSET(StoredEventRecord, objectInfo, kRecordObjectInfo);
QVX_ASSERT_OFFSET(StoredEventRecord, objectReference, kRecordObjectReference);
QVX_ASSERT_OFFSET(StoredEventRecord, flags, kRecordFlags);
QVX_ASSERT_OFFSET(StoredEventRecord, negated, kRecordNegated);
QVX_ASSERT_OFFSET(StoredEventRecord, parameterCount, kRecordParameterCount);
QVX_ASSERT_OFFSET(StoredEventRecord, kept, 13);
QVX_ASSERT_OFFSET(StoredEventRecord, handledKey, kRecordHandledKey);
QVX_ASSERT_SIZE(StoredParameterHead, kParameterHeaderSize);
QVX_ASSERT_OFFSET(StoredParameterHead, code, kParameterCode);
QVX_ASSERT_SIZE(StoredTokenHead, kTokenHeaderSize);
QVX_ASSERT_OFFSET(StoredTokenHead, size, kTokenSize);
QVX_ASSERT_SIZE(StoredObjectToken, kObjectTokenSize);
QVX_ASSERT_OFFSET(StoredObjectToken, objectInfo, 6);
QVX_ASSERT_OFFSET(StoredObjectToken, objectIndex, 8);

// Event codes: the number in the high 16 bits, the object kind in the low
// ones; conditions (negative numbers) are negative words.
constexpr std::uint32_t EventCode(std::int16_t number, std::int16_t kind) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(number)) << 16 | static_cast<std::uint16_t>(kind);
}
constexpr std::int16_t EventKind(std::uint32_t code) { return static_cast<std::int16_t>(code & 0xFFFF); }
constexpr std::int16_t EventNumber(std::uint32_t code) { return static_cast<std::int16_t>(code >> 16); }
constexpr bool IsConditionCode(std::uint32_t code) { return static_cast<std::int32_t>(code) < 0; }

inline constexpr std::int16_t kSpecialKind = -1;
inline constexpr std::int16_t kStoryboardKind = -3;
inline constexpr std::int16_t kTimerObjectKind = -4;
inline constexpr std::int16_t kKeyboardMouseKind = -6;
// Kinds from this one on are object kinds whose tokens name an object.
inline constexpr std::int16_t kFirstObjectKind = 2;

// The markers of nested groups, as the first condition of a group of their
// own, and the separators of OR groups.
inline constexpr std::uint32_t kGroupStartCode = EventCode(-10, kSpecialKind);
inline constexpr std::uint32_t kGroupEndCode = EventCode(-11, kSpecialKind);
inline constexpr std::uint32_t kOrSeparatorCode = EventCode(-24, kSpecialKind);
inline constexpr std::uint32_t kOrFirstFalseSeparatorCode = EventCode(-25, kSpecialKind);
static_assert(kGroupStartCode == 0xFFF6FFFF && kOrSeparatorCode == 0xFFE8FFFF && kOrFirstFalseSeparatorCode == 0xFFE7FFFF);

// Group flags.
inline constexpr std::uint16_t kGroupRanOnce = 0x0001;
inline constexpr std::uint16_t kGroupOnceWhileTrue = 0x0002;
inline constexpr std::uint16_t kGroupRepeatCount = 0x0004;
inline constexpr std::uint16_t kGroupEveryInterval = 0x0008;
inline constexpr std::uint16_t kGroupSwapsPositions = 0x0010;
inline constexpr std::uint16_t kGroupIsOr = 0x0400;
inline constexpr std::uint16_t kGroupStopsOrBounces = 0x0800;
inline constexpr std::uint16_t kGroupOrStopsAtFalse = 0x1000;
inline constexpr std::uint16_t kGroupInactive = 0x4000;
// The bits a group keeps when the frame's run starts.
inline constexpr std::uint16_t kGroupFlagsKeptAtStart = 0x2100;

// Record flags.
inline constexpr std::uint8_t kActionRepeats = 0x01;
inline constexpr std::uint8_t kActionSuppressed = 0x08;
inline constexpr std::uint8_t kActionFoundNoObject = 0x10;
inline constexpr std::uint8_t kConditionEveryCycle = 0x20;
inline constexpr std::uint8_t kRecordClearedAtPreparation = 0x80;
inline constexpr std::uint8_t kConditionNegated = 0x01;  // of the negation byte

// Parameter codes that name a layout the engine reads.
inline constexpr std::int16_t kParameterObject = 1;
inline constexpr std::int16_t kParameterSample = 6;
inline constexpr std::int16_t kParameterMusic = 7;
inline constexpr std::int16_t kParameterShortString = 10;  // i16, then a string
inline constexpr std::int16_t kParameterCounter = 13;  // initial and running value
inline constexpr std::int16_t kParameterShortExpression = 15;  // i16, then tokens
inline constexpr std::int16_t kParameterExpression = 22;
inline constexpr std::int16_t kParameterComparison = 23;
inline constexpr std::int16_t kParameterSwapSlice = 25;
inline constexpr std::int16_t kParameterDirections = 29;
inline constexpr std::int16_t kParameterProgram = 33;
inline constexpr std::int16_t kParameterSample2 = 35;
inline constexpr std::int16_t kParameterMusic2 = 36;
inline constexpr std::int16_t kParameterGroupDefinition = 38;
inline constexpr std::int16_t kParameterGroupReference = 39;
inline constexpr std::int16_t kParameterFileName = 40;
inline constexpr std::int16_t kParameterValueComparison = 42;
inline constexpr std::int16_t kParameterFrameOption = 43;
inline constexpr std::int16_t kParameterStringExpression = 45;
inline constexpr std::int16_t kParameterStringComparison = 46;
inline constexpr std::int16_t kParameterValueIndex = 52;
inline constexpr std::int16_t kParameterData = 55;
inline constexpr std::int16_t kParameterText = 57;
inline constexpr std::int16_t kParameterStringIndex = 59;
inline constexpr std::int16_t kParameterFileName2 = 63;
inline constexpr std::int16_t kParameterString = 64;

constexpr bool IsExpressionParameter(std::int16_t code) {
  switch (code) {
    case 15: case 22: case 23: case 27: case 28: case 45: case 46: case 52: case 53: case 54: case 59: case 62:
      return true;
    default:
      return false;
  }
}
constexpr bool IsSoundParameter(std::int16_t code) {
  return code == kParameterSample || code == kParameterSample2 || code == kParameterMusic || code == kParameterMusic2;
}
constexpr bool IsMusicParameter(std::int16_t code) { return code == kParameterMusic || code == kParameterMusic2; }
constexpr bool IsPositionParameter(std::int16_t code) { return code == 9 || code == 16 || code == 18 || code == 21; }
constexpr bool IsFileNameParameter(std::int16_t code) {
  return code == kParameterFileName || code == kParameterFileName2;
}

// Layouts of the parameters with fixed strings, as held (UTF-16) and as
// stored by applications with 8-bit strings, whose fields hold as many
// bytes as the held ones hold units. Offsets from the parameter's start.
struct StringField {
  std::size_t at;  // held
  std::size_t narrowAt;  // stored with 8-bit strings
  std::size_t units;
};
inline constexpr StringField kSampleName{8, 8, 64};
inline constexpr std::size_t kSampleParameterSize = 136;
inline constexpr StringField kProgramPath{6, 6, 260};
inline constexpr StringField kProgramText{526, 266, 108};
inline constexpr std::size_t kProgramParameterSize = 742;
inline constexpr StringField kGroupName{8, 8, 80};
inline constexpr StringField kGroupText{168, 88, 16};
inline constexpr std::size_t kGroupWord = 200;
inline constexpr std::size_t kNarrowGroupWord = 104;
inline constexpr std::size_t kGroupDefinitionParameterSize = 204;
inline constexpr StringField kFileName{4, 4, 260};
inline constexpr std::size_t kFileNameParameterSize = 524;
inline constexpr StringField kTextField{6, 6, 32};
inline constexpr std::size_t kTextParameterSize = 70;
// Strings of their own length.
inline constexpr std::size_t kShortStringAt = 6;
inline constexpr std::size_t kStringAt = 4;

static_assert(kSampleParameterSize == kSampleName.at + 2 * kSampleName.units);
static_assert(kProgramParameterSize == kProgramText.at + 2 * kProgramText.units);
static_assert(kGroupWord == kGroupText.at + 2 * kGroupText.units && kGroupDefinitionParameterSize == kGroupWord + 4);
static_assert(kNarrowGroupWord == kGroupText.narrowAt + kGroupText.units);
static_assert(kFileNameParameterSize == kFileName.at + 2 * kFileName.units);
static_assert(kTextParameterSize == kTextField.at + 2 * kTextField.units);

// Smallest sizes, head included, of the other layouts the engine reads
// in place whatever the record.
inline constexpr std::size_t kCounterParameterSize = 12;
inline constexpr std::size_t kValueComparisonParameterSize = 14;
inline constexpr std::size_t kPositionParameterSize = 26;
inline constexpr std::size_t kGroupReferenceParameterSize = 8;

// Token codes. In operator position a code from 1 to kLastOperator is an
// operator and its code is also its precedence; anything else ends the
// level being read.
inline constexpr std::uint32_t kTokenEnd = 0;
inline constexpr std::uint32_t kOperatorAdd = 0x20000;
inline constexpr std::uint32_t kOperatorSubtract = 0x40000;
inline constexpr std::uint32_t kOperatorMultiply = 0x60000;
inline constexpr std::uint32_t kOperatorDivide = 0x80000;
inline constexpr std::uint32_t kOperatorModulo = 0xA0000;
inline constexpr std::uint32_t kOperatorPower = 0xC0000;
inline constexpr std::uint32_t kOperatorAnd = 0xE0000;
inline constexpr std::uint32_t kOperatorOr = 0x100000;
inline constexpr std::uint32_t kOperatorXor = 0x120000;
inline constexpr std::uint32_t kLastOperator = 0x13FFFF;
constexpr bool IsOperatorCode(std::uint32_t code) { return code >= 1 && code <= kLastOperator; }
// In operand position.
inline constexpr std::uint32_t kTokenUnaryMinus = kOperatorSubtract;
inline constexpr std::uint32_t kTokenOpenParenthesis = 0x180000;
// In operator position: what ends the level an opening parenthesis began.
inline constexpr std::uint32_t kTokenCloseParenthesis = 0x160000;
inline constexpr std::uint32_t kTokenIntegerConstant = EventCode(0, kSpecialKind);
inline constexpr std::uint32_t kTokenStringConstant = EventCode(3, kSpecialKind);
inline constexpr std::uint32_t kTokenDoubleConstant = EventCode(23, kSpecialKind);
static_assert(kTokenIntegerConstant == 0x0000FFFF && kTokenStringConstant == 0x0003FFFF &&
              kTokenDoubleConstant == 0x0017FFFF);

// A token stream never nests this deep: the evaluator has as many levels.
inline constexpr int kTokenNestingLimit = 256;

}  // namespace qvx::player
