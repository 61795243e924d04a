// Score (kind 5), lives (kind 6) and counter (kind 7) objects: a number
// shown as digit images, a bar, a row of images, one image of a list, or
// text, drawn straight into the window surface through the redraw list.
// Integer values are kept complemented in the record; doubles as they are.
#pragma once

#include <cstdint>

#include "objects/kinds/builtin_kind_record.h"
#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"
#include "qvx/run_value.h"

namespace qvx::player {

// Display types of the kind data.
inline constexpr std::uint16_t kCounterDigits = 1;
inline constexpr std::uint16_t kCounterVerticalBar = 2;
inline constexpr std::uint16_t kCounterHorizontalBar = 3;
inline constexpr std::uint16_t kCounterImages = 4;
inline constexpr std::uint16_t kCounterText = 5;

// Offsets of the kind data (the counter properties).
inline constexpr std::size_t kCounterDisplayWidth = 0x04;
inline constexpr std::size_t kCounterDisplayHeight = 0x08;
inline constexpr std::size_t kCounterPlayer = 0x0C;
inline constexpr std::size_t kCounterDisplayType = 0x0E;
inline constexpr std::size_t kCounterFlags = 0x10;
inline constexpr std::size_t kCounterFont = 0x12;
inline constexpr std::size_t kCounterImageCount = 0x14;
inline constexpr std::size_t kCounterShape = 0x14;
inline constexpr std::size_t kCounterImageList = 0x16;
inline constexpr std::size_t kCounterColour1 = 0x1E;
inline constexpr std::size_t kCounterColour2 = 0x22;
// The digits' images: 0 to 9, then "-", "+", "." and "e".
inline constexpr std::size_t kCounterDigitImages = 14;
// Display flags: the bar grows from its far end.
inline constexpr std::uint16_t kCounterFromFarEnd = 0x100;

// The counter block of a kind 7 definition.
inline constexpr std::size_t kCounterInitial = 2;
inline constexpr std::size_t kCounterMinimum = 6;
inline constexpr std::size_t kCounterMaximum = 10;

// The range of a score and of lives.
inline constexpr std::int32_t kScoreMinimum = -999999999;
inline constexpr std::int32_t kCounterLargest = 999999999;

inline CounterFields& CounterOf(ObjectHeader& object) { return BuiltinKindFieldsOf<CounterFields>(object); }
inline const CounterFields& CounterOf(const ObjectHeader& object) {
  return BuiltinKindFieldsOf<CounterFields>(object);
}

// Kind routines.
std::int32_t CreateCounter(ObjectHeader* object, const std::uint8_t* properties, ObjectCreateParams* params);
std::int32_t QVX_STDCALL MeasureCounter(ObjectHeader* object);
std::int32_t QVX_STDCALL DrawCounter(ObjectHeader* object);
void DestroyCounter(ObjectHeader* object, bool fast);
// Per-frame handlers: 2 (redisplay) when the player's score or lives moved
// away from what the object shows, else 0.
std::int32_t QVX_STDCALL FollowPlayerScore(ObjectHeader* object);
std::int32_t QVX_STDCALL FollowPlayerLives(ObjectHeader* object);
// The per-frame routine of counters and texts: nothing to do.
std::int32_t QVX_STDCALL NoFrameHandler(ObjectHeader* object);

// The value with its complement undone: an integer or a double.
RunValue CounterValue(const ObjectHeader& object);
// A double counter takes integers as doubles; an integer counter given a
// double becomes a double counter for good (redisplayed).
void PromoteCounterValue(ObjectHeader& object, RunValue& value);
// Clamped to the counter's range and stored in its type; redisplayed when
// it changed.
void SetCounterValue(ObjectHeader& object, const RunValue& value);

// A player's (0 to 3) score (kind 5) or lives (kind 6) changed: the
// objects of that kind which follow the player show it.
void UpdatePlayerCounters(RunHeader& header, std::int32_t player, std::int16_t kind, std::int32_t value);

}  // namespace qvx::player
