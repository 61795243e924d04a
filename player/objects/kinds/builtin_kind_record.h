// The record shared by the built-in kinds that show a number or a text, ask
// a question or run a child application (kinds 3 to 7 and 9): the
// ObjectHeader, the parts the definition asks for, then the kind's own
// fields. Every such object gets at least 578 bytes; a definition whose
// parts leave too little room for the fields gets a larger record rather
// than fields written past its end.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "objects/object_layout.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"
#include "qvx/run_value.h"

struct ApplicationRecord;

namespace qvx::player {

inline constexpr std::size_t kBuiltinKindRecordBytes = 578;

// Score (5), lives (6) and counter (7).
struct CounterFields {
  std::int16_t player;  // 1 to 4 for score and lives
  std::uint16_t cleared;
  std::int32_t minimum;
  std::int32_t maximum;
  RunValue value;  // an integer is kept complemented (NOT value), a double as it is
  std::int32_t displayWidth;
  std::int32_t displayHeight;
  double minimumDouble;
  double maximumDouble;
  std::int16_t shown;        // a bar's length in pixels or the image shown; -1 at creation
  std::int32_t fontOverride;  // a font of the font bank set by the font actions, 0 none
  COLORREF colour1;
  COLORREF colour2;
};

// Text (3).
struct TextFields {
  std::uint16_t cleared;
  std::int32_t paragraph;  // 0 and up a stored paragraph, -1 the own text
  std::int32_t paragraphCount;
  std::int32_t displayWidth;
  std::int32_t displayHeight;
  std::uint8_t creationFlags;  // low byte of the creation flags; 0x4 hides instead of destroying
  std::uint8_t needsMeasuring;
  wchar_t* ownText;  // owned, or null
  std::int32_t ownTextBytes;
  std::int32_t fontOverride;  // a font of the font bank set by the font actions, 0 none
  COLORREF colour;
};

// Question (4): the box's size while it asks.
struct QuestionFields {
  std::int32_t displayWidth;
  std::int32_t displayHeight;
};

// Sub-application (9).
struct SubApplicationFields {
  std::uint16_t counter;  // 0 at creation
  ApplicationRecord* child;  // null when none runs
  std::int32_t previousFrame;
  std::int32_t currentFrame;
  std::int32_t displayWidth;
  std::int32_t displayHeight;
};

// Every kind's fields lie at one place: after the parts, aligned for the
// strictest of them.
inline constexpr std::size_t kBuiltinKindFieldsAlign =
    std::max({alignof(CounterFields), alignof(TextFields), alignof(QuestionFields), alignof(SubApplicationFields)});
inline constexpr std::size_t kBuiltinKindFieldsBytes =
    std::max({sizeof(CounterFields), sizeof(TextFields), sizeof(QuestionFields), sizeof(SubApplicationFields)});

constexpr std::size_t BuiltinKindFieldsOffset(std::uint32_t objectFlags) {
  return (PartsLayoutOf(objectFlags).end + kBuiltinKindFieldsAlign - 1) / kBuiltinKindFieldsAlign *
         kBuiltinKindFieldsAlign;
}

constexpr std::size_t BuiltinKindRecordBytes(std::uint32_t objectFlags) {
  return std::max(kBuiltinKindRecordBytes, BuiltinKindFieldsOffset(objectFlags) + kBuiltinKindFieldsBytes);
}

template <class Fields>
Fields& BuiltinKindFieldsOf(ObjectHeader& object) {
  return *reinterpret_cast<Fields*>(reinterpret_cast<std::uint8_t*>(&object) + BuiltinKindFieldsOffset(object.flags));
}
template <class Fields>
const Fields& BuiltinKindFieldsOf(const ObjectHeader& object) {
  return *reinterpret_cast<const Fields*>(reinterpret_cast<const std::uint8_t*>(&object) +
                                          BuiltinKindFieldsOffset(object.flags));
}

// The size routine of kinds 3 to 7 and 9.
std::int32_t BuiltinKindObjectSize(const std::uint8_t* properties);

// The release layout: a counter or text has a sprite part (with the motion
// part it brings), a sub-application none; both fit their fields in 578
// bytes.
QVX_ASSERT_SIZE_I686(CounterFields, 72);
QVX_ASSERT_SIZE_I686(TextFields, 40);
QVX_ASSERT_SIZE_I686(SubApplicationFields, 24);
#if defined(__i386__)
static_assert(BuiltinKindRecordBytes(kObjectHasSprite) == kBuiltinKindRecordBytes);
static_assert(BuiltinKindRecordBytes(0) == kBuiltinKindRecordBytes);
static_assert(BuiltinKindRecordBytes(kAllObjectParts) > kBuiltinKindRecordBytes);
#endif

}  // namespace qvx::player
